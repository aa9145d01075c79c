#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_internal.h"

namespace rr {

void AudioListener::describe(Describe<AudioListener>&) {}
RR_REGISTER_COMPONENT(AudioListener)

AudioListener::~AudioListener() {
    auto& all = audio_internal::listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    audio_internal::applyListener();
}

// Registered on waking rather than on creation: a template's listener never wakes, and must not
// count as a listener that is switched off.
void AudioListener::awake() {
    auto& all = audio_internal::listeners();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void AudioListener::onEnable() {
    audio_internal::applyListener();
}

void AudioListener::onDisable() {
    audio_internal::applyListener();
}

} // namespace rr
