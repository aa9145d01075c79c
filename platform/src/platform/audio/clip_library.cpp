#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace rr {
namespace {

struct Entry {
    Clip clip;
    unsigned buffer = 0; // the device's, 0 before the upload
};

struct Library {
    // Guards entries: the preparing thread adds clips while the game asks for them.
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    std::set<std::string, std::less<>> reported;
    // What the worker is still to render, in order, and whether it is running through the list.
    std::deque<std::string> queue;
    bool working = false;
    std::thread preparing;
};

Library& library() {
    // Never destroyed: components may ask for clips while statics are torn down at exit. The
    // process's, not an engine's: rendered clips are the program's sounds whichever run plays
    // them, and the preparing thread fills it while the game runs on.
    static Library* lib = new Library;
    return *lib;
}

void report(std::string_view name) {
    Library& lib = library();
    if (lib.reported.count(name)) return;
    lib.reported.emplace(name);
    logLine("Unknown sound clip \"" + std::string(name) + "\"");
}

Entry* find(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.entries.find(name);
    return it != lib.entries.end() ? it->second.get() : nullptr;
}

// Renders outside the lock (a clip takes tens of milliseconds); should both threads render the same
// clip, the first one kept wins and the pointers handed out stay valid.
Entry* entry(std::string_view name) {
    if (Entry* e = find(name)) return e;
    auto samples = synth::render(name);
    if (!samples) return nullptr;
    auto e = std::make_unique<Entry>();
    e->clip.name = std::string(name);
    e->clip.samples = std::move(*samples);
    e->clip.sampleRate = synth::kSampleRate;
    e->clip.loop = synth::isLoop(name);
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    return lib.entries.emplace(std::string(name), std::move(e)).first->second.get();
}

// The worker: renders what is queued until nothing is left, then ends.
void work() {
    Library& lib = library();
    for (;;) {
        std::string name;
        {
            std::lock_guard lock(lib.mutex);
            if (lib.queue.empty()) {
                lib.working = false;
                return;
            }
            name = std::move(lib.queue.front());
            lib.queue.pop_front();
        }
        entry(name);
    }
}

// At exit the worker may still be rendering, and the synthesiser's tables go with the statics: what
// is still queued is dropped and the clip under way finished first.
void stopAtExit() {
    Library& lib = library();
    {
        std::lock_guard lock(lib.mutex);
        lib.queue.clear();
    }
    if (lib.preparing.joinable()) lib.preparing.join();
}

void enqueue(const std::vector<std::string>& names) {
    // Registered after the synthesiser's tables are made (naming a clip makes them), so it runs
    // before they are torn down.
    static const bool stopsAtExit = std::atexit(stopAtExit) == 0;
    (void)stopsAtExit;
    Library& lib = library();
    std::unique_lock lock(lib.mutex);
    lib.queue.insert(lib.queue.end(), names.begin(), names.end());
    if (lib.working) return;
    lib.working = true;
    lock.unlock();
    // The last worker has run out of work and ended (or is about to): its thread is joined first.
    if (lib.preparing.joinable()) lib.preparing.join();
    try {
        lib.preparing = std::thread(work);
    } catch (const std::system_error&) {
        // No thread to be had: what was queued is rendered where it is first asked for.
        lock.lock();
        lib.queue.clear();
        lib.working = false;
    }
}

} // namespace

const Clip* ClipLibrary::get(std::string_view name) {
    if (name.empty()) return nullptr;
    if (Entry* e = entry(name)) return &e->clip;
    report(name);
    return nullptr;
}

bool ClipLibrary::check(std::string_view name) {
    if (synth::knows(name)) return true;
    report(name);
    return false;
}

unsigned ClipLibrary::buffer(const Clip& clip) {
    if (!Audio::hasDevice()) return 0;
    Entry* e = entry(clip.name);
    if (!e) return 0;
    if (e->buffer == 0) e->buffer = audio_internal::device()->upload(e->clip);
    return e->buffer;
}

bool ClipLibrary::ready(std::string_view name) {
    return find(name) != nullptr;
}

void ClipLibrary::prepareAll() {
    finishPreparing();
    for (const std::string& name : synth::cueNames())
        entry(name);
}

void ClipLibrary::prepareInBackground() {
    enqueue(synth::cueNames());
}

void ClipLibrary::prepareInBackground(std::string_view name) {
    if (ready(name) || !check(name)) return;
    enqueue({std::string(name)});
}

void ClipLibrary::finishPreparing() {
    Library& lib = library();
    if (lib.preparing.joinable()) lib.preparing.join();
}

void ClipLibrary::releaseBuffers() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    for (auto& [name, e] : lib.entries)
        if (e->buffer) {
            if (AudioDevice* device = audio_internal::device()) device->release(e->buffer);
            e->buffer = 0;
        }
}

} // namespace rr
