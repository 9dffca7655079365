// A tool slides in, pauses, and slides out again: a chain of tweens and a delayed call on the
// headless host, printing where the tool is every tenth of a second.
//
//   build/samples/sample_tween_chain
#include <cstdio>

#include "platform/host/headless_host.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

using namespace platform;

int main() {
  HeadlessHost host({.width = 1080, .height = 1920, .timeStep = 0.1f, .seed = 1});
  Transform* razor = GameObject::Create("razor")->GetTransform();
  razor->SetLocalPosition({1.0f, 0.0f, 0.378f});  // parked off-screen

  Tweens::LocalMoveX(razor, 0.027f, 0.5f).SetEase(Ease::OutBack).OnComplete([razor] {
    Tweens::DelayedCall(0.3f,
                        [razor] { Tweens::LocalMoveX(razor, 1.0f, 0.4f).SetEase(Ease::InQuad); });
  });

  for (int frame = 1; frame <= 14; ++frame) {
    host.Step(1);
    std::printf("t=%.1f  x=%.4f\n", host.Engine().Clock().scaledTime, razor->LocalPosition().x);
  }
  return razor->LocalPosition().x == 1.0f ? 0 : 1;
}
