#include "platform/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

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
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> idleVoices;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    float listenerGain = -1; // what AL was last told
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

// The sound libraries underneath OpenAL (ALSA above all) write their own complaints to standard
// error when there is no sound card; the game says it once, in its own words. Someone chasing a
// sound problem sets ALSOFT_LOGLEVEL and sees everything.
class QuietStandardError {
  public:
    QuietStandardError() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY);
        if (null < 0) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

bool openDevice(std::string& error) {
    State& s = state();
    QuietStandardError quiet;
    s.device = alcOpenDevice(nullptr);
    if (!s.device) {
        error = "no sound output could be opened";
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        error = "the sound device would not start";
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    s.mutedApplied = false;
    s.listenerGain = -1;
    return true;
}

} // namespace

namespace audio_internal {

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

// The mute switch is applied voice by voice rather than by AL's listener gain, so that music can
// play on under it; a full-screen ad silences everything, music too, through the listener's gain.
void applyListener() {
    State& s = state();
    if (!s.context) return;
    float gain = s.silenced ? 0.0f : 1.0f;
    if (gain != s.listenerGain) {
        alListenerf(AL_GAIN, gain);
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
    if (!s.context) return 0;
    if (!s.idleVoices.empty()) {
        ALuint v = s.idleVoices.back();
        s.idleVoices.pop_back();
        return v;
    }
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The game's sounds are not placed in the world: every voice sits on the listener.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v, AL_POSITION, 0, 0, 0);
    alSourcef(v, AL_ROLLOFF_FACTOR, 0);
    return v;
}

void releaseVoice(unsigned voice) {
    if (!voice || !state().context) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    state().idleVoices.push_back(voice);
}

} // namespace audio_internal

bool Audio::init(bool withDevice, std::string& error) {
    if (hasDevice()) shutdown();
    if (!withDevice) return true;
    if (openDevice(error)) {
        ClipLibrary::prepareInBackground();
        return true;
    }
    logLine("No sound device: playing silently (" + error + ")");
    return false;
}

void Audio::shutdown() {
    ClipLibrary::finishPreparing();
    State& s = state();
    for (AudioSource* src : s.sources)
        src->stop();
    if (!s.context) return;
    if (!s.idleVoices.empty())
        alDeleteSources(static_cast<ALsizei>(s.idleVoices.size()), s.idleVoices.data());
    s.idleVoices.clear();
    ClipLibrary::releaseBuffers();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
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
    return state().context != nullptr;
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
    if (state().context)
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
    if (state().context)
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
