#pragma once
// A scene singleton: the static field through which components reach the one instance of a class
// in the current scene. It is a handle, so it reads empty once that instance is gone; a call through
// an empty singleton is a scene-data bug: need() logs it once (until the singleton is set again) and
// the caller skips its work. A member reached straight through an empty one is the code's own
// mistake, asserted where it happens.
#include <string>
#include <string_view>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rr {

template <class T> class Singleton {
  public:
    constexpr explicit Singleton(const char* label) : label_(label) {}
    void set(T* instance) {
        ref_ = instance;
        warned_ = false;
    }
    T* get() const { return ref_.get(); }
    T* operator->() const {
        T* t = ref_.get();
        RR_ASSERT(t, std::string(label_) + " is not set in this scene: test it, or reach it with need()");
        return t;
    }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    // The instance, or nullptr after one log line that names what could not be done without it.
    T* need(std::string_view who) const {
        T* t = ref_.get();
        if (!t && !warned_) {
            warned_ = true;
            logLine(std::string(label_) + " is not set in this scene: " + std::string(who) + " skipped");
        }
        return t;
    }
    const char* label() const { return label_; }

  private:
    Ref<T> ref_;
    mutable bool warned_ = false;
    const char* label_;
};

} // namespace rr
