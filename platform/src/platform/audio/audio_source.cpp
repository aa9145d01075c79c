/*
 * Plays a component's clips on two kinds of voice: its own, which play() restarts, and a capped
 * list of one-shots that may overlap. startVoice fills in a voice and, where a device is open,
 * tries to get it a device voice; a voice without one keeps its own time in position. refresh
 * passes the current settings to the voices, moves them on and drops those that have ended, so
 * isPlaying notices a finished clip only after the next refresh. Voices are given up through
 * silence, which hands the device voice back.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_internal.h"

namespace rr {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;

// Written so that NaN falls to the quiet, slow end.
float gainOf(float volume, float scale) {
    float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    // Only volume is capped at 1: gainOf(1.5, 0.5) gives 0.5, but gainOf(1.0, 2.0) gives 2.0.
    float s = scale > 0 ? scale : 0.0f;
    return v * s;
}
float pitchOf(float pitch) {
    // A pitch of 0 or below becomes 0.01, so an unheard one-shot still moves towards its end.
    return pitch > kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
}

} // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip);
    d.field("volume", &AudioSource::volume);
    d.field("pitch", &AudioSource::pitch);
    d.field("loop", &AudioSource::loop);
    d.field("playOnAwake", &AudioSource::playOnAwake);
    d.field("heardWhileMuted", &AudioSource::heardWhileMuted);
    d.enumField("group", &AudioSource::group, {"effects", "music", "engine"});
}
RR_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() {
    audio_internal::addSource(this);
}

// Copies the settings but no running voices: two sources holding one device voice would both
// release it. The copy registers itself because its destructor will unregister it.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), volume(other.volume), pitch(other.pitch),
      loop(other.loop), playOnAwake(other.playOnAwake), heardWhileMuted(other.heardWhileMuted),
      group(other.group) {
    audio_internal::addSource(this);
}

AudioSource::~AudioSource() {
    stop();
    audio_internal::removeSource(this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::play() {
    if (clip.empty()) return;
    // Noted before the enabled check and the lookup, so the name is kept even when nothing starts.
    played_->push_back(clip.name);
    // Must come before startVoice, which overwrites the voice and would lose the device voice it
    // holds.
    silence(own_.value);
    ownPlaying_.value = isActiveAndEnabled() && startVoice(own_.value, clip, 1.0f, loop);
}

void AudioSource::stop() {
    silence(own_.value);
    ownPlaying_.value = false;
    for (Voice& v : oneShots_.value)
        silence(v);
    oneShots_->clear();
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (c.empty()) return;
    played_->push_back(c.name);
    if (!isActiveAndEnabled()) return;
    // Started in a local first, so a clip that fails to start pushes no running shot out.
    Voice v;
    if (!startVoice(v, c, volumeScale, false)) return;
    auto& shots = oneShots_.value;
    if (shots.size() >= kMaxOneShots) {
        // New shots go to the back, so the front one is the oldest.
        silence(shots.front());
        shots.erase(shots.begin());
    }
    shots.push_back(v);
}

bool AudioSource::isPlaying() const {
    return ownPlaying_.value || !oneShots_->empty();
}

bool AudioSource::startVoice(Voice& v, const AudioClip& c, float volumeScale, bool loops) {
    if (!Audio::hasDevice()) {
        // Unheard, a voice only counts its clip's length, and from its second frame on: the worker
        // renders the clip meanwhile, so neither the scene's start nor a shot's frame waits for it.
        if (c.name.empty() || !ClipLibrary::check(c.name)) return false;
        v = Voice{};
        v.name = c.name;
        v.volumeScale = volumeScale;
        v.loops = loops;
        ClipLibrary::prepareInBackground(c.name);
        return true;
    }
    const Clip* data = ClipLibrary::get(c.name);
    if (!data || data->samples.empty()) return false;
    v = Voice{};
    v.name = c.name;
    // The pointer may be kept: the library never removes an entry.
    v.clip = data;
    v.volumeScale = volumeScale;
    v.loops = loops;
    // Without a buffer or a free voice of the device's it still runs its course, unheard.
    if (!loops && !audio_internal::admitShot(c.name)) return true;
    if (unsigned buffer = ClipLibrary::buffer(*data)) {
        v.device = audio_internal::acquireVoice();
        if (v.device) {
            // Set before playing, so the sound doesn't begin with settings left from the voice's
            // last use.
            apply(v);
            audio_internal::device()->play(v.device, buffer);
        }
    }
    return true;
}

float AudioSource::heardGain() const {
    // heardWhileMuted gets past muted() but not past allMuted(). Muting only zeroes the gain; the
    // voices run on.
    if (Audio::allMuted() || (Audio::muted() && !heardWhileMuted)) return 0.0f;
    return gainOf(volume, 1.0f) * Audio::groupGain(group);
}

void AudioSource::apply(const Voice& v) const {
    if (!v.device) return;
    // With volume 0.5, group gain 0.8 and a shot's scale of 0.5, the gain is 0.4 * 0.5 = 0.2.
    audio_internal::device()->set(v.device, heardGain() * gainOf(1.0f, v.volumeScale), pitchOf(pitch),
                                  v.loops);
}

bool AudioSource::advance(Voice& v, float dt) const {
    if (v.device) return audio_internal::device()->playing(v.device);
    if (v.fresh) {
        v.fresh = false;
        return true;
    }
    if (!v.clip) v.clip = ClipLibrary::get(v.name); // rendered here if the worker is not done
    if (!v.clip || v.clip->samples.empty()) return false;
    // Position counts seconds of the clip: a dt of 0.02 at pitch 2 adds 0.04. In a one-second
    // loop, 0.98 then becomes 1.02 and wraps to 0.02.
    v.position += static_cast<double>(dt) * pitchOf(pitch);
    double length = v.clip->seconds();
    if (v.loops) {
        v.position = std::fmod(v.position, length);
        return true;
    }
    return v.position < length;
}

void AudioSource::silence(Voice& v) {
    audio_internal::releaseVoice(v.device);
    // Clearing the voice forgets the released handle, so silencing it again can't release it
    // twice.
    v = Voice{};
}

void AudioSource::applyAll() const {
    if (ownPlaying_.value) apply(own_.value);
    for (const Voice& v : oneShots_.value)
        apply(v);
}

void AudioSource::refresh(float dt) {
    if (ownPlaying_.value) {
        // Taken anew at each refresh, so changing loop affects a clip already playing; one-shots
        // keep loops false.
        own_->loops = loop;
        apply(own_.value);
        if (!advance(own_.value, dt)) {
            silence(own_.value);
            ownPlaying_.value = false;
        }
    }
    auto& shots = oneShots_.value;
    for (auto it = shots.begin(); it != shots.end();) {
        apply(*it);
        if (advance(*it, dt)) {
            ++it;
        } else {
            silence(*it);
            it = shots.erase(it);
        }
    }
}

} // namespace rr
