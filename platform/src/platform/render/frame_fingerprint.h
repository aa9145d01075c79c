#pragma once
// A frame's fingerprint: a 64-bit digest of everything a draw of it depends on, so that a frame
// whose digest equals the one on screen need not be drawn again. The 3D scene's is taken from what
// the renderer gathers (its cameras, what they can see, the lights, the sky and fog, the settings);
// the interface's from its draw list (ui_renderer.h). A change the digest misses would leave a stale
// picture, so anything in doubt goes in: a false difference costs only a frame drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/bounds.h"

namespace rr {

class Scene;

class Fingerprint {
  public:
    void add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; bytes >= 8; p += 8, bytes -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        uint64_t tail = bytes; // the length too, so "ab" + "c" differs from "a" + "bc"
        for (size_t i = 0; i < bytes; ++i)
            tail = (tail << 8) | p[i];
        mix(tail);
    }
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    void add(std::string_view s) { add(s.data(), s.size()); }
    uint64_t value() const {
        uint64_t h = hash_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

  private:
    void mix(uint64_t word) {
        hash_ = (hash_ ^ word) * 0x100000001b3ull;
        hash_ ^= hash_ >> 29;
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The scene's fingerprint in parts: each mesh on its own, with the box it covers in the world (its
// blob shadow's too), and the rest of the scene in one, so that a frame where only a few meshes
// changed can be drawn again inside their boxes alone.
struct SceneParts {
    struct Mesh {
        uint64_t id = 0, value = 0;
        Bounds bounds;
    };
    uint64_t rest = 0;
    std::vector<Mesh> meshes; // ordered by id
    // All of it in one: sceneFingerprint.
    uint64_t value() const;
};

// What a shown picture is of: the scene's and the interface's fingerprints at a drawable's size. A
// backend that finds this frame's equal to the picture on screen may leave the picture there.
struct PictureFingerprint {
    uint64_t scene = 0, interface = 0;
    int width = 0, height = 0;
    bool operator==(const PictureFingerprint&) const = default;
};

// A backend's account of the picture on its screen: whether this frame may leave it as it is. It
// may when its fingerprints equal those of the picture shown and nothing has spoilt that picture
// since (a window or canvas just made, exposed or resized, a lost context given back: the screen's
// buffers then hold nothing of the game's for a couple of frames). Off, every frame is drawn.
class PictureKeeper {
  public:
    static constexpr int kFreshFrames = 2;

    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }
    // This frame's picture; whether it may stay as shown. `mustDraw`: something on screen changes
    // with every frame whatever the fingerprints say (the statistics).
    bool keep(const PictureFingerprint& frame, bool mustDraw) {
        frame_ = frame;
        kept_ = on_ && !mustDraw && settled() && shown_ == frame_;
        return kept_;
    }
    // This frame is not drawn: the screen keeps the picture shown.
    bool kept() const { return kept_; }
    // This frame was drawn after all (a capture needs the picture in the buffer it reads).
    void drawnAnyway() { kept_ = false; }
    // The screen shows a picture of this frame's size that nothing has spoilt: a frame may be drawn
    // over it in part.
    bool settled() const {
        return fresh_ == 0 && shown_ && shown_->width == frame_.width && shown_->height == frame_.height;
    }
    // This frame's picture is on the screen now.
    void shown() {
        shown_ = frame_;
        if (fresh_ > 0) --fresh_;
    }
    // What the screen shows is no longer the game's picture for a while.
    void spoilt() { fresh_ = kFreshFrames; }
    // The screen shows something else than any frame's picture.
    void forget() { shown_.reset(); }

  private:
    bool on_ = true;
    int fresh_ = kFreshFrames;
    std::optional<PictureFingerprint> shown_;
    PictureFingerprint frame_;
    bool kept_ = false;
};

// Fills `parts` (its storage reused) with what sceneFingerprint() digests.
void takeSceneParts(const Scene& scene, int width, int height, SceneParts& parts);

// What the renderer would draw of the scene in a drawable of width x height: its enabled cameras
// (pose, projection, clearing, smoothing), the settings and the edge quality, the lights, and, for
// what any camera can see, each mesh's shape, transform, colour, texture and material, the static
// batches (their contents' version and place, rebuilt first where a member changed, as the renderer
// does), the particles, trails and blob shadows. Needs no OpenGL: headless runs and tests take it
// too.
uint64_t sceneFingerprint(const Scene& scene, int width, int height);

} // namespace rr
