#pragma once
// The sound output under the mixer: where the sources' voices become sound. The desktop's is
// OpenAL (openal_device.h); a platform with another output brings its own, and a run without one
// goes on in silence (audio.h). The sources and the clip library speak only to this.
#include <memory>

namespace rr {

struct Clip;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Holds the clip's samples for voices to play; returns its buffer, 0 when the device cannot
    // hold it (the voice then runs its course unheard).
    virtual unsigned upload(const Clip& clip) = 0;
    virtual void release(unsigned buffer) = 0;

    // A voice at the listener (the game's sounds are not placed in the world); 0 when the device
    // has none left. Voices are kept by the mixer for reuse and deleted only as the device closes.
    virtual unsigned newVoice() = 0;
    virtual void deleteVoice(unsigned voice) = 0;
    // Plays `buffer` on the voice from its start, with the settings set last.
    virtual void play(unsigned voice, unsigned buffer) = 0;
    // Silences the voice and lets go of its buffer.
    virtual void stop(unsigned voice) = 0;
    // The voice's gain (0..1), pitch (which is also its speed) and whether it loops; heard at once,
    // also while it plays.
    virtual void set(unsigned voice, float gain, float pitch, bool loops) = 0;
    // Still sounding: false once a clip that does not loop has played out, or after stop().
    virtual bool playing(unsigned voice) = 0;

    // The gain over every voice (a full-screen ad silences everything through it).
    virtual void setMasterGain(float gain) = 0;
};

} // namespace rr
