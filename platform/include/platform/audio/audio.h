#pragma once
// The sound system: the device (audio_device.h: OpenAL Soft on the desktop), the voices the sources
// play on, and the once-a-frame refresh. Without a device (headless runs, tests, a machine with no sound)
// everything goes on in silence with the same state: sources play, finish and report it on the same frames.
#include <memory>
#include <string>

#include "platform/core/result.h"

namespace rr {

// The output a backend opens (audio/audio_device.h, the engine's own).
class AudioDevice;

// What a sound is, for its own volume control: every source belongs to one group, whose gain
// multiplies the source's own volume (music, the effects and the engine note each have a slider).
enum class AudioGroup { Effects, Music, Engine };
inline constexpr int kAudioGroups = 3;

class Audio {
  public:
    // Plays through `device` from now on (closing the one before); without one, silently, and
    // nothing is logged.
    static void init(std::unique_ptr<AudioDevice> device = nullptr);
    // The device a backend opened, or why none could be: then one line is logged, the failure is
    // given back and the game goes on silently.
    static Status init(Result<std::unique_ptr<AudioDevice>> opened);
    // Stops every sound and closes the device; sources keep their fields and what they played.
    static void shutdown();
    // Once a frame: applies the sources' fields and the listener's switch, notes which sounds have
    // ended (counted in this frame's unscaled time without a device) and recycles their voices.
    static void update();
    static void update(float unscaledDt);
    static bool hasDevice();
    // True while the scene has listeners and none of them is on: nothing is heard.
    static bool muted();
    // Nothing is heard while silenced, whatever the listeners say: the main loop silences the game
    // while a full-screen ad covers it, as an app goes quiet under a phone's ad.
    static void setSilenced(bool silenced);
    static bool silenced();

    // A group's gain, 0..1 (NaN and anything below 0 are 0): applied to its sources at once,
    // what they play now included.
    static void setGroupGain(AudioGroup group, float gain);
    static float groupGain(AudioGroup group);
    // The player's mute: every source is silent, music too, until it is lifted. It is not the
    // listeners' switch, which the pause flips and which the music ignores: the two never undo
    // each other, and a sound is heard only while neither holds it quiet.
    static void setAllMuted(bool muted);
    static bool allMuted();
};

} // namespace rr
