#include "game/scene/main_game_scene.h"

#include <gtest/gtest.h>

#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/mesh_collider.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

class MainGameSceneTest : public ::testing::Test {
 protected:
  MainGameSceneTest() {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
    LevelManager::SetLevel(1);
    MainGameScene::Register(host.Engine().Scenes());
  }
  ~MainGameSceneTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = 540, .height = 960}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
};

// The face collider's tree is built while the scene loads, and the rebakes of the tool steps
// only refit it (the baked pose has the template mesh's triangles), so no step starts with a
// tree build. Until a step turns it on the collider stays off, as it was without triangles.
TEST_F(MainGameSceneTest, FaceColliderIsBuiltAtLoadAndRefitByRebakes) {
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  PlayerControl* face = PlayerControl::Instance();
  ASSERT_NE(face, nullptr);
  platform::MeshCollider* collider = face->BodyCollider.Get();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->BuildCount(), 1);
  EXPECT_FALSE(collider->Enabled());

  host.Step(1);  // the level starts: the first announcement
  face->ReBakeCollider();
  face->ReBakeCollider();
  EXPECT_EQ(collider->BuildCount(), 1);
  EXPECT_EQ(collider->RefitCount(), 2);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game
