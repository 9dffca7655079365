// The settings panel in a whole level on the headless host, driven through pointer input and
// the back key as a player would: the gear opens it and pauses the game, the music switch
// silences the music group at the mixer, the French button changes every localized text on
// screen in the same frame, Escape closes it, and the built-in player then plays the level on
// to its result, in French.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/audio/sound_manager_player.h"
#include "game/data/language_settings.h"
#include "game/data/localization_mgr.h"
#include "game/data/localization_view_text.h"
#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/scene/auto_player.h"
#include "game/scene/host_pointer.h"
#include "game/scene/level_title_view.h"
#include "game/scene/main_game_scene.h"
#include "game/scene/player_settings.h"
#include "game/scene/settings_panel.h"
#include "game/steps/final_step.h"
#include "game/ui/common_button.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kDrawEvery = 4;
constexpr int kLevelFrames = 60 * 60 * 6;

// The localized texts on screen now, by object.
std::map<const platform::GameObject*, std::string> VisibleTexts() {
  std::map<const platform::GameObject*, std::string> texts;
  for (const auto& object : platform::World::Current()->Scene().Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    auto* view = object->GetComponent<Localization_View_Text>();
    if (view == nullptr || view->Text() == nullptr) continue;
    texts[object.get()] = view->Text()->GetText();
  }
  return texts;
}

class SettingsLevelTest : public platform::testing::GlTest {
 protected:
  SettingsLevelTest()
      : started_(
            platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, kWidth, kHeight)) {
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
    host.Engine().AddPhaseHook(platform::FramePhase::Render, [this] {
      if (frame_ % kDrawEvery == 0) platform::RenderPipeline::RenderFrame();
    });
    MainGameScene::Register(host.Engine().Scenes());
    subscription_ = GameAction::GameStep.Subscribe([this](GameStep) { ++announced_; });
  }
  ~SettingsLevelTest() override {
    GameAction::GameStep.Unsubscribe(subscription_);
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << "no offscreen context";
    GlTest::SetUp();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.Step(1);
      ++frame_;
    }
  }

  // A tap on a UI element: down, a frame, up, a frame.
  void Tap(const platform::GameObject* ui) {
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->ActiveInHierarchy()) << ui->Name() << " is not on screen";
    const platform::Vector3 at = ui->GetTransform()->Position();
    pointer.Down({at.x, at.y});
    Step();
    pointer.Up({at.x, at.y});
    Step();
  }

  void PressBack() {
    host.KeyDown(platform::KeyCode::Escape);
    Step();
    host.KeyUp(platform::KeyCode::Escape);
    Step();
  }

  static float GroupGain(const char* path) {
    SoundManagerPlayer* sound = SoundManagerPlayer::Instance();
    if (sound == nullptr || !sound->masterMixer) return -1.0f;
    const platform::AudioMixerGroup* group = sound->masterMixer->FindGroup(path);
    return group != nullptr ? group->EffectiveGain() : -1.0f;
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = kWidth, .height = kHeight}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  HostPointer pointer{host};
  AutoPlayer player{pointer, 7};
  int announced_ = 0;

 private:
  bool started_;
  platform::SubscriptionId subscription_ = 0;
  int frame_ = 0;
};

TEST_F(SettingsLevelTest, PausesSilencesMusicSwitchesToFrenchAndTheLevelGoesOn) {
  LevelManager::SetLevel(1);
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  Step(20);
  SettingsPanel* settings = SettingsPanel::Instance();
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->IsOpen());
  SoundManagerPlayer* sound = SoundManagerPlayer::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->IsPlaying("sounds/bgm_loop", SoundType::BGM)) << "no music to switch off";
  EXPECT_FLOAT_EQ(GroupGain("Master/BGM"), 1.0f);

  // The gear opens the panel and pauses everything.
  Tap(settings->gearButton->GetGameObject());
  ASSERT_TRUE(settings->IsOpen());
  EXPECT_TRUE(settings->panel->ActiveInHierarchy());
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(sound->IsPlaying("sounds/bgm_loop", SoundType::BGM)) << "the music plays on";
  const int announcedBefore = announced_;
  Step(240);
  EXPECT_EQ(announced_, announcedBefore) << "a step began while the game was paused";

  // Music off: the music group is silent at the mixer, the effects group is not.
  Tap(settings->musicButton->GetGameObject());
  EXPECT_FALSE(PlayerSettings::MusicOn());
  EXPECT_EQ(platform::PlayerPrefs::GetInt(PlayerSettings::kMusicKey, 1), 0);
  EXPECT_EQ(GroupGain("Master/BGM"), 0.0f);
  EXPECT_FLOAT_EQ(GroupGain("Master/SFX"), 1.0f);

  // French: every localized text on screen is in French after the frame of the tap.
  const auto english = VisibleTexts();
  ASSERT_GT(english.size(), 8u);
  Tap(settings->languageButtons.at(1)->GetGameObject());
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::French);
  EXPECT_EQ(platform::PlayerPrefs::GetString(LanguageSettings::SAVEKEY), "French");
  const auto french = VisibleTexts();
  const LocalizationMgr* localization = LocalizationMgr::Instance();
  ASSERT_NE(localization, nullptr);
  int changed = 0;
  for (const auto& [object, text] : french) {
    const auto* view = object->GetComponent<Localization_View_Text>();
    const std::string expected = object->GetComponent<LevelTitleView>() != nullptr
                                     ? "Niveau 1"
                                     : localization->GetLocalization(view->LocalizationKey);
    EXPECT_EQ(text, expected) << object->Name() << " shows [" << view->LocalizationKey << "]";
    const auto before = english.find(object);
    if (before != english.end() && before->second != text) ++changed;
  }
  EXPECT_EQ(changed, static_cast<int>(english.size())) << "some text kept its English words";

  // The back key closes it; the level goes on, to its result, with the music still off.
  PressBack();
  EXPECT_FALSE(settings->IsOpen());
  EXPECT_FALSE(settings->panel->ActiveInHierarchy());
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(GroupGain("Master/BGM"), 0.0f);
  FinalStep* final = nullptr;
  for (const auto& object : platform::World::Current()->Scene().Objects()) {
    if (auto* found = object->GetComponent<FinalStep>()) final = found;
  }
  ASSERT_NE(final, nullptr);
  bool shown = false;
  for (int i = 0; i < kLevelFrames && !shown && !player.Stuck(); ++i) {
    player.Tick();
    Step();
    shown = final->m_resultPopup && final->m_resultPopup->ActiveInHierarchy();
  }
  ASSERT_TRUE(shown) << "the level did not reach its result after the settings closed";
  EXPECT_GT(announced_, announcedBefore + 3);
  EXPECT_EQ(
      VisibleTexts().count(final->pNextButton->GetTransform()->Find("Label")->GetGameObject()), 1u);
  EXPECT_EQ(final->pNextButton->GetTransform()
                ->Find("Label")
                ->GetGameObject()
                ->GetComponent<platform::Text>()
                ->GetText(),
            "Suivant");
  // The back key opens it during play too.
  PressBack();
  EXPECT_TRUE(settings->IsOpen());
  PressBack();
  for (const platform::LogEntry& entry : log.Entries()) {
    if (entry.level == platform::LogLevel::Error) ADD_FAILURE() << "logged: " << entry.message;
  }
}

}  // namespace
}  // namespace game
