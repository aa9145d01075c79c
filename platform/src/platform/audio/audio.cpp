#include "platform/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {
namespace {

struct State {
    std::unique_ptr<AudioDevice> device;
    std::vector<unsigned> idleVoices;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    float listenerGain = -1; // what the device was last told
    bool silenced = false;
    bool mutedApplied = false; // the mute switch the voices' gains were last set for
    float groupGains[kAudioGroups] = {1, 1, 1};
    // When each one-shot clip last started a heard voice.
    std::map<std::string, std::chrono::steady_clock::time_point> shotStarts;
    bool allMuted = false;
};

State& state() {
    return Engine::current().part<State>();
}

} // namespace

namespace audio_internal {

AudioDevice* device() {
    return state().device.get();
}

void addSource(AudioSource* src) {
    state().sources.push_back(src);
}

void removeSource(AudioSource* src) {
    auto& all = state().sources;
    all.erase(std::remove(all.begin(), all.end(), src), all.end());
}

bool admitShot(const std::string& clip) {
    // Longer than a frame, so a volley pressed over two frames still sounds once; shorter than a
    // gun's repeat, so a burst is heard shot by shot.
    constexpr auto kStackWindow = std::chrono::milliseconds(40);
    const auto now = std::chrono::steady_clock::now();
    auto [it, fresh] = state().shotStarts.try_emplace(clip, now);
    if (fresh) return true;
    if (now - it->second < kStackWindow) return false;
    it->second = now;
    return true;
}

std::vector<AudioListener*>& listeners() {
    return state().listeners;
}

// The mute switch is applied voice by voice rather than by the device's gain, so that music can
// play on under it; a full-screen ad silences everything, music too, through the device's gain.
void applyListener() {
    State& s = state();
    if (!s.device) return;
    float gain = s.silenced ? 0.0f : 1.0f;
    if (gain != s.listenerGain) {
        s.device->setMasterGain(gain);
        s.listenerGain = gain;
    }
    bool muted = Audio::muted();
    if (muted == s.mutedApplied) return;
    s.mutedApplied = muted;
    for (AudioSource* src : s.sources)
        src->applyAll();
}

unsigned acquireVoice() {
    State& s = state();
    if (!s.device) return 0;
    if (!s.idleVoices.empty()) {
        unsigned v = s.idleVoices.back();
        s.idleVoices.pop_back();
        return v;
    }
    return s.device->newVoice();
}

void releaseVoice(unsigned voice) {
    State& s = state();
    if (!voice || !s.device) return;
    s.device->stop(voice);
    s.idleVoices.push_back(voice);
}

} // namespace audio_internal

void Audio::init(std::unique_ptr<AudioDevice> device) {
    if (hasDevice()) shutdown();
    if (!device) return;
    State& s = state();
    s.device = std::move(device);
    s.mutedApplied = false;
    s.listenerGain = -1;
    ClipLibrary::prepareInBackground();
}

Status Audio::init(Result<std::unique_ptr<AudioDevice>> opened) {
    if (!opened) {
        if (hasDevice()) shutdown();
        logLine("No sound device: playing silently (" + opened.error() + ")");
        return fail(opened.error());
    }
    init(std::move(*opened));
    return {};
}

void Audio::shutdown() {
    ClipLibrary::finishPreparing();
    State& s = state();
    for (AudioSource* src : s.sources)
        src->stop();
    if (!s.device) return;
    for (unsigned v : s.idleVoices)
        s.device->deleteVoice(v);
    s.idleVoices.clear();
    ClipLibrary::releaseBuffers();
    s.device.reset();
}

void Audio::update() {
    update(Time::unscaledDeltaTime());
}

void Audio::update(float unscaledDt) {
    float dt = unscaledDt > 0 ? unscaledDt : 0.0f;
    audio_internal::applyListener();
    // A refresh never adds or removes sources, so the list can be walked as it is.
    for (AudioSource* src : state().sources)
        src->refresh(dt);
}

bool Audio::hasDevice() {
    return state().device != nullptr;
}

void Audio::setSilenced(bool silenced) {
    state().silenced = silenced;
}

bool Audio::silenced() {
    return state().silenced;
}

void Audio::setGroupGain(AudioGroup group, float gain) {
    auto i = static_cast<size_t>(group);
    if (i >= kAudioGroups) return;
    // Written so that NaN falls to silence.
    float g = gain > 0 ? std::min(gain, 1.0f) : 0.0f;
    if (state().groupGains[i] == g) return;
    state().groupGains[i] = g;
    // Applied on the spot, so a slider is heard as it moves, in a pause too.
    if (state().device)
        for (AudioSource* src : state().sources)
            src->applyAll();
}

float Audio::groupGain(AudioGroup group) {
    auto i = static_cast<size_t>(group);
    return i < kAudioGroups ? state().groupGains[i] : 0.0f;
}

void Audio::setAllMuted(bool muted) {
    if (state().allMuted == muted) return;
    state().allMuted = muted;
    if (state().device)
        for (AudioSource* src : state().sources)
            src->applyAll();
}

bool Audio::allMuted() {
    return state().allMuted;
}

bool Audio::muted() {
    const auto& all = state().listeners;
    if (all.empty()) return false;
    return std::none_of(all.begin(), all.end(),
                        [](const AudioListener* l) { return l->isActiveAndEnabled(); });
}

} // namespace rr
