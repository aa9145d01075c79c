#pragma once
// ClipSet: the AnimClips of one animated entity gathered into clips whose tracks hold the animated
// parts by handle, and the pose arithmetic that plays and blends them. Gathering resolves every
// path once; sampling, blending and applying afterwards allocate nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/math.h"

namespace rr {

// One part's local pose.
struct PartPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// True once `elapsed` seconds, a sum of frame times, have reached `length` (with a margin for the
// rounding of those sums).
inline bool reached(float elapsed, float length) {
    return elapsed + 1e-5f >= length;
}

// Spherical interpolation from a to b by t in [0, 1], along the shorter arc.
Quat slerp(Quat a, Quat b, float t);

class ClipSet {
  public:
    // Gathers the enabled AnimClips on `owner` and below it (not below another animated entity) and
    // resolves their targets; each part's present local pose becomes its rest pose, except for
    // parts already known from an earlier gathering. Problems go to the log, naming the owner.
    void gather(Entity& owner);

    // The clip of that name, or -1.
    int find(std::string_view name) const;
    const std::string& name(int clip) const { return clips_[clip].name; }
    float length(int clip) const { return clips_[clip].length; }
    bool loops(int clip) const { return clips_[clip].loop; }
    size_t clipCount() const { return clips_.size(); }
    size_t partCount() const { return parts_.size(); }

    // Every part's pose `time` seconds into the clip (wrapped when it loops, else held at its
    // ends); what the clip does not animate takes the rest pose. `out` must hold partCount().
    void sample(int clip, float time, std::vector<PartPose>& out) const;
    // Every part's present local pose (the rest pose for a part that is gone).
    void capture(std::vector<PartPose>& out) const;
    // Writes the poses to the parts: only the channels some clip of the set animates.
    void apply(const std::vector<PartPose>& poses) const;
    // out = from a towards b by w in [0, 1], part by part.
    static void blend(const std::vector<PartPose>& a, const std::vector<PartPose>& b, float w,
                      std::vector<PartPose>& out);

  private:
    enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    struct Track {
        int part = 0;
        std::vector<float> times;
        std::vector<Vec3> positions;
        std::vector<Quat> rotations;
        std::vector<Vec3> scales;
    };
    struct Clip {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
    };
    struct Part {
        EntityRef entity;
        PartPose rest;
        uint8_t channels = 0;
    };

    int partFor(Entity& e, const std::vector<Part>& known);

    std::vector<Clip> clips_;
    std::vector<Part> parts_;
};

} // namespace rr
