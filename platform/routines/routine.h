// Routines written as C++20 coroutines.
//
//   Routine Blink(Handle<Line> line) {
//     for (int i = 0; i < 3; ++i) {
//       line->Show(i % 2 == 0);
//       co_await WaitForSeconds(0.25);
//     }
//   }
//   StartRoutine(Blink(line));
//
// `co_await` takes any Wait (wait.h) or another Routine (which then runs to its end first).
// A coroutine's parameters are copied into its frame; references and lambda captures are not,
// so pass values or handles. The game code throws nothing: an exception escaping a routine ends
// the process.
//
// A co_await statement holds no lambda: GCC 12 destroys a lambda that is a temporary of the
// statement twice (its captured handles and shared pointers are released twice, which corrupts
// the heap). Make the routine or the wait first, then await it:
//
//   Routine load = TextureAssetUtils::LoadTextrue(name, [self](auto texture) { ... });
//   co_await std::move(load);
//
// scripts/check-routines finds such statements.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// Older C++ libraries (the browser build's) keep the coroutine types under std::experimental;
// the compiler finds them through these names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <memory>
#include <utility>

#include "platform/routines/wait.h"

namespace platform {

class Routine {
 public:
  struct promise_type {
    Wait pending;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    struct WaitAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(Wait wait) {
      pending = std::move(wait);
      return {};
    }
    WaitAwaiter await_transform(Routine nested);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }

  // Hands the coroutine over to a body the scheduler can step. The Routine is empty afterwards.
  std::shared_ptr<RoutineBody> TakeBody();

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace platform
