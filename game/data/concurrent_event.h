// A multicast event without arguments whose subscription list may be changed from any thread.
//
// Subscribe and Unsubscribe build a new handler list and swap it in with compare-and-swap,
// retrying when another thread changed the list in between, so no change is ever lost. Raise (main
// thread) runs the list it finds, in subscription order; a change during a raise affects only later
// raises. A handler bound to an engine object is skipped once the object is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace game {

class ConcurrentEvent {
 public:
  using Function = std::function<void()>;
  using Id = uint64_t;

  ConcurrentEvent() = default;
  ConcurrentEvent(const ConcurrentEvent&) = delete;
  ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

  Id Subscribe(Function fn);
  // Dropped once `owner` is destroyed (checked when raising, on the main thread).
  Id Subscribe(const platform::Object* owner, Function fn);
  void Unsubscribe(Id id);
  void Raise() const;
  size_t HandlerCount() const;

 private:
  struct Entry {
    Id id;
    Function fn;
    std::shared_ptr<platform::LifeAnchor> anchor;
  };
  using List = std::vector<Entry>;

  template <class Change>
  void Update(Change change);

#ifdef __cpp_lib_atomic_shared_ptr
  std::atomic<std::shared_ptr<const List>> handlers_{std::make_shared<const List>()};
#else
  // Older C++ libraries (the browser build's) have no std::atomic<std::shared_ptr>: the free
  // atomic functions over a plain shared_ptr give the same two operations.
  class AtomicList {
   public:
    std::shared_ptr<const List> load() const { return std::atomic_load(&list_); }
    bool compare_exchange_weak(std::shared_ptr<const List>& expected,
                               std::shared_ptr<const List> desired) {
      return std::atomic_compare_exchange_weak(&list_, &expected, std::move(desired));
    }

   private:
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
  };
  AtomicList handlers_;
#endif
  std::atomic<Id> nextId_{1};
};

}  // namespace game
