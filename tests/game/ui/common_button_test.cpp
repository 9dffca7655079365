#include "game/ui/common_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/sound_manager_player.h"
#include "game/flow/game_action.h"
#include "game/ui/common_select_button.h"
#include "platform/audio/audio_engine.h"
#include "platform/host/headless_host.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using Play = CommonSoundButton::AudioPlayType;

// A 200 x 200 button in the middle of a 1080 x 1920 overlay canvas. Its tap sound is the 1 s
// razor clip, so every play within a second adds one effects record: the record count is the
// play count.
class ButtonTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host;
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  const Vector2 inside{540.0f, 960.0f};
  const Vector2 outside{100.0f, 100.0f};

  ButtonTest() { canvasObject->AddComponent<platform::Canvas>(); }
  ~ButtonTest() override { platform::Time::SetTimeScale(1.0f); }

  template <class T>
  T* MakeButton(Play mode) {
    GameObject* go = GameObject::CreateUI("button", canvasObject->GetTransform());
    platform::RectTransform* rect = platform::GetRectTransform(go);
    rect->SetSizeDelta({200.0f, 200.0f});
    go->AddComponent<platform::Image>();
    T* button = go->AddComponent<T>();
    button->m_soundPlayType = mode;
    button->m_commonSound = "sounds/razor";
    return button;
  }
  size_t Plays() { return SoundManagerPlayer::Instance()->_layers[SoundType::SFX].size(); }
  void Press() {
    host.PointerDown(inside);
    host.Step();
  }
  void Release(Vector2 at) {
    host.PointerUp(at);
    host.Step();
  }
  static float ScaleOf(const CommonButton* button) {
    return button->GetTransform()->LocalScale().x;
  }
};

TEST_F(ButtonTest, GrowsWhileHeldOnRealTime) {
  auto* button = MakeButton<CommonButton>(Play::Click);
  platform::Time::SetTimeScale(0.0f);  // a paused game still animates its buttons
  Press();
  EXPECT_NE(button->m_UniqueId, CommonButton::kNoTween);
  host.StepSeconds(0.16);
  EXPECT_FLOAT_EQ(ScaleOf(button), 1.1f);
  Release(inside);
  host.StepSeconds(0.16);
  EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
}

TEST_F(ButtonTest, AFastReleaseCancelsTheGrowAndReturnsFromTheReachedScale) {
  auto* button = MakeButton<CommonButton>(Play::Click);
  button->m_OriginalScale = {2.0f, 2.0f, 2.0f};  // the rest scale is the configured one
  Press();
  host.Step(3);
  const float reached = ScaleOf(button);
  const int growId = button->m_UniqueId;
  ASSERT_GT(reached, 1.0f);
  ASSERT_LT(reached, 2.2f);
  Release(inside);
  EXPECT_NE(button->m_UniqueId, growId);
  EXPECT_EQ(platform::Tweens::Kill(growId), 0);  // already cancelled
  float previous = ScaleOf(button);
  for (int frame = 0; frame < 12; ++frame) {
    host.Step();
    // Only the release tween runs: the scale heads for 2 and never back toward 2.2.
    float now = ScaleOf(button);
    EXPECT_GE(now, previous - 1e-5f);
    EXPECT_LE(now, 2.0f + 1e-5f);
    previous = now;
  }
  EXPECT_FLOAT_EQ(ScaleOf(button), 2.0f);
}

TEST_F(ButtonTest, SoundModes) {
  struct Case {
    Play mode;
    size_t afterPressAndReleaseOff;
    size_t afterClick;
  };
  const Case cases[] = {{Play::Click, 0, 1}, {Play::PressDown, 1, 2}};
  for (const Case& c : cases) {
    auto* button = MakeButton<CommonButton>(c.mode);
    const size_t before = Plays();
    Press();
    host.PointerMove(outside);
    host.Step();
    Release(outside);  // no click
    EXPECT_EQ(Plays() - before, c.afterPressAndReleaseOff) << static_cast<int>(c.mode);
    Press();
    Release(inside);  // a click
    EXPECT_EQ(Plays() - before, c.afterClick) << static_cast<int>(c.mode);
    button->GetGameObject()->SetActive(false);
  }
}

TEST_F(ButtonTest, WithoutScaleItStillSoundsAndClicks) {
  auto* button = MakeButton<CommonButton>(Play::PressDown);
  button->useScale = false;
  int clicks = 0;
  button->OnClickEvent.Subscribe([&](CommonButton* clicked) {
    EXPECT_EQ(clicked, button);
    ++clicks;
  });
  Press();
  host.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
  EXPECT_EQ(button->m_UniqueId, CommonButton::kNoTween);
  Release(inside);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Plays(), 1u);
  button->OnButtonClick();  // a binding made in the scene
  EXPECT_EQ(clicks, 2);
}

// A press and its release within one frame (a quick tap during a slow frame) are one click on
// every kind of button: one click event, one tap sound, one item choice, and the button back at
// its rest scale.
TEST_F(ButtonTest, APressAndReleaseWithinOneFrameIsOneClick) {
  auto* plain = MakeButton<CommonButton>(Play::Click);
  platform::GetRectTransform(plain->GetGameObject())->SetAnchoredPosition({-300.0f, 0.0f});
  auto* select = MakeButton<CommonSelectButton>(Play::Click);
  platform::GetRectTransform(select->GetGameObject())->SetAnchoredPosition({300.0f, 0.0f});
  select->m_Index = 2;
  int clicks = 0;
  for (CommonButton* button : {plain, static_cast<CommonButton*>(select)}) {
    button->OnClickEvent.Subscribe(button, [&](CommonButton*) { ++clicks; });
  }
  std::vector<int32_t> choices;
  auto id =
      GameAction::SelectItem.Subscribe([&](ItemType, int32_t index) { choices.push_back(index); });
  for (const Vector2 at : {inside - Vector2(300.0f, 0.0f), inside + Vector2(300.0f, 0.0f)}) {
    const size_t sounds = Plays();
    host.PointerDown(at);
    host.PointerUp(at);
    host.Step();
    EXPECT_EQ(Plays() - sounds, 1u);
    host.StepSeconds(0.4);
  }
  EXPECT_FLOAT_EQ(ScaleOf(plain), 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(select), 1.0f);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(choices, std::vector<int32_t>{2});
  GameAction::SelectItem.Unsubscribe(id);
}

TEST_F(ButtonTest, SelectButtonRaisesItsClickBeforeTheItemChoice) {
  auto* button = MakeButton<CommonSelectButton>(Play::Click);
  button->m_type = ItemType::Knife;
  button->m_Index = 3;
  std::vector<std::string> journal;
  button->OnClickEvent.Subscribe(button, [&](CommonButton*) {
    journal.push_back("click, sounds " + std::to_string(Plays()));
  });
  auto id = GameAction::SelectItem.Subscribe([&](ItemType type, int32_t index) {
    journal.push_back("select " + ToText(type) + " " + std::to_string(index));
  });
  Press();
  Release(inside);
  GameAction::SelectItem.Unsubscribe(id);
  EXPECT_EQ(journal, (std::vector<std::string>{"click, sounds 1", "select Knife 3"}));
  // No subscribers at all is fine.
  button->OnClickEvent.Clear();
  button->OnButtonClick();
  EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace game
