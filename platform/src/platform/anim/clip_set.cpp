/*
 * Gathers the AnimClips at and below a playing entity into named clips, and turns a clip and a
 * time into poses. gather builds the parts and tracks; the other steps exchange vectors of
 * PartPose in which slot i belongs to parts_[i], so callers size them after each gather. sample
 * fills such a vector, capture reads one from the entities, blend mixes two and apply writes one
 * back. Clip and part indices may change at the next gather, so a caller that holds them must look
 * them up again.
 */
#include "platform/anim/clip_set.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/legacy_animation.h"
#include "platform/core/log.h"

namespace rr {

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) { // q and -q are the same rotation; the other sign is the shorter way
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // These plain linear weights stay in use for nearly equal rotations. They leave the sum
    // slightly short of unit length, which the normalising at the end corrects.
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) { // nearly equal rotations would divide by a vanishing sine
        float angle = std::acos(d);
        float s = std::sin(angle);
        wa = std::sin(wa * angle) / s;
        wb = std::sin(wb * angle) / s;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

namespace {

bool animates(const Entity& e) {
    return e.getComponent<Animator>() || e.getComponent<LegacyAnimation>();
}

// Goes depth first, an entity before its children. This order matters to gather, where the first
// part found sets a shared clip's length and loop.
void collect(const Entity& e, bool isOwner, std::vector<const AnimClip*>& out) {
    if (!isOwner && animates(e)) return; // that entity plays its own clips
    for (const auto& c : e.components())
        if (auto* clip = dynamic_cast<const AnimClip*>(c.get()); clip && clip->enabled()) out.push_back(clip);
    for (const Entity* child : e.children())
        collect(*child, false, out);
}

// Where the clip's time falls between two keys: a == b for a held key.
struct Span {
    size_t a, b;
    float u;
};

// Expects at least one key, in rising order, which gather ensures. Between two keys it gives their
// indices and the fraction; outside them it holds the end key or, when looping, crosses from the
// last key to the first.
Span locate(const std::vector<float>& times, float t, float length, bool loop) {
    size_t n = times.size();
    if (n == 1) return {0, 0, 0};
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    if (i > 0 && i < n) return {i - 1, i, (t - times[i - 1]) / (times[i] - times[i - 1])};
    if (!loop) return i == 0 ? Span{0, 0, 0} : Span{n - 1, n - 1, 0};
    // The crossing runs through the clip's end. With keys at 0.2 and 0.8 in a length of 1 the gap
    // is 0.4: time 0.9 is 0.1 into it, u 0.25, and time 0.1 is 0.3 into it, u 0.75.
    float gap = length - times[n - 1] + times[0];
    if (!(gap > 0)) return {n - 1, n - 1, 0};
    float into = i == n ? t - times[n - 1] : t + length - times[n - 1];
    return {n - 1, 0, clamp01(into / gap)};
}

} // namespace

// Gives one index per entity, so tracks from several clips that move the same entity share a part
// and its rest pose.
int ClipSet::partFor(Entity& e, const std::vector<Part>& known) {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].entity == &e) return static_cast<int>(i);
    // A part keeps its first rest pose: the present one may be mid-animation.
    auto old = std::find_if(known.begin(), known.end(), [&](const Part& p) { return p.entity == &e; });
    PartPose rest =
        old != known.end() ? old->rest : PartPose{e.localPosition(), e.localRotation(), e.localScale()};
    parts_.push_back({&e, rest, 0});
    return static_cast<int>(parts_.size() - 1);
}

