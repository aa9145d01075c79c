/*
 * Plays one named state at a time, using the AnimClip of the same name, and moves between states
 * when a bool, a trigger or the end of a clip allows it. bind turns the names in the scene data
 * into indices of clips, states and parameters. update works on those indices: it takes at most
 * one transition, advances the clocks and poses the parts. The indices and pose buffers fit one
 * gather of the clips, so start and update bind first whenever bound is unset. With no states,
 * both do nothing.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rr {

void Animator::describe(Describe<Animator>& d) {
    d.field("states", &Animator::states);
    d.field("defaultState", &Animator::defaultState);
    d.field("transitionFrom", &Animator::transitionFrom);
    d.field("transitionTo", &Animator::transitionTo);
    d.field("transitionBool", &Animator::transitionBool);
    d.field("transitionBoolValue", &Animator::transitionBoolValue);
    d.field("transitionTrigger", &Animator::transitionTrigger);
    d.field("transitionBlend", &Animator::transitionBlend);
}
RR_REGISTER_COMPONENT(Animator)

// --- parameters ---

int Animator::findParam(std::string_view name) const {
    const auto& ps = run_->params;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters are never removed, so the indices transitions hold stay good.
int Animator::param(const std::string& name) {
    int i = findParam(name);
    if (i >= 0) return i;
    // A name first met in a setter or in a transition gets an entry that is false with no
    // triggers. A value set before bind is therefore found by the transition that names it later.
    run_->params.push_back({name, false, 0});
    return static_cast<int>(run_->params.size() - 1);
}

void Animator::setBool(const std::string& name, bool value) {
    run_->params[param(name)].value = value;
}

bool Animator::getBool(const std::string& name) const {
    // Reading does not create the parameter; an unknown name is simply false.
    int i = findParam(name);
    return i >= 0 && run_->params[i].value;
}

void Animator::setTrigger(const std::string& name) {
    // Triggers are counted, not flagged: two calls before an update leave 2, enough for two
    // transitions, which take place in separate updates.
    ++run_->params[param(name)].triggers;
}

void Animator::resetTrigger(const std::string& name) {
    if (int i = findParam(name); i >= 0) run_->params[i].triggers = 0;
}

int Animator::triggerCount(const std::string& name) const {
    int i = findParam(name);
    return i < 0 ? 0 : run_->params[i].triggers;
}

// --- states ---

const std::string& Animator::currentState() const {
    // The return type is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    int c = run_->current;
    return c >= 0 && c < static_cast<int>(states.size()) ? states[c] : none;
}

int Animator::stateIndex(std::string_view name) const {
    auto it = std::find(states.begin(), states.end(), name);
    return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}

// Rebuilds everything derived from the clips and the scene data. It needs at least one state,
// because the fallback below reads states[0]; both callers check that first.
void Animator::bind() {
    Run& r = run_.value;
    r.bound = true;
    r.clips.gather(entity());
    size_t parts = r.clips.partCount();
    // ClipSet writes poses by part index and does not grow the vectors, so each buffer must match
    // the part count of this gather.
    for (auto* v : {&r.held, &r.from, &r.to, &r.out})
        v->assign(parts, PartPose{});

    const std::string who = "Animator of " + entity().path();
    r.stateClip.assign(states.size(), -1);
    for (size_t i = 0; i < states.size(); ++i) {
        r.stateClip[i] = r.clips.find(states[i]);
        if (r.stateClip[i] < 0)
            logLine(who + ": no AnimClip \"" + states[i] + "\"; that state holds its pose");
    }

    r.transitions.clear();
    // An entry without a partner in the other list is left out.
    size_t n = std::min(transitionFrom.size(), transitionTo.size());
    for (size_t i = 0; i < n; ++i) {
        Transition t;
        // -1 stands for "*", any state, but stateIndex also gives -1 for an unknown name. The
        // check below looks at the text again to tell the two apart; otherwise a misspelt name
        // would fire from everywhere.
        t.from = transitionFrom[i] == "*" ? -1 : stateIndex(transitionFrom[i]);
        t.to = stateIndex(transitionTo[i]);
        if ((transitionFrom[i] != "*" && t.from < 0) || t.to < 0) {
            logLine(who + ": transition " + std::to_string(i) +
                    " names a state it does not have; it never fires");
            continue;
        }
        // The optional lists may be shorter than the transitions or hold empty names; the
        // Transition then keeps its default for that condition.
        if (i < transitionBool.size() && !transitionBool[i].empty()) t.boolParam = param(transitionBool[i]);
        if (i < transitionBoolValue.size()) t.boolValue = transitionBoolValue[i];
        if (i < transitionTrigger.size() && !transitionTrigger[i].empty())
            t.triggerParam = param(transitionTrigger[i]);
        if (i < transitionBlend.size()) t.blend = std::max(transitionBlend[i], 0.0f);
        r.transitions.push_back(t);
    }

    // A rebind in mid-run keeps the current state and its clock; a start state is chosen only when
    // there is none yet or the index no longer fits.
    if (r.current < 0 || r.current >= static_cast<int>(states.size())) {
        int first = defaultState.empty() ? 0 : stateIndex(defaultState);
        if (first < 0) {
            logLine(who + ": no state \"" + defaultState + "\" to start in; it starts in \"" + states[0] +
                    "\"");
            first = 0;
        }
        r.current = first;
        r.stateTime = 0;
        r.blending = false;
    } else if (r.blending) {
        // The old poses no longer match the parts: fade from where they are.
        r.fromClip = -1;
        r.clips.capture(r.held);
    }
}

// Switches state and prepares the fade. The pose is captured before anything changes, and it
// becomes the fade's source when fromClip is -1: after an interrupted fade, or on leaving a state
// that has no clip.
void Animator::enter(int state, float blend) {
    Run& r = run_.value;
    r.clips.capture(r.held);
    // Fading out of a settled clip keeps it moving; an interrupted fade starts from the pose it reached.
    r.fromClip = r.blending ? -1 : r.stateClip[r.current];
    r.fromTime = r.stateTime;
    r.current = state;
    r.stateTime = 0;
    // Towards a state without a clip there is nothing to fade to: the pose stays as it is.
    r.blending = blend > 0 && r.stateClip[state] >= 0;
    r.blendLength = blend;
    r.blendTime = 0;
}

void Animator::start() {
    if (!states.empty() && !run_->bound) bind();
}

void Animator::update() {
    if (states.empty()) return;
    Run& r = run_.value;
    if (!r.bound) bind();

    // Order in the scene data is priority: the first transition whose conditions all hold is
    // taken, and the rest wait for the next update.
    for (const Transition& t : r.transitions) {
        if (t.from >= 0 && t.from != r.current) continue;
        if (t.boolParam >= 0 && r.params[t.boolParam].value != t.boolValue) continue;
        if (t.triggerParam >= 0 && r.params[t.triggerParam].triggers == 0) continue;
        if (t.boolParam < 0 && t.triggerParam < 0) {
            // With neither bool nor trigger, the transition waits for the end of the current clip.
            // stateTime does not wrap, so a looping clip counts as ended after its first pass. A
            // state without a clip has no end and is not left this way.
            int clip = r.stateClip[r.current];
            if (clip < 0 || !reached(r.stateTime, r.clips.length(clip))) continue;
        }
        // Without this, a "*" transition whose bool stays true would re-enter its own target every
        // frame and hold it at its start. A trigger may restart the state, since each restart uses
        // up one count.
        if (t.to == r.current && t.triggerParam < 0) continue;
        // Only the transition taken pays for its trigger, so one passed over because of its bool
        // leaves the count alone.
        if (t.triggerParam >= 0) --r.params[t.triggerParam].triggers;
        enter(t.to, t.blend);
        break;
    }

    float dt = Time::deltaTime();
    // A state entered just above already advances by this frame's time, so its first pose is at dt
    // and not at 0.
    r.stateTime += dt;
    if (r.blending) {
        r.blendTime += dt;
        r.fromTime += dt;
        // Settled before posing, so the frame that completes the fade shows the new clip alone.
        if (reached(r.blendTime, r.blendLength)) r.blending = false;
    }
    pose();
}

// Writes the current pose to the entities. Outside a fade, a state without a clip writes nothing,
// which is how it holds its pose.
void Animator::pose() {
    Run& r = run_.value;
    int clip = r.stateClip[r.current];
    if (!r.blending) {
        if (clip < 0) return;
        r.clips.sample(clip, r.stateTime, r.out);
        r.clips.apply(r.out);
        return;
    }
    const std::vector<PartPose>* from = &r.held;
    if (r.fromClip >= 0) {
        r.clips.sample(r.fromClip, r.fromTime, r.from);
        from = &r.from;
    }
    r.clips.sample(clip, r.stateTime, r.to); // blending implies the state has a clip
    // The weight runs from the old pose to the new: 0.05 s into a fade of 0.2 s gives 0.25, a
    // quarter of the way. enter starts a fade only for a blend above 0, so the division has a
    // nonzero length.
    ClipSet::blend(*from, r.to, r.blendTime / r.blendLength, r.out);
    r.clips.apply(r.out);
}

// --- scene data ---

void Animator::validate(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].empty()) problems.push_back("\"states\" entry " + std::to_string(i) + " is empty");
        // Searches only the entries before this one, so the first use of a name is not reported. A
        // repeat matters because stateIndex returns the first match and the later entry could not
        // be reached by name.
        if (std::find(states.begin(), states.begin() + static_cast<long>(i), states[i]) !=
            states.begin() + static_cast<long>(i))
            problems.push_back("\"states\" names \"" + states[i] + "\" twice");
    }
    if (!defaultState.empty() && stateIndex(defaultState) < 0)
        problems.push_back("\"defaultState\" \"" + defaultState + "\" is not one of \"states\"");
    size_t n = transitionFrom.size();
    if (transitionTo.size() != n)
        problems.push_back("\"transitionFrom\" has " + std::to_string(n) +
                           " entries but \"transitionTo\" has " + std::to_string(transitionTo.size()));
    // An empty list means the option is not used; any other size must match transitionFrom entry
    // for entry.
    auto optional = [&](const char* field, size_t size) {
        if (size != 0 && size != n)
            problems.push_back("\"" + std::string(field) + "\" has " + std::to_string(size) +
                               " entries but there are " + std::to_string(n) +
                               " transitions (give one per transition, or none)");
    };
    optional("transitionBool", transitionBool.size());
    optional("transitionBoolValue", transitionBoolValue.size());
    optional("transitionTrigger", transitionTrigger.size());
    optional("transitionBlend", transitionBlend.size());
    // Without states each name would be unknown, so this one message replaces the checks in the
    // loop below.
    if (n > 0 && states.empty()) problems.push_back("has transitions but no \"states\"");
    for (size_t i = 0; i < n && !states.empty(); ++i) {
        std::string which = "transition " + std::to_string(i);
        if (transitionFrom[i] != "*" && stateIndex(transitionFrom[i]) < 0)
            problems.push_back(which + ": \"transitionFrom\" \"" + transitionFrom[i] +
                               "\" is neither \"*\" nor one of \"states\"");
        if (i < transitionTo.size() && stateIndex(transitionTo[i]) < 0)
            problems.push_back(which + ": \"transitionTo\" \"" + transitionTo[i] +
                               "\" is not one of \"states\"");
        // bind raises a negative blend to 0, an immediate switch; here it is reported, and NaN
        // with it.
        if (i < transitionBlend.size() && !(transitionBlend[i] >= 0))
            problems.push_back(which + ": \"transitionBlend\" must not be negative");
    }
}

} // namespace rr
