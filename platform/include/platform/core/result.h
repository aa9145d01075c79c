#pragma once
// What an operation on outside data or on the system gives back: its value, or the message that
// says why there is none. Bad data and failed input or output are ordinary outcomes, so they travel
// as values; a programmer's mistake is an RR_ASSERT instead (core/check.h).
#include <optional>
#include <string>
#include <utility>

#include "platform/core/check.h"

namespace rr {

// The reason an operation failed, in words for a log line or the player's notice.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) {
    return Failure{std::move(message)};
}

template <class T = void> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {
        // A failure always says why; an empty message would read as success in a log.
        if (error_.empty()) error_ = "failed";
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & {
        RR_ASSERT(ok(), "a failed result read as a value: " + error_);
        return *value_;
    }
    const T& value() const& {
        RR_ASSERT(ok(), "a failed result read as a value: " + error_);
        return *value_;
    }
    T&& value() && {
        RR_ASSERT(ok(), "a failed result read as a value: " + error_);
        return std::move(*value_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

    // Empty when the operation succeeded.
    const std::string& error() const { return error_; }

  private:
    std::optional<T> value_;
    std::string error_;
};

// An operation that gives nothing back but may fail.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.message)) {
        // A failure always says why; an empty message would read as success in a log.
        if (error_.empty()) error_ = "failed";
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    bool failed_ = false;
    std::string error_;
};

using Status = Result<void>;

} // namespace rr
