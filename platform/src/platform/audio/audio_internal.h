#pragma once
// What the sound system's parts share among themselves; nothing outside platform/audio uses it.
#include <string>
#include <vector>

namespace rr {

class AudioDevice;
class AudioSource;
class AudioListener;

namespace audio_internal {

// The device sounds go to; null while the game plays silently.
AudioDevice* device();
// Every AudioSource alive, for the frame's refresh.
void addSource(AudioSource* s);
void removeSource(AudioSource* s);
// Every AudioListener that has awoken and not yet gone.
std::vector<AudioListener*>& listeners();
// Sets the device's gain from the listeners' switches at once (when there is a device).
void applyListener();

// Whether a one-shot of `clip` starting now is to be heard. The same clip started again within a
// few milliseconds of its last start (four guns fired in one frame) would only add up in phase and
// clip the output: the voice already sounding carries it, and the new one runs its course unheard.
bool admitShot(const std::string& clip);

// A device's voice ready to play, not placed in space; 0 without a device or when it has none left.
unsigned acquireVoice();
// Stops it and keeps it for the next sound.
void releaseVoice(unsigned voice);

} // namespace audio_internal
} // namespace rr
