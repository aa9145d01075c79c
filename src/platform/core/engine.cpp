#include "platform/core/engine.h"

namespace rr {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_) {
    current_ = this;
}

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
}

Engine& Engine::processEngine() {
    // Never destroyed: components may still reach their subsystems while statics are torn down.
    static Engine* e = [] {
        Engine* made = new Engine;
        current_ = made->previous_; // not a scope: the process's engine is only the fallback
        made->previous_ = nullptr;
        return made;
    }();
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
