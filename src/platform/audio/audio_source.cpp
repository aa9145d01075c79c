/*
 * Records the clips a sound source is asked to play and whether it is looping, making no sound
 * here.
 */
#include "platform/audio/audio_source.h"

namespace rr {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip);
    d.field("volume", &AudioSource::volume);
    d.field("pitch", &AudioSource::pitch);
    d.field("loop", &AudioSource::loop);
    d.field("playOnAwake", &AudioSource::playOnAwake);
}
RR_REGISTER_COMPONENT(AudioSource)

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    // Only a looping clip leaves the source playing: without loop, isPlaying() stays false
    // although the clip is added to played_.
    playing_ = loop && !clip.empty();
    if (!clip.empty()) played_.value.push_back(clip.name);
}

void AudioSource::stop() {
    playing_ = false;
}

void AudioSource::playOneShot(const AudioClip& c, float) {
    if (!c.empty()) played_.value.push_back(c.name);
}

bool AudioSource::isPlaying() const {
    return playing_ && isActiveAndEnabled();
}

} // namespace rr
