#include "platform/core/engine.h"

#include "platform/core/type_info.h"

namespace rr {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_), restoreStatics_(TypeRegistry::instance().resetStatics()) {
    current_ = this;
}

Engine::Engine(ProcessOwn) {}

Engine::~Engine() {
    // Parts go newest first, as statics would; one that reaches for another while it goes finds
    // this engine still current, and a part made then goes too.
    while (!made_.empty()) {
        const size_t slot = made_.back();
        made_.pop_back();
        values_[slot] = nullptr;
        std::unique_ptr<Part> gone = std::move(parts_[slot]);
        gone.reset();
    }
    if (current_ == this) current_ = previous_;
    // After the parts: a component that goes with them still unsubscribes from this run's
    // notifications, not from the ones brought back.
    if (restoreStatics_) restoreStatics_();
}

Engine& Engine::processEngine() {
    // Never destroyed: components may still reach their subsystems while statics are torn down.
    // Not a scope: the process's engine is only the fallback, never current_.
    static Engine* e = new Engine(ProcessOwn{});
    return *e;
}

void Engine::adopt(size_t slot, std::unique_ptr<Part> part, void* value) {
    if (slot >= parts_.size()) {
        parts_.resize(slot + 1);
        values_.resize(slot + 1);
    }
    parts_[slot] = std::move(part);
    values_[slot] = value;
    made_.push_back(slot);
}

} // namespace rr
