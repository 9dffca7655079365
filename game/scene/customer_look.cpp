/*
 * Maps the level's hair and eyebrow material paths to customer numbers and reshapes the head's
 * objects in place from the looks those numbers pick. Hair and brows are looked up separately, so
 * either may change without the other. Nothing is restored afterwards and the stray hairs' scale
 * is multiplied, so Apply expects a head it has not dressed before.
 */
#include "game/scene/customer_look.h"

#include "game/content/level_looks.h"
#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_data.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

// Length of the generated strand mesh: a strand's middle lies half its scaled length up its
// local +y from its root.
constexpr float kStrandLength = 0.006f;

}  // namespace

void CustomerLook::Awake() {
  GameAction::GameStep.Subscribe(this, &CustomerLook::OnStep);
  subscribed_ = true;
}

void CustomerLook::OnDestroy() {
  if (subscribed_) GameAction::GameStep.Unsubscribe(this, &CustomerLook::OnStep);
  subscribed_ = false;
}

void CustomerLook::OnStep(GameStep step) {
  if (step != GameStep::Start) return;
  GameManager* manager = GameManager::instance();
  if (manager == nullptr || manager->m_levelData == nullptr) return;
  Apply(*manager->m_levelData);
}

void CustomerLook::Apply(const LevelData& level) {
  const auto& looks = content::LevelLooks();
  // Customer numbers start at 1 and the table at 0, so customer 3 reads looks[2]. Zero or less
  // means no customer and skips the hair.
  if (const int hairOf = content::CustomerOfPath(level.HairMaterial.Path()); hairOf > 0 && Hair) {
    const content::HairStyle style = looks[static_cast<size_t>(hairOf - 1)].hairStyle;
    if (platform::Mesh* mesh =
            platform::Resources::Load<platform::Mesh>(content::HairMeshPath(style)).Get()) {
      Hair->SetSharedMesh(mesh);
    }
  }
  const int browOf = content::CustomerOfPath(level.EyebrowMaterial.Path());
  if (browOf <= 0) return;
  const content::BrowState state = looks[static_cast<size_t>(browOf - 1)].browState;
  const float strayScale = content::StrayHairScale(state);
  for (const auto& root : StrayRoots) {
    if (!root) continue;
    for (int i = 0; i < root->ChildCount(); ++i) {
      platform::Transform* hair = root->GetChild(i);
      hair->SetLocalScale(hair->LocalScale() * strayScale);
      auto* filter = hair->GetGameObject()->GetComponent<platform::MeshFilter>();
      // The child's index picks its mesh, so the order of a root's children matters. A mesh that
      // does not load leaves the old one in place, though the new scale stays.
      if (platform::Mesh* mesh =
              platform::Resources::Load<platform::Mesh>(content::StrayHairMeshPath(state, i)).Get();
          filter && mesh) {
        filter->SetMesh(mesh);
      }
    }
  }
  for (size_t side = 0; side < FinalRoots.size(); ++side) {
    const auto& root = FinalRoots[side];
    if (!root) continue;
    for (int i = 0; i < root->ChildCount(); ++i) {
      platform::Transform* strand = root->GetChild(i);
      // An unrotated strand at x 0.03, y 0.01 with a y scale of 2 has its middle at x 0.03, y
      // 0.016.
      const platform::Vector3 middle =
          strand->LocalPosition() + strand->LocalRotation() * platform::Vector3(0, 1, 0) *
                                        (kStrandLength * 0.5f * strand->LocalScale().y);
      if (content::MissingAtStart(state, side == 0 ? -1 : 1, {middle.x, middle.y})) {
        // Strands are only switched off here, so those hidden earlier stay hidden.
        strand->GetGameObject()->SetActive(false);
      }
    }
  }
}

}  // namespace game
