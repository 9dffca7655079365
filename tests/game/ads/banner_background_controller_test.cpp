/*
 * Checks a controller that sizes a strip behind the ad banner from the heights the ad service
 * reports. A positive height h gives a strip h + 20 high at y = h / 2, and zero or less collapses
 * it to 0; either way the reported height is kept in a static field. That field outlives the
 * controller, so the next one starts from it, unless the run counts as an editor run. While one
 * controller lives, a later one destroys itself.
 */
#include "game/ads/banner_background_controller.h"

#include <gtest/gtest.h>

#include "game/ads/editor_run.h"
#include "platform/ads/ad_service.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace game {
namespace {

using platform::GameObject;

class BannerBackgroundTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  // Built after the host, so lines from the host's own start are not captured; one test compares
  // the whole list.
  platform::LogCapture capture;

  BannerBackgroundTest() {
    platform::AdService::Reset();
    // The height is static and would carry over from one test to the next, making a new controller
    // size its strip at setup.
    BannerBackgroundController::backgroundLastHeight = 0;
    EditorRun::Override(false);
  }
  ~BannerBackgroundTest() override {
    EditorRun::Override(std::nullopt);
    platform::AdService::Reset();
  }

  // A controller beside an inactive 1080-wide strip on a canvas; fields are set before it wakes.
  BannerBackgroundController* MakeController(GameObject** stripOut = nullptr) {
    GameObject* canvas = GameObject::CreateUI("Banner Canvas");
    canvas->AddComponent<platform::Canvas>();
    GameObject* strip = GameObject::CreateUI("strip", canvas->GetTransform());
    // The starting numbers tell what the controller touches: height 5 and y 40 must be replaced,
    // while width 1080 and x 12 must survive.
    platform::GetRectTransform(strip)->SetSizeDelta({1080.0f, 5.0f});
    platform::GetRectTransform(strip)->SetAnchoredPosition({12.0f, 40.0f});
    strip->SetActive(false);
    GameObject* go = GameObject::Create("BannerBackground");
    // Adding the component to an active object would run its setup at once, before the strip is
    // assigned; the activation below starts it instead.
    go->SetActive(false);
    auto* controller = go->AddComponent<BannerBackgroundController>();
    controller->backgroundImage = strip;
    go->SetActive(true);
    if (stripOut) *stripOut = strip;
    return controller;
  }
  static platform::Vector2 Size(GameObject* strip) {
    return platform::GetRectTransform(strip)->SizeDelta();
  }
  static platform::Vector2 Position(GameObject* strip) {
    return platform::GetRectTransform(strip)->AnchoredPosition();
  }
};

TEST_F(BannerBackgroundTest, SetupRegistersAndLogsInOrder) {
  BannerBackgroundController* controller = MakeController();
  EXPECT_EQ(BannerBackgroundController::Instance(), controller);
  EXPECT_TRUE(controller->GetGameObject()->SurvivesSceneLoad());
  EXPECT_TRUE(platform::AdBanners::StatusChanged.HasHandlers());
  std::vector<std::string> messages;
  for (const auto& entry : capture.Entries()) messages.push_back(entry.message);
  EXPECT_EQ(messages, (std::vector<std::string>{"Background Controller :: Enter Awake",
                                                "Background Controller :: Awake:: Register Event",
                                                "Background Controller :: Exit Awake"}));
}

TEST_F(BannerBackgroundTest, StripFollowsTheBannerHeight) {
  GameObject* strip = nullptr;
  MakeController(&strip);
  struct Case {
    int banner;
    float height;
    float y;
  };
  // For example, 150 gives 150 + 20 = 170 and 150 / 2 = 75; the 1 checks that halving keeps the
  // fraction.
  const Case cases[] = {{50, 70.0f, 25.0f},
                        {150, 170.0f, 75.0f},
                        {0, 0.0f, 0.0f},
                        {-5, 0.0f, 0.0f},
                        {1, 21.0f, 0.5f}};
  for (const Case& c : cases) {
    // Hidden again before each case, so that every raise has to activate the strip itself.
    strip->SetActive(false);
    platform::AdBanners::StatusChanged.Raise(c.banner);
    EXPECT_FLOAT_EQ(Size(strip).y, c.height) << c.banner;
    EXPECT_FLOAT_EQ(Size(strip).x, 1080.0f) << c.banner;
    EXPECT_FLOAT_EQ(Position(strip).y, c.y) << c.banner;
    EXPECT_FLOAT_EQ(Position(strip).x, 12.0f) << c.banner;
    EXPECT_TRUE(strip->ActiveSelf()) << c.banner;  // also when collapsed
    EXPECT_EQ(BannerBackgroundController::backgroundLastHeight, c.banner);
  }
  EXPECT_TRUE(capture.Contains("ShowBannersBackground:: Banner Height:: 50"));
  EXPECT_TRUE(capture.Contains("ShowBannersBackground:: Banner Height:: 70"));
  EXPECT_TRUE(capture.Contains("ShowBannersBackground:: Banner Height:: -5"));
}

