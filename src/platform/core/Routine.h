/*
 * Lets a function spread its work over several frames. Each `co_await` on a wait value records the
 * kind of wait in the promise and suspends; the scheduler reads that record to decide when to
 * resume. The body does not run until the first resume, and `Routine` owns the coroutine frame
 * until `Release` hands it over.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a routine waits for: `co_await NextFrame{}`, `co_await Seconds{1.0f}`, `co_await EndOfFrame{}`.
struct NextFrame {};
struct Seconds {
    float seconds;
};
struct EndOfFrame {};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };

// A routine that waits and continues later, owned by a component (see Component::StartCoroutine).
class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so `done()` and `exception` can still be
        // read after the last resume. The handle's owner must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Stored, so the resume returns normally and the scheduler reports the failure.
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(Seconds s) {
            wait = WaitKind::Seconds;
            seconds = s.seconds;
            return {};
        }
        std::suspend_always await_transform(EndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The caller takes on destroying the frame.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

}  // namespace engine
