/*
 * Picks the scene's main camera and converts between world space and screen pixels. The
 * projection, the frustum and both point conversions go through verticalFieldOfView, so picking
 * matches the picture as long as they are given the same aspect ratio. That ratio is kept once per
 * Engine and shared by all cameras.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace rr {

namespace {
struct Aspect {
    float value = 16.0f / 9.0f;
};
Aspect& screenAspect() {
    return Engine::current().part<Aspect>();
}
} // namespace

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfViewDegrees);
    d.field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView);
    d.field("nearClip", &Camera::nearClip);
    d.field("farClip", &Camera::farClip);
    d.field("clearColor", &Camera::clearColor);
    d.field("depth", &Camera::depth);
    d.enumField("clearFlags", &Camera::clearFlags, {"skybox", "color", "depthOnly"});
}
RR_REGISTER_COMPONENT(Camera)

float Camera::aspect() {
    return screenAspect().value;
}

void Camera::setDrawableSize(int width, int height) {
    // A size of zero is ignored, so the last good ratio stays and nothing divides by zero.
    if (width > 0 && height > 0)
        screenAspect().value = static_cast<float>(width) / static_cast<float>(height);
}

// The lowest depth wins, first among cameras tagged MainCamera and, if there are none, among all
// enabled ones. On equal depths the earlier in the list stays; with no enabled camera the result
// is null.
Camera* Camera::main(const Scene& scene) {
    const std::vector<Camera*>& cameras = enabledCameras(scene);
    Camera* best = nullptr;
    for (Camera* c : cameras)
        if (c->entity().tag == "MainCamera" && (!best || c->depth < best->depth)) best = c;
    if (best) return best;
    for (Camera* c : cameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

Mat4 Camera::viewMatrix() const {
    WorldPose p = worldPose(entity());
    return Mat4::view(p.position, p.rotation);
}

// Widens the view on narrow screens until the horizontal minimum fits. With a minimum of 60
// degrees and an aspect of 0.5, tan(30) / 0.5 is 1.155, so about 98 degrees are needed and a
// setting of 60 gives way.
float Camera::verticalFieldOfView(float aspectRatio) const {
    float fov = clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    if (minHorizontalFieldOfView > 0 && aspectRatio > 0) {
        float h = clamp(minHorizontalFieldOfView, 1.0f, 179.0f) * kDegToRad;
        float needed = 2.0f * std::atan(std::tan(h * 0.5f) / aspectRatio) / kDegToRad;
        fov = std::max(fov, std::min(needed, 179.0f));
    }
    return fov;
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    float n = std::max(nearClip, 1e-4f);
    float f = std::max(farClip, n * 1.001f);
    aspectRatio = aspectRatio > 0 ? aspectRatio : 16.0f / 9.0f;
    return Mat4::perspective(verticalFieldOfView(aspectRatio), aspectRatio, n, f);
}

Frustum Camera::frustum(float aspectRatio) const {
    return Frustum::fromViewProjection(projectionMatrix(aspectRatio) * viewMatrix());
}

Ray Camera::screenPointToRay(float x, float y, int screenW, int screenH) const {
    float w = static_cast<float>(std::max(screenW, 1)), h = static_cast<float>(std::max(screenH, 1));
    float ndcX = 2.0f * x / w - 1.0f;
    float ndcY = 1.0f - 2.0f * y / h;
    float t = std::tan(verticalFieldOfView(w / h) * kDegToRad * 0.5f);
    Vec3 local{ndcX * t * (w / h), ndcY * t, 1.0f};
    WorldPose p = worldPose(entity());
    Ray r;
    r.direction = (p.rotation * local).normalized();
    // The local point has a depth of 1, so scaling it by nearClip starts the ray on the near
    // plane.
    r.origin = p.position + p.rotation * (local * std::max(nearClip, 0.0f));
    return r;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenW, int screenH) const {
    float w = static_cast<float>(std::max(screenW, 1)), h = static_cast<float>(std::max(screenH, 1));
    Vec3 v = viewMatrix().transformPoint(world);
    Vec4 clip = projectionMatrix(w / h).transform({v.x, v.y, v.z, 1});
    // A point in the plane of the eye has a w of about zero; it lands at the screen centre instead
    // of dividing by zero.
    float inv = std::fabs(clip.w) > 1e-12f ? 1.0f / clip.w : 0.0f;
    return {(clip.x * inv + 1.0f) * 0.5f * w, (1.0f - clip.y * inv) * 0.5f * h, v.z};
}

} // namespace rr
