#pragma once
// Draws the UI with OpenGL (3.3 core, keeping to what OpenGL ES 3.0 also has): every active root
// Canvas of the scene over what is already in the bound framebuffer, lower sortOrder first, then
// what the immediate-mode GUI pass drew; alpha-blended, from one vertex buffer a frame in a few draw
// calls. It also draws TextMeshes in the world, depth-tested against the 3D scene.
//
// The render step calls, each frame, after the 3D renderer:  uiRenderer->render(scene, w, h).
// The 3D renderer may call renderWorldText() inside its camera pass (where that pass's depth buffer
// is bound); a frame where nobody did draws the TextMeshes in render(), through the scene's main
// camera, against whatever depth buffer is bound then.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/core/scene.h"

namespace rr {

class Camera;

class UiRenderer {
  public:
    // Needs a current OpenGL 3.3 (or ES 3.0) context; loads the fonts if Ui::init has not. Fails
    // with the reason when it cannot work there.
    static Result<std::unique_ptr<UiRenderer>> create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Gathers what render() and renderOverlay() will draw this frame (running the immediate-mode GUI
    // pass, as render() would, and setting the canvases' screen size) and returns its fingerprint
    // (frame_fingerprint.h): each vertex with its texture, the versions of the glyphs and pictures,
    // the 3D text as the scene's main camera sees it, and the size. The next render() and
    // renderOverlay() draw what was gathered here instead of gathering again.
    uint64_t prepare(const Scene& scene, const Scene& overlay, int width, int height);
    // A rectangle of the drawable, in pixels from its bottom-left corner: x, y, width, height.
    using Area = std::array<int, 4>;
    // Where what prepare() gathered differs from what was drawn last (both passes): the rectangle
    // the changed triangles cover, before and after, a pixel wider each way (zero-sized where
    // nothing changed); none (all of it) where the lists differ in more than vertices, the 3D
    // text changed, or nothing was drawn before.
    std::optional<Area> changedArea() const;
    // From now on every pass draws only inside `area` (none: everywhere).
    void setClip(std::optional<Area> area) { clip_ = area; }
    // Draws the UI into a drawable of width x height pixels (also the canvases' screen size from
    // now on) and runs the immediate-mode GUI pass. It leaves the OpenGL state at rest (gl::rest()).
    void render(const Scene& scene, int width, int height);
    // Draws the canvases of an overlay scene (the ad overlays) over what is drawn, with no
    // immediate-mode pass and no world text: the render step's last draw.
    void renderOverlay(const Scene& overlay, int width, int height);
    // Draws the scene's TextMeshes with a column-major view-projection matrix, depth-tested but not
    // writing depth. It leaves the OpenGL state at rest (gl::rest()).
    void renderWorldText(const Scene& scene, const float* viewProjection, int width, int height);
    // The same, as `camera` sees it.
    void renderWorldText(const Scene& scene, const Camera& camera, int width, int height);

    // Where renderWorldText() would draw as `camera` sees the scene in a drawable of width x height:
    // false when it would draw nothing, else the rectangle it covers in pixels from the bottom-left
    // corner (x, y, width, height), a pixel wider each way; the whole drawable for text that reaches
    // behind the camera.
    bool worldTextArea(const Scene& scene, const Camera& camera, int width, int height, int area[4]);

    // Draw calls and vertices of the last render(), for benchmarks and tests.
    int lastDrawCalls() const { return drawCalls_; }
    int lastVertices() const { return vertices_; }

  private:
    struct Impl;
    void draw(const Scene& scene, int width, int height, bool game);
    explicit UiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0, vertices_ = 0;
    std::optional<Area> clip_;
};

} // namespace rr
