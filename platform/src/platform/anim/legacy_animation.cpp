/*
 * Plays one clip at a time by name, with no states or fades. play looks the clip up and resets the
 * clock; update advances it, samples the pose and applies it. A playing index of -1 means idle,
 * and then update leaves the entities alone. start, play and update each bind first if needed, so
 * play may come before start.
 */
#include "platform/anim/legacy_animation.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {

void LegacyAnimation::describe(Describe<LegacyAnimation>& d) {
    d.field("defaultClip", &LegacyAnimation::defaultClip);
    d.field("playAutomatically", &LegacyAnimation::playAutomatically);
    d.op("Play", &LegacyAnimation::playDefault);
    d.op("PlayClip", static_cast<void (LegacyAnimation::*)(const std::string&)>(&LegacyAnimation::play));
    d.op("Stop", &LegacyAnimation::stop);
}
RR_REGISTER_COMPONENT(LegacyAnimation)

void LegacyAnimation::bind() {
    Run& r = run_.value;
    r.bound = true;
    r.clips.gather(entity());
    r.pose.assign(r.clips.partCount(), PartPose{});
    // A clip playing on goes on by name: its index may have moved.
    if (r.playing >= 0) r.playing = r.clips.find(r.playingName);
}

void LegacyAnimation::play(const std::string& clip) {
    Run& r = run_.value;
    if (!r.bound) bind();
    // A name that is not found gives -1, so a failed request also stops the clip that was playing.
    r.playing = r.clips.find(clip);
    r.time = 0;
    if (r.playing < 0) {
        if (r.missing == clip) return; // once is enough for a caller that asks every frame
        r.missing = clip;
        logLine("LegacyAnimation of " + entity().path() + ": no AnimClip \"" + clip + "\" to play");
        return;
    }
    r.playingName = clip;
}

void LegacyAnimation::start() {
    if (!run_->bound) bind();
    if (playAutomatically && !defaultClip.empty()) play();
}

void LegacyAnimation::update() {
    Run& r = run_.value;
    if (!r.bound) bind();
    if (r.playing < 0) return;
    r.time += Time::deltaTime();
    r.clips.sample(r.playing, r.time, r.pose);
    r.clips.apply(r.pose);
    // Tested after the pose is applied, so a clip that does not loop shows its last pose before it
    // stops, and the parts stay there.
    if (!r.clips.loops(r.playing) && reached(r.time, r.clips.length(r.playing))) r.playing = -1;
}

} // namespace rr
