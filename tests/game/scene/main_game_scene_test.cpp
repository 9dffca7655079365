#include "game/scene/main_game_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/ads/banner_background_controller.h"
#include "game/ads/editor_run.h"

#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "platform/ads/ad_service.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/mesh_shape.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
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

// The face collider's tree comes with the head template (built once, with the template) and
// the scene's load refits it to the face's pose, as do the rebakes of the tool steps (the baked
// pose has the template mesh's triangles): neither a level's load nor a step builds a tree.
// Until a step turns it on the collider stays off.
TEST_F(MainGameSceneTest, FaceColliderComesWithTheTemplateAndIsOnlyRefit) {
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
    PlayerControl* face = PlayerControl::Instance();
    ASSERT_NE(face, nullptr);
    platform::MeshCollider* collider = face->BodyCollider.Get();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(collider->Shape(), nullptr);
    EXPECT_EQ(collider->BuildCount(), 0);
    EXPECT_EQ(collider->RefitCount(), 1);
    EXPECT_FALSE(collider->Enabled());
    ASSERT_NE(collider->SharedMesh(), nullptr);
    EXPECT_EQ(collider->Shape()->Positions(), collider->SharedMesh()->Vertices());

    host.Step(1);  // the level starts: the first announcement
    face->ReBakeCollider();
    face->ReBakeCollider();
    EXPECT_EQ(collider->BuildCount(), 0);
    EXPECT_EQ(collider->RefitCount(), 3);
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// The strip behind the ad banner lives on a root canvas of its own, below the HUD: it is drawn
// (a root canvas collects it), follows the banner height, and the same strip stays drawn across
// a reload while the new scene's copy goes.
TEST_F(MainGameSceneTest, TheBannerStripIsDrawnBelowTheHudAndSurvivesAReload) {
  BannerBackgroundController::backgroundLastHeight = 0;
  EditorRun::Override(false);
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  host.Step(1);
  BannerBackgroundController* banner = BannerBackgroundController::Instance();
  ASSERT_NE(banner, nullptr);
  const platform::Handle<platform::GameObject> strip = banner->backgroundImage;
  ASSERT_TRUE(strip);
  platform::Image* image = strip->GetComponent<platform::Image>();
  ASSERT_NE(image, nullptr);

  // Drawn: a root canvas below every other one holds it. Before any banner it waits hidden.
  const auto drawnBy = [&]() -> const platform::Canvas* {
    for (platform::Canvas* canvas : platform::Canvas::RootCanvasesInOrder()) {
      std::vector<platform::Graphic*> graphics;
      canvas->CollectGraphics(graphics);
      if (std::find(graphics.begin(), graphics.end(), image) != graphics.end()) return canvas;
    }
    return nullptr;
  };
  EXPECT_EQ(drawnBy(), nullptr);
  platform::AdBanners::StatusChanged.Raise(150);
  host.Step(1);
  const platform::Canvas* canvas = drawnBy();
  ASSERT_NE(canvas, nullptr) << "the banner strip is outside every canvas";
  EXPECT_EQ(canvas, platform::Canvas::RootCanvasesInOrder().front());
  EXPECT_TRUE(canvas->GetGameObject()->SurvivesSceneLoad());
  // 170 pixels tall (the banner's 150 and 20), from 10 below the screen's bottom edge.
  platform::Vector3 corners[4];
  platform::GetRectTransform(strip.Get())->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].y, -10.0f, 0.01f);
  EXPECT_NEAR(corners[1].y, 160.0f, 0.01f);
  EXPECT_NEAR(corners[0].x, 0.0f, 0.01f);
  EXPECT_NEAR(corners[2].x, 540.0f, 0.01f);

  ASSERT_TRUE(platform::LoadScene(MainGameScene::kName));
  host.Step(2);
  EXPECT_EQ(BannerBackgroundController::Instance(), banner);
  EXPECT_EQ(drawnBy(), canvas);
  int strips = 0;
  for (const auto& object : platform::World::Current()->Scene().Objects()) {
    if (object->GetComponent<BannerBackgroundController>() != nullptr) ++strips;
  }
  EXPECT_EQ(strips, 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "DontDestroyOnLoad"));
  EditorRun::Override(std::nullopt);
}

}  // namespace
}  // namespace game
