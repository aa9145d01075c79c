#pragma once
// A static, multicast notification: any number of handlers, each subscribed under a key (usually
// its component's id) so that exactly that subscription can be undone. Raising one with no
// subscriber does nothing; handlers run before raise returns.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace rr {

template <class... Args> class Notification {
  public:
    using Handler = std::function<void(Args...)>;
    constexpr Notification() = default;
    // A copy holds the same subscriptions (a run's statics are kept and put back so).
    Notification(const Notification& o)
        : handlers_(o.handlers_ ? std::make_unique<List>(*o.handlers_) : nullptr) {}
    Notification& operator=(const Notification& o) {
        if (this != &o) handlers_ = o.handlers_ ? std::make_unique<List>(*o.handlers_) : nullptr;
        return *this;
    }
    Notification(Notification&&) noexcept = default;
    Notification& operator=(Notification&&) noexcept = default;
    ~Notification() = default;
    void subscribe(ObjectId key, Handler h) {
        if (!handlers_) handlers_ = std::make_unique<List>();
        handlers_->emplace_back(key, std::move(h));
    }
    void unsubscribe(ObjectId key) {
        if (handlers_) std::erase_if(*handlers_, [&](const auto& p) { return p.first == key; });
    }
    bool hasSubscribers() const { return handlers_ && !handlers_->empty(); }
    void raise(Args... args) const {
        if (!handlers_) return;
        // A handler may unsubscribe itself; walk a copy.
        auto copy = *handlers_;
        for (const auto& [key, h] : copy)
            h(args...);
    }

  private:
    using List = std::vector<std::pair<ObjectId, Handler>>;
    // Made by the first subscription, so that a notification can be constant-initialised (constinit)
    // also with a C++ library whose vector cannot be made at compile time (the browser build's).
    std::unique_ptr<List> handlers_;
};

} // namespace rr
