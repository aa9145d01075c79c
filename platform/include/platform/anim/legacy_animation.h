#pragma once
// LegacyAnimation: plays one clip at a time, made of the AnimClips on its entity and below it (see
// anim_clip.h), without states or blending: once to its end, where the pose stays, or on and on
// when the clip loops.
#include <string>

#include "platform/anim/clip_set.h"
#include "platform/scene/describe.h"

namespace rr {

class LegacyAnimation : public ComponentOf<LegacyAnimation> {
    RR_COMPONENT(LegacyAnimation)
  public:
    // The clip play() plays.
    std::string defaultClip;
    // Plays the default clip when it starts.
    bool playAutomatically = true;

    // Plays the default clip from its beginning.
    void play() { play(defaultClip); }
    // Plays that clip from its beginning; a clip it does not have is one line in the log.
    void play(const std::string& clip);
    // Stops where it is: the parts keep the pose they reached.
    void stop() { run_->playing = -1; }
    // True from play() until a clip that does not loop has reached its end.
    bool isPlaying() const { return run_->playing >= 0; }
    // The AnimClips or their parts changed: gather them again before the next frame.
    void clipsChanged() { run_->bound = false; }

    void start() override;
    void update() override;

  private:
    struct Run {
        bool bound = false;
        ClipSet clips;
        int playing = -1;
        std::string playingName;
        std::string missing; // the clip last asked for that it does not have
        float time = 0;
        std::vector<PartPose> pose;
    };
    void bind();
    void playDefault() { play(defaultClip); }

    Fresh<Run> run_;
};

} // namespace rr
