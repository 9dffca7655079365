/*
 * Checks the rules of Event subscriptions: the order handlers run in, changes made during a raise,
 * the end of a bound object, duplicate entries and copies. Listener's methods write its name and
 * the raised value to a shared log, so one comparison shows who ran, in what order and with which
 * value.
 */
#include "platform/events/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

struct Listener : Object {
  std::vector<std::string>* log = nullptr;
  std::string name;
  Event<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnValueOnce(int v) {
    log->push_back(name + std::to_string(v));
    // Removes this handler while Raise is still running it; event must be set before the first
    // raise, as it is dereferenced here.
    event->Unsubscribe(this, &Listener::OnValueOnce);
  }
};

TEST(Event, HandlersRunInSubscriptionOrderAndUnsubscribeByIdentity) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a, b;
  a.log = b.log = &log;
  a.name = "a";
  b.name = "b";
  event.Subscribe(&a, &Listener::OnValue);
  event.Subscribe(&b, &Listener::OnValue);
  // A lambda cannot be named again by object and method, so the returned id is kept to remove it.
  SubscriptionId id = event.Subscribe([&](int v) { log.push_back("f" + std::to_string(v)); });
  event.Raise(1);
  event.Unsubscribe(&a, &Listener::OnValue);
  event.Unsubscribe(id);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "f1", "b2"}));
  event.Unsubscribe(&b, &Listener::OnValue);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(Event, AHandlerThatUnsubscribesItselfDuringARaiseDoesNotDisturbTheOthers) {
  std::vector<std::string> log;
  Event<int> event;
  Listener once, after;
  once.log = after.log = &log;
  once.name = "once";
  after.name = "after";
  once.event = &event;
  event.Subscribe(&once, &Listener::OnValueOnce);
  event.Subscribe(&after, &Listener::OnValue);
  // A handler added during the raise runs from the next raise on.
  event.Subscribe([&](int v) {
    // Only value 1 subscribes, so the second raise adds no further handler.
    if (v == 1) event.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
  });
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"once1", "after1", "after2", "late2"}));
}

TEST(Event, HandlersBoundToAnObjectAreDroppedWhenItDies) {
  std::vector<std::string> log;
  Event<int> event;
  auto owner = std::make_unique<Listener>();
  owner->log = &log;
  owner->name = "o";
  event.Subscribe(owner.get(), &Listener::OnValue);
  // This lambda is tied to the owner's life without being its method, so one reset covers both
  // forms of binding.
  event.Subscribe(owner.get(), [&](int) { log.push_back("bound"); });
  EXPECT_TRUE(event.HasHandlers());
  owner.reset();
  EXPECT_FALSE(event.HasHandlers());
  event.Raise(3);
  EXPECT_TRUE(log.empty());
}

TEST(Event, SubscribingTwiceRunsTwiceAndUnsubscribeRemovesOneAtATime) {
  int calls = 0;
  Event<> event;
  struct Counter {
    int* calls;
    void Hit() { ++*calls; }
  } counter{&calls};
  event.Subscribe(&counter, &Counter::Hit);
  event.Subscribe(&counter, &Counter::Hit);
  event.Raise();
  event.Unsubscribe(&counter, &Counter::Hit);
  event.Raise();
  // Two hits from the first raise and one from the second, as Unsubscribe took just one of the two
  // equal entries.
  EXPECT_EQ(calls, 3);
}

TEST(Event, CopiesStartWithoutHandlers) {
  Event<int> event;
  event.Subscribe([](int) {});
  Event<int> copy(event);
  EXPECT_TRUE(event.HasHandlers());
  EXPECT_FALSE(copy.HasHandlers());
}

}  // namespace
}  // namespace platform
