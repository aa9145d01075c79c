#pragma once
// TimedSequence: a routine of a component written as a C++20 coroutine. It runs at once up to its
// first wait, and is resumed by the main loop (after the frame step) when its wait is over:
//
//     TimedSequence ShowHouseAd() {
//         co_await WaitSeconds{1.0f};   // game time: stands still at time scale 0
//         ...
//     }
//     startSequence(ShowHouseAd());
//
// The component owns it; it ends when it returns or when its component goes.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace rr {

class TimedSequence {
  public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        double until = 0;  // game time at which a Seconds wait is over
        int64_t frame = 0; // frame in which a Frame wait began
        std::function<bool()> ready;

        TimedSequence get_return_object() {
            return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedSequence() = default;
    explicit TimedSequence(Handle h) : h_(h) {}
    TimedSequence(TimedSequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    TimedSequence& operator=(TimedSequence&& o) noexcept;
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence();

    bool done() const { return !h_ || h_.done(); }
    // True when its wait is over (checked once per frame by the main loop).
    bool ready() const;
    void resume();

  private:
    Handle h_{};
};

// Waits this many seconds of game time, and at least until the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the condition holds (checked once per frame); a download's completion, for one.
// Name it before awaiting it (`WaitUntil arrived{...}; co_await arrived;`): GCC 12 destroys a
// temporary awaiter that holds a std::function twice.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace rr
