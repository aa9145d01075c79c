#pragma once
// The renderer: draws a scene's cameras, in order, into the current OpenGL context (OpenGL 3.3
// core, using only what OpenGL ES 3.0 also has). The window backend makes the context and calls
// render() once a frame (steps 7 and 8 of the main loop); visibility is separate (visibility.h) so
// headless runs have it too.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/render/frame_fingerprint.h"

namespace rr {

class Camera;
class Scene;

// What the last render() did, for benchmarks and the developer overlay.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshes = 0;      // MeshRenderers drawn one by one (instanced), summed over cameras
    int batchChunks = 0; // pieces of StaticBatches drawn, summed over cameras
    int sprites = 0;     // particles, blob shadows and trail segments
    bool antiAliased = false;
    bool multisampled = false; // smoothed by multisampling rather than FXAA
    // The share of the smaller backdrop's pixels drawn again: 0 where its picture was the last
    // frame's, below 1 where only the rectangle of some changed meshes was drawn.
    float backdropRedrawn = 1;
    bool backdrop = false; // the 3D picture was a backdrop drawn smaller and stretched over the window
};

class Renderer {
  public:
    // How a smoothed camera's edges are smoothed: chosen at start for the driver (automatic), or
    // as told (tests). Multisampling (4 samples, resolved into the window by one blit) where a GPU
    // does it cheaply, on a desktop's OpenGL; elsewhere (a software rasterizer, which would shade
    // and store every sample, and OpenGL ES) FXAA, from the picture drawn into a texture: on a GPU
    // in one pass into the window (fxaa), on a software rasterizer in two, the edges marked first
    // so that the blend is shaded only there (fxaaMarkedEdges). Both give the same picture.
    enum class Smoothing { automatic, fxaa, fxaaMarkedEdges, multisample };
    // Needs a current OpenGL 3.3 context; fails with the reason when it cannot work there.
    static Result<std::unique_ptr<Renderer>> create(Smoothing smoothing = Smoothing::automatic);
    virtual ~Renderer() = default;

    // Draws every enabled camera of the scene into a drawable of width x height pixels.
    virtual void render(const Scene& scene, int width, int height) = 0;
    // The pixel floor of the frame benchmark: the geometry the last render() drew (the same meshes
    // and batch pieces, through the same cameras) drawn once straight into the window with an
    // unlit shader, nothing else (no sky, sprites, smoothing). What no frame can cost less than.
    virtual void renderPixelFloor(const Scene& scene, int width, int height) = 0;
    // Writes what the last render() drew to a PNG file; fails with the reason if it could not. A
    // frame with no smoothed camera is drawn straight into the window and read from there: take
    // it before the frame is shown and before anything else is drawn over it.
    virtual Status screenshot(const std::string& file) = 0;
    virtual const RenderStats& stats() const = 0;
    // The driver rasterizes on the CPU (llvmpipe and its kind), where every pixel drawn costs.
    virtual bool softwareRasterizer() const { return false; }
    // Called right after the main camera's pass, with that pass's picture and depth still bound:
    // what stands in the world but is drawn elsewhere (3D text) goes in here, hidden by what is
    // nearer. The arguments are the camera and the drawable's size.
    using CameraPassHook = std::function<void(const Camera&, int width, int height)>;
    // A rectangle of the drawable in pixels, from its bottom-left corner as OpenGL counts them.
    struct PixelArea {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Where the hook will draw, as the camera sees the scene in a drawable of width x height; none
    // when it has nothing to draw. A backdrop drawn smaller (RenderSettings::backdropScale) calls
    // the hook after its picture is stretched over the window, at the window's size, with the
    // scene's depth drawn again there first: only in that area, and not at all without one. With
    // no `area` given, the whole drawable.
    using CameraPassArea =
        std::function<std::optional<PixelArea>(const Scene&, const Camera&, int width, int height)>;
    void setMainCameraPassHook(CameraPassHook hook, CameraPassArea area = {}) {
        mainCameraPass_ = std::move(hook);
        mainCameraPassArea_ = std::move(area);
    }

    // What render() would draw of the scene at this size (sceneFingerprint), kept for the render()
    // that follows in the same frame, which then need not take it again.
    uint64_t fingerprint(const Scene& scene, int width, int height) {
        takeSceneParts(scene, width, height, pending_);
        pendingFor_ = PendingFor{&scene, width, height};
        return pending_.value();
    }
    // For the next render(): the window still shows the last frame's picture, and the interface
    // drawn over this one changes it only inside `interfaceChanged` (an empty area: nowhere; none:
    // everywhere). Where the frame is a backdrop drawn smaller, render() then draws only inside the
    // union of that and the backdrop's own changes (windowArea()); otherwise the whole window.
    void keepWindowPicture(std::optional<PixelArea> interfaceChanged) {
        keepWindow_ = true;
        interfaceChanged_ = interfaceChanged;
    }
    // The window's area the last render() drew (and the interface must draw over): none for all.
    const std::optional<PixelArea>& windowArea() const { return windowArea_; }
    // Every frame drawn whole (--redraw always), or (the default) a backdrop drawn smaller kept from
    // the last frame while the scene's fingerprint is the same: the picture is the same either way.
    void setRedrawAlways(bool on) { redrawAlways_ = on; }

  protected:
    // The fingerprint's parts fingerprint() took for this frame, or fresh ones; valid until the next
    // call of either.
    const SceneParts& takeFingerprint(const Scene& scene, int width, int height) {
        const PendingFor wanted{&scene, width, height};
        if (pendingFor_ != wanted) takeSceneParts(scene, width, height, pending_);
        pendingFor_.reset();
        return pending_;
    }

    CameraPassHook mainCameraPass_;
    CameraPassArea mainCameraPassArea_;
    bool redrawAlways_ = false;
    bool keepWindow_ = false;
    std::optional<PixelArea> interfaceChanged_, windowArea_;

  private:
    struct PendingFor {
        const Scene* scene;
        int width, height;
        bool operator==(const PendingFor&) const = default;
    };
    SceneParts pending_;
    std::optional<PendingFor> pendingFor_;
};

} // namespace rr
