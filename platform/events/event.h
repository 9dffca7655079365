// Typed multicast events.
//
// Handlers run synchronously in subscription order. Subscribing and unsubscribing build a new
// handler list, so a raise in progress never sees its list change: a handler removed during a
// raise still runs in that raise, one added does not. A handler bound to an engine object is
// dropped once the object is destroyed. Copying an event (as instantiation copies components)
// gives an event with no handlers.
//
//   Event<GameStep> GameStepEvent;
//   GameStepEvent.Subscribe(this, &CullStep::OnStep);    // bound to `this`, removable by identity
//   GameStepEvent.Unsubscribe(this, &CullStep::OnStep);
//   auto id = GameStepEvent.Subscribe([](GameStep s) { ... });
//   GameStepEvent.Unsubscribe(id);
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace platform {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // A free handler; remove it with the returned id.
  SubscriptionId Subscribe(Function fn) { return Add(std::move(fn), nullptr, {}, {}); }

  // A handler that lives as long as `owner` does.
  SubscriptionId Subscribe(const Object* owner, Function fn) {
    return Add(std::move(fn), owner, owner, {});
  }

  // A member function of `target`; its identity is (target, method). When `target` is an engine
  // object the handler is also dropped when the object dies.
  template <class C>
  SubscriptionId Subscribe(C* target, void (C::*method)(Args...)) {
    Function fn = [target, method](Args... args) { (target->*method)(args...); };
    const Object* owner = nullptr;
    if constexpr (std::is_base_of_v<Object, C>) owner = target;
    return Add(std::move(fn), owner, target, MethodKey(method));
  }

  // Removes the most recently added handler with this identity, if any.
  template <class C>
  void Unsubscribe(C* target, void (C::*method)(Args...)) {
    RemoveLast([&](const Entry& e) {
      return e.identity == static_cast<const void*>(target) && e.method == MethodKey(method);
    });
  }
  void Unsubscribe(SubscriptionId id) {
    RemoveLast([&](const Entry& e) { return e.id == id; });
  }
  // Removes every handler bound to `target`.
  void UnsubscribeAll(const void* target) {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : Current()) {
      if (e.identity != target) next->push_back(e);
    }
    handlers_ = std::move(next);
  }
  void Clear() { handlers_.reset(); }

  bool HasHandlers() const {
    for (const Entry& e : Current()) {
      if (e.Live()) return true;
    }
    return false;
  }

  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> list = handlers_;
    if (!list) return;
    for (const Entry& e : *list) {
      if (e.Live()) e.fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    SubscriptionId id;
    Function fn;
    std::shared_ptr<LifeAnchor> anchor;  // set when bound to an engine object
    const void* identity;
    Key method;
    bool Live() const { return !anchor || anchor->object != nullptr; }
  };

  template <class M>
  static Key MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  const std::vector<Entry>& Current() const {
    static const std::vector<Entry> empty;
    return handlers_ ? *handlers_ : empty;
  }

  SubscriptionId Add(Function fn, const Object* owner, const void* identity, Key method) {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : Current()) {
      if (e.Live()) next->push_back(e);  // handlers of dead objects are dropped here
    }
    SubscriptionId id = NextId();
    std::shared_ptr<LifeAnchor> anchor = owner ? owner->Anchor() : nullptr;
    next->push_back(Entry{id, std::move(fn), std::move(anchor), identity, method});
    handlers_ = std::move(next);
    return id;
  }

  template <class Pred>
  void RemoveLast(Pred matches) {
    const std::vector<Entry>& current = Current();
    for (size_t i = current.size(); i-- > 0;) {
      if (!matches(current[i])) continue;
      auto next = std::make_shared<std::vector<Entry>>(current);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      handlers_ = std::move(next);
      return;
    }
  }

  static SubscriptionId NextId() {
    static SubscriptionId next = 1;
    return next++;
  }

  std::shared_ptr<const std::vector<Entry>> handlers_;
};

}  // namespace platform
