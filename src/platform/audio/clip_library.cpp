#include "platform/audio/clip_library.h"

#include <AL/al.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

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
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    std::set<std::string, std::less<>> reported;
};

Library& library() {
    // Never destroyed: components may ask for clips while statics are torn down at exit.
    static Library* lib = new Library;
    return *lib;
}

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

Entry* entry(std::string_view name) {
    Library& lib = library();
    if (auto it = lib.entries.find(name); it != lib.entries.end()) return it->second.get();
    auto samples = synth::render(name);
    if (!samples) return nullptr;
    auto e = std::make_unique<Entry>();
    e->clip.name = std::string(name);
    e->clip.samples = std::move(*samples);
    e->clip.sampleRate = synth::kSampleRate;
    e->clip.loop = synth::isLoop(name);
    Entry* raw = e.get();
    lib.entries.emplace(std::string(name), std::move(e));
    return raw;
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
    if (!Audio::hasDevice()) return 0;
    Entry* e = entry(clip.name);
    if (!e) return 0;
    if (e->buffer == 0) {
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
        e->buffer = b;
    }
    return e->buffer;
}

void ClipLibrary::releaseBuffers() {
    for (auto& [name, e] : library().entries)
        if (e->buffer) {
            alDeleteBuffers(1, &e->buffer);
            e->buffer = 0;
        }
}

} // namespace rr
