#pragma once
// Animator: an animation controller. Its parameters (bools and triggers set by name) drive
// transitions between states; each state plays the clip of its name, made of the AnimClips on the
// animated entity and below it (see anim_clip.h). Each frame, transitions are tried in order from
// the current state; the first whose conditions hold cross-fades to its state over its blend time.
//
// A transition holds when its bool parameter has the given value and its trigger is set (those it
// names); one naming neither fires once the state's clip has played through. The trigger that fires
// a transition is consumed; triggers no transition uses stay set. A bool can only lead to another
// state, so setting a bool each frame never restarts a clip; a trigger may restart the current one.
// Parts and channels the new clip does not animate blend back to their rest pose. A state without a
// clip holds the pose it is in. An Animator without states only keeps its parameters.
#include <string>
#include <vector>

#include "platform/anim/clip_set.h"
#include "platform/scene/describe.h"

namespace rr {

class Animator : public ComponentOf<Animator> {
    RR_COMPONENT(Animator)
  public:
    // State names: each plays the clip of the same name.
    std::vector<std::string> states;
    // The state it starts in; empty for the first.
    std::string defaultState;
    // Transitions, one entry each in "from" ("*": any state) and "to". The other arrays are either
    // as long or empty, which means no bool, true, no trigger and kDefaultBlend seconds.
    std::vector<std::string> transitionFrom;
    std::vector<std::string> transitionTo;
    std::vector<std::string> transitionBool;
    std::vector<Flag> transitionBoolValue;
    std::vector<std::string> transitionTrigger;
    std::vector<float> transitionBlend;

    static constexpr float kDefaultBlend = 0.15f;

    // Sets a bool parameter; a name not seen before makes a new one.
    void setBool(const std::string& name, bool value);
    // False for a bool never set.
    bool getBool(const std::string& name) const;
    // Sets a trigger once more; each transition it fires consumes one setting.
    void setTrigger(const std::string& name);
    // Clears every setting of the trigger that is not yet consumed.
    void resetTrigger(const std::string& name);
    // How often the trigger was set and not yet consumed.
    int triggerCount(const std::string& name) const;

    // The state it is in (the one it blends towards during a transition); empty without states.
    const std::string& currentState() const;
    // True while a cross-fade into the current state runs.
    bool isInTransition() const { return run_->blending; }
    // Seconds since the current state was entered.
    float stateTime() const { return run_->stateTime; }
    // The AnimClips or their parts changed: gather them again before the next frame.
    void clipsChanged() { run_->bound = false; }

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    struct Param {
        std::string name;
        bool value = false;
        int triggers = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        int boolParam = -1;
        bool boolValue = true;
        int triggerParam = -1;
        float blend = kDefaultBlend;
    };
    struct Run {
        std::vector<Param> params;
        bool bound = false;
        ClipSet clips;
        std::vector<int> stateClip; // per state, -1 without a clip
        std::vector<Transition> transitions;
        int current = -1;
        float stateTime = 0;
        bool blending = false;
        float blendLength = 0, blendTime = 0;
        int fromClip = -1; // the clip faded out, or -1 to fade from `held`
        float fromTime = 0;
        std::vector<PartPose> held, from, to, out;
    };

    int findParam(std::string_view name) const;
    int param(const std::string& name);
    int stateIndex(std::string_view name) const;
    void bind();
    void enter(int state, float blend);
    void pose();

    Fresh<Run> run_;
};

} // namespace rr
