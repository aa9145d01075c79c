#pragma once
// The engine: everything the platform keeps for a run (time, the pose clock, input, the scene
// manager, sound, the physics world, UI state, ads, frame pacing, the random source, ...). The app
// owns one for each run; a test owns one for each test. The static calls the game's components
// make (Time::deltaTime(), Input::getKey, SceneManager::loadScene, ...) reach the current engine.
//
// Each subsystem keeps its state as a part of the engine, made on first use. A fresh engine
// starts every subsystem fresh; that is the one way to reset them all. What belongs to one scene
// rather than to the run (the renderer's lists of the scene's live components) is a part of that
// scene instead (Scene::part), and goes with it.
//
// The game's components keep some of a run's state in static fields of their own (the level and the
// car chosen, the scene singletons, the notifications). Each registers them with the type registry,
// and a new engine puts every one back to its starting value; when the engine goes, they get back
// the values they had before it, so the engine it nested in carries on with its own.
//
// What the program is rather than what a run does stays the process's: the component types it
// registers, the game's actions, the object table (handles outlive a run and must read empty in the
// next), the rendered sound clips and the network worker (each with a thread of its own), the log's
// sink, and the version counters that caches compare (a counter that started again could match a
// stale cache).
//
// One thread: the engine is current for the main loop's thread; workers never ask for it.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/parts.h"

namespace rr {

class Engine {
  public:
    // Becomes the current engine until it is gone; the one current before it is current again
    // afterwards. Engines nest as scopes do.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run: the newest one alive, else the process's own (made on first use and
    // never destroyed, so that code running before any engine, or at exit, still has one).
    static Engine& current() { return current_ ? *current_ : processEngine(); }

    // The subsystem's state of type T in this engine, default-made on first use. T is the
    // subsystem's own (usually file-local) state type.
    template <class T> T& part() {
        const size_t slot = slotOf<T>();
        if (slot < values_.size())
            if (void* v = values_[slot]) return *static_cast<T*>(v);
        return make<T>(slot);
    }

  private:
    using Part = parts::Part;
    template <class T> using Holder = parts::Holder<T>;
    template <class T> static size_t slotOf() { return parts::slotOf<Engine, T>(); }
    // Out of line: the look-up above stays small where it is inlined, in every forwarder.
    template <class T> [[gnu::noinline]] T& make(size_t slot) {
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        adopt(slot, std::move(holder), &value);
        return value;
    }
    struct ProcessOwn {};
    // The process's own engine: the fallback before any run, which leaves the statics as they are.
    explicit Engine(ProcessOwn);
    static Engine& processEngine();
    void adopt(size_t slot, std::unique_ptr<Part> part, void* value);

    std::vector<void*> values_;                // by slot: each part's state, for the quick look-up
    std::vector<std::unique_ptr<Part>> parts_; // by slot
    std::vector<size_t> made_;                 // slots in the order their parts were made
    Engine* previous_ = nullptr;
    std::function<void()> restoreStatics_; // the game's statics as they were before this engine
    static Engine* current_;
};

} // namespace rr
