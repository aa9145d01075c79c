/*
 * Plays a generated theme and steers its volume every frame. start silences the source and
 * requests the clip; update eases the volume towards targetVolume and starts playback once the
 * clip is ready. The clip name made from the theme's numbers links the request, the readiness
 * check and the playback.
 */
#include "presentation/MusicController.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/music.h"
#include "platform/core/time.h"
#include "progress/StoredKeys.h"

using namespace rr;

void MusicController::describe(Describe<MusicController>& d) {
    d.field("source", &MusicController::source);
    d.field("tempo", &MusicController::tempo);
    d.field("key", &MusicController::key);
    d.field("minor", &MusicController::minor);
    d.field("drive", &MusicController::drive);
    d.field("bars", &MusicController::bars);
    d.field("seed", &MusicController::seed);
    d.field("level", &MusicController::level);
    d.field("boostGain", &MusicController::boostGain);
    d.field("pauseGain", &MusicController::pauseGain);
    d.field("fadeSeconds", &MusicController::fadeSeconds);
    d.staticState(&MusicController::boosting);
}
RR_REGISTER_COMPONENT(MusicController)

namespace {
// The values go by position, so their order must match music::Theme. Validation and naming both
// use this, so the theme checked is the theme requested.
music::Theme themeOf(const MusicController& m) {
    return {m.tempo, m.key, m.minor, m.drive, m.bars, m.seed};
}
} // namespace

std::string MusicController::clipName() const {
    return music::clipName(themeOf(*this));
}

void MusicController::validate(std::vector<std::string>& problems) const {
    if (!source) problems.push_back("source needs the audio source the music plays on");
    if (std::string p = music::problem(themeOf(*this)); !p.empty()) problems.push_back("the theme's " + p);
    // Written as "not within range" so that NaN is reported too. The boost is checked only against
    // a valid level: 0.35 x 1.5 gives 0.525, which passes.
    if (!(level >= 0 && level <= 1))
        problems.push_back("level must be 0 to 1");
    else if (!(boostGain >= 1 && level * boostGain <= 1))
        problems.push_back("boostGain must be at least 1 and keep level x boostGain within 1");
    if (!(pauseGain >= 0 && pauseGain <= 1)) problems.push_back("pauseGain must be 0 to 1");
    // update divides by this.
    if (!(fadeSeconds > 0)) problems.push_back("fadeSeconds must be above 0");
}

void MusicController::start() {
    AudioSource* s = source.get();
    if (!s) return;
    // The pause silences the scene through the listener; the music is ducked here instead.
    s->heardWhileMuted = true;
    s->group = AudioGroup::Music;
    s->loop = true;
    s->volume = 0;
    // Fixed here: changing the theme's numbers later does not change the clip that update waits
    // for.
    clip_ = clipName();
    if (Audio::hasDevice()) ClipLibrary::prepareInBackground(clip_);
}

float MusicController::targetVolume() const {
    float v = StoredKeys::MusicVolume.get() * level;
    // Tested first because calling an empty std::function throws.
    if (boosting && boosting()) v *= boostGain;
    // The gains multiply. With a stored volume of 1 and the default numbers the target is 0.35,
    // 0.525 in a boost and 0.105 when paused without one.
    if (Time::timeScale() == 0) v *= pauseGain;
    return v;
}

void MusicController::update() {
    AudioSource* s = source.get();
    if (!s) return;
    // Scaled time would stand still in a pause and the duck would never be reached.
    float dt = Time::unscaledDeltaTime();
    const float target = targetVolume();
    // Closes a share of the gap that depends on elapsed time, not frame count: with a fade of 0.3,
    // a 0.1 second frame covers about 28% of it. It cannot overshoot, even on a very long frame.
    current_ += (target - current_) * (1 - std::exp(-dt / fadeSeconds));
    // The last thousandth is taken at once, so a volume of 0 really is silent.
    if (std::abs(target - current_) < 0.001f) current_ = target;
    s->volume = current_;
    if (!started_ && Audio::hasDevice() && ClipLibrary::ready(clip_)) {
        // Faded in from silence, however long the worker took.
        started_ = true;
        // The easing above has run since the first update, so current_ may already be at the
        // target.
        current_ = 0;
        s->volume = 0;
        s->clip = AudioClip{clip_};
        s->play();
    }
}
