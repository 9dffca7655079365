/*
 * Steps routine bodies and remembers what each one waits for. Starting a routine creates an entry
 * and advances it at once; the two passes, for due waits and for the end of the frame, advance the
 * entries that are ready. Stopping only marks an entry dead, since its body may be executing, and
 * the sweep after a pass frees it.
 */
#include "platform/routines/routine_scheduler.h"

#include <algorithm>

namespace platform {

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::shared_ptr<RoutineBody> body) {
  if (!body) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->ownerKey = &owner;
  entry->stack.push_back(std::move(body));
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  // The body may start further routines and make entries_ reallocate; ref stays valid because each
  // entry has its own heap allocation.
  Advance(ref);
  return RoutineHandle{ref.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& entry : entries_) {
    if (entry->id == handle.id) entry->dead = true;
  }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& entry : entries_) {
    if (entry->ownerKey == &owner) entry->dead = true;
  }
}

void RoutineScheduler::Advance(Entry& entry) {
  while (!entry.dead) {
    if (entry.stack.empty()) {
      entry.dead = true;
      return;
    }
    std::shared_ptr<RoutineBody> body = entry.stack.back();
    Wait next;
    ++running_;
    bool more = body->Step(next);
    --running_;
    // The step may have stopped its own routine, so the wait it returned is dropped.
    if (entry.dead) return;
    if (!more) {
      entry.stack.pop_back();  // a nested routine ended: its parent resumes at once
      continue;
    }
    // The nested body goes on top of the stack and is stepped by this same loop; its parent
    // continues only after it ends.
    if (next.kind == Wait::Kind::Nested) {
      if (next.nested) entry.stack.push_back(std::move(next.nested));
      continue;
    }
    // A 0.25 second wait made in frame 10 at scaled time 2.0 resumes in the first pass after frame
    // 10 that sees a scaled time of at least 2.25.
    entry.waitFrame = clock_.frameCount;
    if (next.kind == Wait::Kind::Seconds) entry.resumeAt = clock_.scaledTime + next.seconds;
    if (next.kind == Wait::Kind::RealSeconds) entry.resumeAt = clock_.unscaledTime + next.seconds;
    entry.wait = std::move(next);
    return;
  }
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  if (clock_.frameCount <= entry.waitFrame) return false;
  switch (entry.wait.kind) {
    case Wait::Kind::NextFrame:
      return true;
    case Wait::Kind::Seconds:
      return clock_.scaledTime >= entry.resumeAt;
    case Wait::Kind::RealSeconds:
      return clock_.unscaledTime >= entry.resumeAt;
    case Wait::Kind::Until:
      return !entry.wait.predicate || entry.wait.predicate();
    case Wait::Kind::While:
      return !entry.wait.predicate || !entry.wait.predicate();
    case Wait::Kind::EndOfFrame:
    case Wait::Kind::Nested:
      return false;
  }
  return false;
}

void RoutineScheduler::RunDue() {
  // Routines started during the walk land past count and have already run to their first wait, so
  // a later pass takes them.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.dead) continue;
    if (!entry.owner) {
      entry.dead = true;
      continue;
    }
    if (IsDue(entry)) Advance(entry);
  }
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.dead || entry.wait.kind != Wait::Kind::EndOfFrame) continue;
    if (!entry.owner) {
      entry.dead = true;
      continue;
    }
    Advance(entry);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // A nonzero count means a step is still on the call stack, and erasing could free the entry
  // Advance is using.
  if (running_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == handle.id && !e->dead; });
}

}  // namespace platform
