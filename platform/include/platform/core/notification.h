#pragma once
// A static, multicast notification: any number of handlers, each subscribed under a key (usually
// its component's id) so that exactly that subscription can be undone. Raising one with no
// subscriber does nothing; handlers run before raise returns.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace rr {

template <class... Args> class Notification {
  public:
    using Handler = std::function<void(Args...)>;
    void subscribe(ObjectId key, Handler h) { handlers_.emplace_back(key, std::move(h)); }
    void unsubscribe(ObjectId key) {
        std::erase_if(handlers_, [&](const auto& p) { return p.first == key; });
    }
    bool hasSubscribers() const { return !handlers_.empty(); }
    void raise(Args... args) const {
        // A handler may unsubscribe itself; walk a copy.
        auto copy = handlers_;
        for (const auto& [key, h] : copy)
            h(args...);
    }

  private:
    std::vector<std::pair<ObjectId, Handler>> handlers_;
};

} // namespace rr
