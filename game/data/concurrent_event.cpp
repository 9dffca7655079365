/*
 * Keeps handlers in immutable lists: each change publishes an edited copy, while raising reads
 * whichever list it loaded.
 */
#include "game/data/concurrent_event.h"

namespace game {

template <class Change>
void ConcurrentEvent::Update(Change change) {
  std::shared_ptr<const List> current = handlers_.load();
  while (true) {
    auto next = std::make_shared<List>(*current);
    change(*next);
    // On failure `current` receives the list another thread stored; build again from it.
    if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
      return;
    }
  }
}

ConcurrentEvent::Id ConcurrentEvent::Subscribe(Function fn) {
  return Subscribe(nullptr, std::move(fn));
}

ConcurrentEvent::Id ConcurrentEvent::Subscribe(const platform::Object* owner, Function fn) {
  const Id id = nextId_.fetch_add(1);
  std::shared_ptr<platform::LifeAnchor> anchor = owner ? owner->Anchor() : nullptr;
  // Copies fn and anchor instead of moving them, because Update runs this lambda again on a fresh
  // copy after a failed swap.
  Update([&](List& list) { list.push_back(Entry{id, fn, anchor}); });
  return id;
}

void ConcurrentEvent::Unsubscribe(Id id) {
  Update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
}

void ConcurrentEvent::Raise() const {
  // Holding the loaded list keeps its entries alive even if a handler unsubscribes itself while
  // running.
  const std::shared_ptr<const List> list = handlers_.load();
  for (const Entry& e : *list) {
    // Entries without an anchor have no lifetime check.
    if (e.anchor && e.anchor->object == nullptr) continue;
    if (e.fn) e.fn();
  }
}

size_t ConcurrentEvent::HandlerCount() const {
  return handlers_.load()->size();
}

}  // namespace game
