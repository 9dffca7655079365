/*
 * Turns a frame's mouse or touch state into handler calls on scene objects. Process chooses the
 * pointers and keeps one record for each in pointers_ between frames; ProcessPointer raycasts,
 * then passes the record through Press if needed, and on to either Release or ExitAndEnter and
 * Drag. The templates at the top find handlers by casting an object's components, and climb to its
 * parents when a nearer object has none.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/host/engine.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {
namespace {

// Components of `object` that can take `Handler` now.
template <class Handler>
std::vector<std::pair<Handle<Component>, Handler*>> HandlersOn(const GameObject* object) {
  std::vector<std::pair<Handle<Component>, Handler*>> found;
  if (!IsAlive(object) || !object->ActiveInHierarchy()) return found;
  for (const auto& component : object->Components()) {
    if (auto* handler = dynamic_cast<Handler*>(component.get());
        handler != nullptr && component->IsAlive() && component->IsActiveAndEnabled()) {
      found.emplace_back(Handle<Component>(component.get()), handler);
    }
  }
  return found;
}

// Calls `call` on every handler of `object`; true if there was one.
template <class Handler, class Call>
bool Execute(GameObject* object, Call call) {
  // The list is taken before the first call, so a handler that adds or removes components cannot
  // upset the loop. Each entry is tested again, since an earlier handler may have destroyed or
  // disabled a later one.
  auto handlers = HandlersOn<Handler>(object);
  for (auto& [component, handler] : handlers) {
    if (component && component->IsActiveAndEnabled()) call(*handler);
  }
  return !handlers.empty();
}

// The nearest object from `start` up that has a `Handler`.
template <class Handler>
GameObject* HandlerObject(GameObject* start) {
  for (Transform* t = IsAlive(start) ? start->GetTransform() : nullptr; t != nullptr;
       t = t->Parent()) {
    if (!HandlersOn<Handler>(t->GetGameObject()).empty()) return t->GetGameObject();
  }
  return nullptr;
}

template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, Call call) {
  GameObject* target = HandlerObject<Handler>(start);
  if (target != nullptr) Execute<Handler>(target, call);
  return target;
}

// The nearest shared ancestor, with an object counting as its own: for a panel and a button inside
// it, the panel. Null when either is dead or they lie in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!IsAlive(a) || !IsAlive(b)) return nullptr;
  for (Transform* ta = a->GetTransform(); ta != nullptr; ta = ta->Parent()) {
    for (Transform* tb = b->GetTransform(); tb != nullptr; tb = tb->Parent()) {
      if (ta == tb) return ta->GetGameObject();
    }
  }
  return nullptr;
}

bool Contains(const std::vector<Handle<GameObject>>& list, const GameObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == object; });
}

}  // namespace

EventSystem& EventSystem::Current() {
  static EventSystem system;
  return system;
}

void EventSystem::Reset() {
  pointers_.clear();
  touchFrame_ = false;
}

PointerEventData& EventSystem::Data(int pointerId) {
  auto [it, added] = pointers_.try_emplace(pointerId);
  if (added) it->second.pointerId = pointerId;
  return it->second;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data != nullptr && static_cast<bool>(data->pointerEnter);
}

bool EventSystem::IsPointerOverGameObject() const {
  if (!touchFrame_) return IsPointerOverGameObject(PointerEventData::kMouseId);
  for (const auto& [id, data] : pointers_) {
    // The mouse record outlives touch frames and may still name what it was last over, so it is
    // left out.
    if (id != PointerEventData::kMouseId && data.pointerEnter) return true;
  }
  return false;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  std::vector<Canvas*> canvases = Canvas::RootCanvasesInOrder();
  std::vector<Graphic*> graphics;
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    graphics.clear();
    (*canvas)->CollectGraphics(graphics);
    Vector3 world = (*canvas)->ScreenToWorld(screenPoint);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if ((*g)->IsHitBy(world)) return *g;
    }
  }
  return nullptr;
}

void EventSystem::Process(const InputState& input, float unscaledTime) {
  const std::vector<Touch>& touches = input.Touches();
  touchFrame_ = !touches.empty();
  if (touchFrame_) {
    std::vector<int> lifted;
    for (const Touch& touch : touches) {
      bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      // Down and up within one frame: a press, then its release (one click), as with the mouse.
      bool pressed =
          touch.phase == TouchPhase::Began ||
          (touch.phase == TouchPhase::Ended && input.TouchBeganThisFrame(touch.fingerId));
      ProcessPointer(Data(touch.fingerId), touch.position, pressed, released, true, unscaledTime);
      if (released) lifted.push_back(touch.fingerId);
    }
    for (int id : lifted) pointers_.erase(id);
    // Fingers that vanished without an end are let go: they leave what they were over.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
      bool live = it->first == PointerEventData::kMouseId ||
                  std::any_of(touches.begin(), touches.end(),
                              [&](const Touch& t) { return t.fingerId == it->first; });
      if (live) {
        ++it;
        continue;
      }
      // Sent before the erase, because the exit handlers are given this record.
      ExitAndEnter(it->second, nullptr);
      it = pointers_.erase(it);
    }
    return;
  }
  // Touch records never outlive their touches.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->first == PointerEventData::kMouseId) {
      ++it;
      continue;
    }
    ExitAndEnter(it->second, nullptr);
    it = pointers_.erase(it);
  }
  ProcessPointer(Data(PointerEventData::kMouseId), input.MousePosition(),
                 input.GetMouseButtonDown(0), input.GetMouseButtonUp(0), false, unscaledTime);
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed,
                                 bool released, bool isTouch, float unscaledTime) {
  // A finger just put down has no earlier position of its own, so a press reports no movement.
  data.delta = pressed ? Vector2(0.0f) : position - data.position;
  data.position = position;
  Graphic* hit = RaycastTopmost(position);
  GameObject* over = hit ? hit->GetGameObject() : nullptr;
  // Press comes before release: when both fall in one frame, Release finds the press target
  // already noted. Release also updates the hover itself, hence the return.
  if (pressed) Press(data, over, isTouch, unscaledTime);
  if (released) {
    Release(data, over, isTouch);
    return;
  }
  ExitAndEnter(data, over);
  Drag(data);
}

void EventSystem::Press(PointerEventData& data, GameObject* over, bool isTouch,
                        float unscaledTime) {
  data.eligibleForClick = true;
  data.delta = Vector2(0.0f);
  data.dragging = false;
  data.pressPosition = data.position;
  // A finger hovers over nothing until it lands, so its enter events go out here, ahead of the
  // down event. For the mouse, the hover is brought up to date after the press.
  if (isTouch) ExitAndEnter(data, over);
  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Without a down handler the click handler's object becomes the press target, so that an element
  // with only a click handler can still match in Release.
  if (pressed == nullptr) pressed = HandlerObject<IPointerClickHandler>(over);
  if (pressed != nullptr && pressed == data.pointerPress.Get() &&
      unscaledTime - data.clickTime < 0.3f) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = unscaledTime;
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // Looked up from the hit object, apart from the press target: a button inside a draggable panel
  // takes the press while the panel is noted for the drag.
  data.pointerDrag = HandlerObject<IDragHandler>(over);
}

void EventSystem::Release(PointerEventData& data, GameObject* over, bool isTouch) {
  GameObject* pressed = data.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // A click needs the press target to be the nearest click handler under the pointer now. Pressing
  // button A and letting go over button B gives A its up event, and neither a click.
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(over);
  if (pressed != nullptr && pressed == clickTarget && data.eligibleForClick) {
    Execute<IPointerClickHandler>(pressed,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.pointerDrag && data.dragging) {
    Execute<IEndDragHandler>(data.pointerDrag.Get(),
                             [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.dragging = false;
  data.pointerDrag.Reset();
  // A finger that lifts leaves everything; the mouse stays where it is and hovers on.
  ExitAndEnter(data, isTouch ? nullptr : over);
}

void EventSystem::Drag(PointerEventData& data) {
  if (!data.pointerDrag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    Vector2 moved = data.position - data.pressPosition;
    // Squared lengths spare a square root. At the default threshold of 10, a move of (6, 8) gives
    // 100, which is not below 100, and starts the drag; (6, 7) gives 85 and waits.
    if (moved.x * moved.x + moved.y * moved.y < dragThreshold_ * dragThreshold_) return;
    Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // The drag belongs to another object than the press, such as a panel around a button. The button
  // gets its up event now, and clearing the press keeps Release from sending it a second one or a
  // click.
  if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get()) {
    Execute<IPointerUpHandler>(data.pointerPress.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
  }
  // Asked again, because the begin-drag or up handlers may have destroyed the drag target.
  if (data.pointerDrag) {
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::ExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (newEnter == nullptr || !data.pointerEnter) {
    std::vector<Handle<GameObject>> hovered;
    // Swapped out first, so the handlers see an empty list in the record and cannot alter the one
    // being looped over.
    hovered.swap(data.hovered);
    for (auto& object : hovered) {
      Execute<IPointerExitHandler>(object.Get(),
                                   [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    if (newEnter == nullptr) {
      data.pointerEnter.Reset();
      return;
    }
  }
  if (data.pointerEnter.Get() == newEnter) return;
  // Both climbs below stop at this object. Moving from one button to its sibling in a panel, the
  // first button exits and the second enters, while the panel gets neither event.
  GameObject* common = CommonRoot(data.pointerEnter.Get(), newEnter);
  if (GameObject* old = data.pointerEnter.Get()) {
    for (Transform* t = old->GetTransform(); t != nullptr; t = t->Parent()) {
      GameObject* object = t->GetGameObject();
      if (object == common) break;
      std::erase_if(data.hovered, [&](const auto& h) { return h.Get() == object || !h; });
      Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
      // A handler may have torn the chain down.
      if (!IsAlive(object)) break;
    }
  }
  data.pointerEnter = newEnter;
  for (Transform* t = newEnter->GetTransform(); t != nullptr; t = t->Parent()) {
    GameObject* object = t->GetGameObject();
    if (object == common) break;
    // A duplicate here would later bring the object a second exit when the whole list is left.
    if (!Contains(data.hovered, object)) data.hovered.emplace_back(object);
    Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    if (!IsAlive(object)) break;
  }
}

}  // namespace platform
