#pragma once
// The sound clips the game plays, found by name. A clip is rendered by the synthesiser the first
// time it is asked for (or ahead of that, by prepareAll or prepareInBackground) and kept for the
// rest of the run; while a sound device is open it is also uploaded, once, to the device
// (audio_device.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// A rendered clip: mono 16-bit samples.
struct Clip {
    std::string name;
    std::vector<int16_t> samples;
    int sampleRate = 0;
    bool loop = false; // made to loop seamlessly
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class ClipLibrary {
  public:
    // The clip of that name; nullptr for a name no clip has (logged once per name).
    static const Clip* get(std::string_view name);
    // Whether a clip of that name exists; the first time an unknown name is met it is logged.
    static bool check(std::string_view name);
    // The device's buffer holding the clip, uploaded on first use; 0 while there is no sound device.
    static unsigned buffer(const Clip& clip);
    // Renders every clip now: one-time costs out of the way before something is measured.
    static void prepareAll();
    // Renders every cue on a worker thread, so the first roar of a run costs its frame nothing;
    // a clip asked for before the worker reaches it is rendered on the spot as before.
    static void prepareInBackground();
    // Renders that clip on the worker, after what it already has to do (music: seconds of sound,
    // too long to render within a frame). An unknown name is logged, as check() does.
    static void prepareInBackground(std::string_view name);
    // Whether the clip has been rendered: get() would return at once.
    static bool ready(std::string_view name);
    // Waits for the worker, if one is running (before the sound device closes).
    static void finishPreparing();
    // Lets go of every buffer of the device's, for the device to close; the rendered samples stay.
    static void releaseBuffers();
};

} // namespace rr
