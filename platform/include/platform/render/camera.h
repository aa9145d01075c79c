#pragma once
// Camera: draws the scene as seen from its entity, looking along the entity's +z with +y up. The
// renderer draws every enabled camera each frame, lower "depth" first.
#include "platform/render/live_list.h"
#include "platform/render/render_math.h"
#include "platform/scene/describe.h"

namespace rr {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
    RR_COMPONENT(Camera)
  public:
    enum class ClearFlags { skybox, color, depthOnly };

    float fieldOfViewDegrees = 60; // vertical
    // The least horizontal field of view kept on narrow screens (a phone held upright): below it
    // the vertical field widens instead. 0 keeps the vertical field whatever the shape.
    float minHorizontalFieldOfView = 0;
    float nearClip = 0.3f;
    float farClip = 400;
    Vec3 clearColor{0.19f, 0.30f, 0.47f};
    int32_t depth = 0;
    ClearFlags clearFlags = ClearFlags::skybox;

    float fieldOfView() const { return fieldOfViewDegrees; }
    void setFieldOfView(float degrees) { fieldOfViewDegrees = degrees; }
    // The vertical field of view the camera draws with on a screen of that width over height.
    float verticalFieldOfView(float aspect) const;

    // The ray from the camera through a pixel (x right, y down from the top-left corner), starting
    // on the near plane.
    Ray screenPointToRay(float x, float y, int screenW, int screenH) const;
    // A world point in pixels from the top-left corner (x, y) and its distance in front of the
    // camera along its forward (z; negative when behind it).
    Vec3 worldToScreenPoint(Vec3 world, int screenW, int screenH) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Frustum frustum(float aspect) const;

    // The scene's enabled camera tagged "MainCamera", else its enabled camera with the lowest
    // depth; null when the scene has no camera enabled.
    static Camera* main(const Scene& scene);
    // Width over height of the drawable the renderer last drew into (16:9 until it has drawn).
    static float aspect();
    static void setDrawableSize(int width, int height);

    // The scene's enabled cameras, in no particular order.
    static const std::vector<Camera*>& enabledCameras(const Scene& scene) {
        return LiveList<Camera>::in(scene);
    }

    void onEnable() override { LiveList<Camera>::of(scene()).add(this, slot_); }
    void onDisable() override { LiveList<Camera>::leave(slot_); }
    ~Camera() override { LiveList<Camera>::leave(slot_); }

  private:
    ListSlot slot_;
};

} // namespace rr
