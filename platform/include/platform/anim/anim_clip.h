#pragma once
// AnimClip: the keys of one part of an animation clip. The part is `target`, a path of child names
// below the animated entity (the nearest entity at or above this one with an Animator or a
// LegacyAnimation), "" for that entity itself. Several AnimClips sharing a clipName make up one
// clip, one per animated part; the first of them gives the clip's length and looping.
//
// Keys are parallel arrays: "times" and any of "positions", "rotations" (Euler degrees) and
// "scales", each either empty (the channel is not animated) or as long as "times". Values between
// keys are linear; rotations take the shorter way round, so a turn of more than 180 degrees needs
// a key in between. A looping clip runs from its last key back to its first across the wrap.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

namespace rr {

class AnimClip : public ComponentOf<AnimClip> {
    RR_COMPONENT(AnimClip)
  public:
    std::string clipName;
    float length = 1.0f;
    bool loop = false;
    std::string target;
    std::vector<float> times;
    std::vector<Vec3> positions;
    std::vector<Vec3> rotations;
    std::vector<Vec3> scales;

    void onEnable() override;
    void onDisable() override;
    void validate(std::vector<std::string>& problems) const override;

    // The entity whose Animator or LegacyAnimation plays this clip, or nullptr.
    Entity* animatedEntity() const;

  private:
    void tellOwner() const;
};

} // namespace rr
