/*
 * Renders sound clips by cue name, keeps them for the life of the process and uploads them to
 * OpenAL buffers on demand. Lookups go through entry(), which returns the kept clip or renders and
 * stores it. renderAll() can do this ahead of time on a background thread, which shares only the
 * entries map with the callers and never reports names.
 */
#include "platform/audio/clip_library.h"

#include <AL/al.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace rr {
namespace {

struct Entry {
    Clip clip;
    ALuint buffer = 0;
};

struct Library {
    // Guards entries: the preparing thread adds clips while the game asks for them.
    std::mutex mutex;
    // Entries are added but never erased, so a Clip pointer from get() stays good.
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    std::set<std::string, std::less<>> reported;
    std::thread preparing;
};

Library& library() {
    // Never destroyed: components may ask for clips while statics are torn down at exit.
    static Library* lib = new Library;
    return *lib;
}

// Looks only at the list of names, so check() never renders a clip.
bool known(std::string_view name) {
    const auto& names = synth::cueNames();
    return std::find(names.begin(), names.end(), name) != names.end();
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

void renderAll() {
    for (const std::string& name : synth::cueNames())
        entry(name);
}

} // namespace

const Clip* ClipLibrary::get(std::string_view name) {
    if (name.empty()) return nullptr;
    if (Entry* e = entry(name)) return &e->clip;
    report(name);
    return nullptr;
}

bool ClipLibrary::check(std::string_view name) {
    if (known(name)) return true;
    report(name);
    return false;
}

unsigned ClipLibrary::buffer(const Clip& clip) {
    // Without a device nothing is rendered here either; 0 is OpenAL's "no buffer".
    if (!Audio::hasDevice()) return 0;
    Entry* e = entry(clip.name);
    if (!e) return 0;
    if (e->buffer == 0) {
        // Clears any older error, so the checks below see only these calls.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(b, AL_FORMAT_MONO16, e->clip.samples.data(),
                     static_cast<ALsizei>(e->clip.samples.size() * sizeof(int16_t)), e->clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        // Stored only after a successful upload, so a failed one is tried again on the next call.
        e->buffer = b;
    }
    return e->buffer;
}

void ClipLibrary::prepareAll() {
    // Joins the background thread first, so the two don't render the same clips twice.
    finishPreparing();
    renderAll();
}

void ClipLibrary::prepareInBackground() {
    Library& lib = library();
    // A thread that has finished stays joinable until joined, so a second call starts nothing
    // before finishPreparing().
    if (lib.preparing.joinable()) return;
    lib.preparing = std::thread(renderAll);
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
            alDeleteBuffers(1, &e->buffer);
            // The samples are kept, so a later buffer() call uploads them again.
            e->buffer = 0;
        }
}

} // namespace rr
