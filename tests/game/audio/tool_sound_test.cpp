// Tool sounds follow the drag: silent on a bare touch, the razor's buzz from the first drag frame
// to the release (and no longer once the tool is put away), the blade's scratch once per stroke.
#include "game/audio/tool_sound.h"

#include <gtest/gtest.h>

#include "game/audio/sound_manager_player.h"
#include "game/flow/dragable_model.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;

class ToolSoundTest : public ::testing::Test {
 protected:
  platform::HeadlessHost host{{.width = 540, .height = 960}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
  GameObject* tool = nullptr;
  Vector2 pointer{0, 0};

  ToolSound* MakeTool(const char* clip, bool loop) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<platform::Camera>()->SetMainTagged(true);
    tool = GameObject::Create("tool");
    tool->AddComponent<platform::BoxCollider>();
    tool->AddComponent<DragableModel>();
    auto* sound = tool->AddComponent<ToolSound>(clip, loop);
    host.Step();
    const platform::Vector3 s = platform::Camera::Main()->WorldToScreenPoint({0, 0, 0});
    pointer = {s.x, s.y};
    return sound;
  }
  void Press() {
    host.PointerDown(pointer);
    host.Step();
  }
  void Drag(int frames) {
    for (int i = 0; i < frames; ++i) {
      pointer += Vector2(3, 0);
      host.PointerMove(pointer);
      host.Step();
    }
  }
  void Release() {
    host.PointerUp(pointer);
    host.Step();
  }
  // Effect sources that are playing `clip`.
  static int Playing(const char* clip) {
    int count = 0;
    for (const auto& record : SoundManagerPlayer::Instance()->_layers[SoundType::SFX]) {
      platform::AudioSource* source = record->_audiSource.Get();
      if (source != nullptr && record->_audioClipPath == clip && source->IsPlaying()) ++count;
    }
    return count;
  }
};

TEST_F(ToolSoundTest, TheRazorBuzzesFromItsFirstDragFrameToTheRelease) {
  ToolSound* sound = MakeTool("sounds/razor", true);
  Press();
  EXPECT_FALSE(sound->Sounding());
  EXPECT_EQ(Playing("sounds/razor"), 0);
  Drag(3);
  EXPECT_TRUE(sound->Sounding());
  EXPECT_EQ(Playing("sounds/razor"), 1);
  Drag(120);  // longer than the one-second loop
  EXPECT_EQ(Playing("sounds/razor"), 1);
  Release();
  EXPECT_EQ(Playing("sounds/razor"), 0);
  // Put away while held: the buzz stops with it.
  Press();
  Drag(2);
  EXPECT_EQ(Playing("sounds/razor"), 1);
  tool->SetActive(false);
  host.Step();
  EXPECT_EQ(Playing("sounds/razor"), 0);
}

TEST_F(ToolSoundTest, TheBladeScratchesOncePerStroke) {
  MakeTool("sounds/blade", false);
  // A touch without a drag makes no sound.
  Press();
  Release();
  EXPECT_EQ(Playing("sounds/blade"), 0);
  for (int stroke = 0; stroke < 2; ++stroke) {
    SCOPED_TRACE(stroke);
    Press();
    Drag(2);
    EXPECT_EQ(Playing("sounds/blade"), 1);
    Drag(10);  // the same stroke goes on: still the one scratch
    EXPECT_EQ(Playing("sounds/blade"), 1);
    Release();
    host.StepSeconds(1.0);  // the scratch has played out
    EXPECT_EQ(Playing("sounds/blade"), 0);
  }
}

}  // namespace
}  // namespace game