void ClipSet::gather(Entity& owner) {
    std::vector<Part> known;
    // The old parts are set aside, not dropped, because partFor takes their rest poses over. An
    // entity absent from one gather loses its kept pose and is measured anew if it returns.
    known.swap(parts_);
    clips_.clear();
    std::vector<const AnimClip*> found;
    collect(owner, true, found);
    const std::string who = owner.path();
    for (const AnimClip* ac : found) {
        std::string label =
            "AnimClip \"" + ac->clipName + "\" of " + who + " (target \"" + ac->target + "\")";
        Entity* part = ac->target.empty() ? &owner : owner.findChild(ac->target);
        if (!part) {
            logLine(label + ": no such child; that part does not move");
            continue;
        }
        size_t n = ac->times.size();
        bool rising = n > 0;
        for (size_t i = 1; i < n; ++i)
            rising = rising && ac->times[i] > ac->times[i - 1];
        if (!rising) {
            logLine(label + ": its \"times\" are empty or do not rise; that part does not move");
            continue;
        }
        auto usable = [&](const char* channel, size_t size) {
            if (size != 0 && size != n)
                logLine(label + ": \"" + channel + "\" does not match \"times\"; that channel does not move");
            return size == n;
        };
        // Clips with the same name become one clip with a track for each part, so a single state
        // or play call moves them together.
        auto clipIt =
            std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == ac->clipName; });
        if (clipIt == clips_.end()) {
            clips_.push_back({ac->clipName, std::max(ac->length, 0.0f), ac->loop, {}});
            clipIt = clips_.end() - 1;
        } else if (ac->length != clipIt->length || ac->loop != clipIt->loop) {
            logLine(label +
                    ": its length or loop differs from the clip's first part; the first part's is used");
        }
        // A clip without a usable length ends at its last key: length 0 with keys up to 1.5
        // becomes 1.5.
        if (!(clipIt->length > 0)) clipIt->length = std::max(ac->times.back(), 0.0f);

        Track track;
        track.part = partFor(*part, known);
        track.times = ac->times;
        // This reference is taken after partFor, whose push_back may move the elements of parts_.
        uint8_t& channels = parts_[track.part].channels;
        if (usable("positions", ac->positions.size())) {
            track.positions = ac->positions;
            channels |= kPosition;
        }
        if (usable("rotations", ac->rotations.size())) {
            // Euler angles are converted once here, so sample can slerp between quaternions
            // without converting on each frame.
            track.rotations.reserve(n);
            for (Vec3 r : ac->rotations)
                track.rotations.push_back(Quat::euler(r));
            channels |= kRotation;
        }
        if (usable("scales", ac->scales.size())) {
            track.scales = ac->scales;
            channels |= kScale;
        }
        clipIt->tracks.push_back(std::move(track));
    }
}

int ClipSet::find(std::string_view clipName) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clipName) return static_cast<int>(i);
    return -1;
}

void ClipSet::sample(int clip, float time, std::vector<PartPose>& out) const {
    // Starting from rest returns parts and channels that this clip does not key to their rest
    // values, instead of leaving what another clip last set.
    for (size_t i = 0; i < parts_.size(); ++i)
        out[i] = parts_[i].rest;
    const Clip& c = clips_[clip];
    float t = 0;
    if (c.length > 0) {
        if (c.loop) {
            // fmod keeps the sign of the time, hence the correction: in a length of 1, 2.5 becomes
            // 0.5 and -0.25 becomes 0.75.
            t = std::fmod(time, c.length);
            if (t < 0) t += c.length;
        } else {
            t = clamp(time, 0.0f, c.length);
        }
    }
    for (const Track& tr : c.tracks) {
        Span s = locate(tr.times, t, c.length, c.loop);
        PartPose& p = out[tr.part];
        if (!tr.positions.empty()) p.position = lerp(tr.positions[s.a], tr.positions[s.b], s.u);
        if (!tr.rotations.empty()) p.rotation = slerp(tr.rotations[s.a], tr.rotations[s.b], s.u);
        if (!tr.scales.empty()) p.scale = lerp(tr.scales[s.a], tr.scales[s.b], s.u);
    }
}

void ClipSet::capture(std::vector<PartPose>& out) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        // The entity may be gone since the gather; the rest pose fills its slot so that later
        // indices stay in line.
        const Entity* e = parts_[i].entity.get();
        out[i] = e ? PartPose{e->localPosition(), e->localRotation(), e->localScale()} : parts_[i].rest;
    }
}

void ClipSet::apply(const std::vector<PartPose>& poses) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        Entity* e = parts_[i].entity.get();
        if (!e) continue;
        // The mask joins the channels of every clip gathered, not just the one playing. A channel
        // that no clip keys is left to whatever else moves the entity.
        uint8_t ch = parts_[i].channels;
        if (ch & kPosition) e->setLocalPosition(poses[i].position);
        if (ch & kRotation) e->setLocalRotation(poses[i].rotation);
        if (ch & kScale) e->setLocalScale(poses[i].scale);
    }
}

void ClipSet::blend(const std::vector<PartPose>& a, const std::vector<PartPose>& b, float w,
                    std::vector<PartPose>& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = lerp(a[i].position, b[i].position, w);
        out[i].rotation = slerp(a[i].rotation, b[i].rotation, w);
        out[i].scale = lerp(a[i].scale, b[i].scale, w);
    }
}

} // namespace rr
