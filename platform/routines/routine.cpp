/*
 * Turns a coroutine into a RoutineBody that can be stepped. Step resumes it to its next suspension
 * and hands out the wait it left in its promise; awaiting another Routine leaves a Nested wait
 * that carries that routine's body.
 */
#include "platform/routines/routine.h"

namespace platform {
namespace {

class CoroutineBody final : public RoutineBody {
 public:
  explicit CoroutineBody(std::coroutine_handle<Routine::promise_type> handle) : handle_(handle) {}
  ~CoroutineBody() override {
    if (handle_) handle_.destroy();
  }
  CoroutineBody(const CoroutineBody&) = delete;
  CoroutineBody& operator=(const CoroutineBody&) = delete;

  bool Step(Wait& next) override {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    // Running to the end yields no wait, so next stays untouched.
    if (handle_.done()) return false;
    next = std::move(handle_.promise().pending);
    handle_.promise().pending = Wait{};
    return true;
  }

 private:
  std::coroutine_handle<Routine::promise_type> handle_;
};

}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine nested) {
  pending = Wait{Wait::Kind::Nested, 0.0, {}, nested.TakeBody()};
  return {};
}

std::shared_ptr<RoutineBody> Routine::TakeBody() {
  if (!handle_) return nullptr;
  // The exchange empties this Routine, leaving the body as the one that destroys the coroutine
  // frame.
  return std::make_shared<CoroutineBody>(std::exchange(handle_, {}));
}

}  // namespace platform
