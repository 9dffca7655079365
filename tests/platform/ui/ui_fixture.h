// A headless host with one overlay canvas at the reference resolution, and element makers.
#pragma once

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::testing {

class UiFixture : public ::testing::Test {
 protected:
  HeadlessHost host{{.width = 1080, .height = 1920}};
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();

  UiFixture() { canvas->UpdateLayout(); }

  RectTransform* CanvasRect() { return GetRectTransform(canvasObject); }

  // An element anchored at its parent's bottom-left corner with the given rect (x, y is the
  // bottom-left corner in the parent's rect space measured from that corner).
  RectTransform* Element(const char* name, Rect rect, Transform* parent = nullptr) {
    GameObject* object = GameObject::CreateUI(name, parent ? parent : CanvasRect());
    RectTransform* t = GetRectTransform(object);
    t->SetAnchorMin({0, 0});
    t->SetAnchorMax({0, 0});
    t->SetPivot({0, 0});
    t->SetSizeDelta({rect.width, rect.height});
    t->SetAnchoredPosition({rect.x, rect.y});
    return t;
  }
  Image* ImageAt(const char* name, Rect rect, Transform* parent = nullptr) {
    return Element(name, rect, parent)->GetGameObject()->AddComponent<Image>();
  }
};

}  // namespace platform::testing
