/*
 * Runs coroutines that pause for seconds, a frame or a condition. Each awaiter writes what it
 * waits for into the promise, ready tests that against the clock, and resume clears it and
 * continues the body. A TimedSequence is the one owner of its coroutine frame, so a move empties
 * the source and destruction frees the frame even when it is suspended halfway.
 */
#include "platform/core/sequence.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {

void TimedSequence::promise_type::unhandled_exception() {
    // The game's own flow has no exceptions; one escaping a sequence is a bug. Say so and end it.
    try {
        throw;
    } catch (const std::exception& e) {
        logLine(std::string("TimedSequence ended by an exception: ") + e.what());
    } catch (...) {
        logLine("TimedSequence ended by an exception");
    }
}

TimedSequence& TimedSequence::operator=(TimedSequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

TimedSequence::~TimedSequence() {
    if (h_) h_.destroy();
}

bool TimedSequence::ready() const {
    if (done()) return false;
    const auto& p = h_.promise();
    switch (p.wait) {
    case promise_type::Wait::None:
        return true;
    case promise_type::Wait::Seconds:
        return Time::reached(p.until);
    case promise_type::Wait::Frame:
        // Strictly later: a sequence suspended in frame 10 is not ready before frame 11, however
        // often it is asked.
        return Time::frameCount() > p.frame;
    case promise_type::Wait::Until:
        return p.ready && p.ready();
    }
    return false;
}

void TimedSequence::resume() {
    if (done()) return;
    // Reset before the body continues, since the next awaiter it reaches fills in the new wait.
    h_.promise().wait = promise_type::Wait::None;
    h_.resume();
}

void WaitSeconds::await_suspend(TimedSequence::Handle h) const {
    auto& p = h.promise();
    p.wait = TimedSequence::promise_type::Wait::Seconds;
    p.until = Time::time() + seconds;
    p.frame = Time::frameCount();
}

void NextFrame::await_suspend(TimedSequence::Handle h) const {
    auto& p = h.promise();
    p.wait = TimedSequence::promise_type::Wait::Frame;
    p.frame = Time::frameCount();
}

void WaitUntil::await_suspend(TimedSequence::Handle h) const {
    auto& p = h.promise();
    p.wait = TimedSequence::promise_type::Wait::Until;
    p.ready = condition;
}

} // namespace rr