TEST_F(BannerBackgroundTest, FollowsTheServicesBannerStatus) {
  platform::AdService::Configure({.bannerLoadSeconds = 0.5, .bannerHeight = 90});
  platform::AdService::Initialize();
  GameObject* strip = nullptr;
  MakeController(&strip);
  // Stepping the host also moves the ad service, so 0.6 s gets past the 0.5 s load.
  host.StepSeconds(0.6);
  ASSERT_TRUE(platform::AdBanners::Show());
  // The strip follows show and hide after the next step, once the status event has been delivered.
  host.Step();
  EXPECT_FLOAT_EQ(Size(strip).y, 110.0f);
  EXPECT_FLOAT_EQ(Position(strip).y, 45.0f);
  ASSERT_TRUE(platform::AdBanners::Hide());
  host.Step();
  EXPECT_FLOAT_EQ(Size(strip).y, 0.0f);
}

TEST_F(BannerBackgroundTest, ALaterControllerDestroysItselfAndTheFirstKeepsListening) {
  GameObject* strip = nullptr;
  BannerBackgroundController* first = MakeController(&strip);
  GameObject* otherStrip = nullptr;
  BannerBackgroundController* second = MakeController(&otherStrip);
  // The duplicate's object exists until the frame ends, so it can still be taken here; the handle
  // then tells that it is gone.
  platform::Handle<GameObject> secondObject = second->GetGameObject();
  host.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_TRUE(capture.Contains("Background Controller :: OnDestroy:: UnRegister Event"));
  EXPECT_EQ(BannerBackgroundController::Instance(), first);
  platform::AdBanners::StatusChanged.Raise(50);
  EXPECT_FLOAT_EQ(Size(strip).y, 70.0f);
  EXPECT_FLOAT_EQ(Size(otherStrip).y, 5.0f);
}

TEST_F(BannerBackgroundTest, ANewControllerReappliesTheLastHeight) {
  BannerBackgroundController* first = MakeController();
  platform::AdBanners::StatusChanged.Raise(50);
  // Immediate destruction unhooks the handler before the next line, with no frame step needed.
  platform::DestroyImmediate(first->GetGameObject());
  EXPECT_FALSE(platform::AdBanners::StatusChanged.HasHandlers());
  capture.Clear();
  GameObject* strip = nullptr;
  BannerBackgroundController* next = MakeController(&strip);
  EXPECT_EQ(BannerBackgroundController::Instance(), next);
  EXPECT_TRUE(capture.Contains("Background Controller :: Awake:: Last Height: 50"));
  EXPECT_FLOAT_EQ(Size(strip).y, 70.0f);
  EXPECT_TRUE(strip->ActiveSelf());
}

TEST_F(BannerBackgroundTest, AnEditorRunCollapsesTheStripAtSetup) {
  // Outside an editor run this stored 50 would give a strip 70 high; the editor case overrides it
  // and stores 0.
  BannerBackgroundController::backgroundLastHeight = 50;
  EditorRun::Override(true);
  GameObject* strip = nullptr;
  MakeController(&strip);
  EXPECT_TRUE(capture.Contains("Background Controller :: Awake:: Editor"));
  EXPECT_FLOAT_EQ(Size(strip).y, 0.0f);
  EXPECT_TRUE(strip->ActiveSelf());
  EXPECT_EQ(BannerBackgroundController::backgroundLastHeight, 0);
}

TEST_F(BannerBackgroundTest, AMissingStripIsReportedAndEventsAreHarmless) {
  GameObject* go = GameObject::Create("BannerBackground");
  // The object is active, so setup runs here, with no strip assigned.
  go->AddComponent<BannerBackgroundController>();
  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "NO UI rect on backgroundImage"));
  platform::AdBanners::StatusChanged.Raise(50);
  EXPECT_EQ(BannerBackgroundController::backgroundLastHeight, 50);
}

}  // namespace
}  // namespace game
