#pragma once
// The matrices, frusta and world poses the renderer and visibility share. Matrices are column-major
// (as OpenGL takes them) and act on column vectors; the camera's clip space looks along +z.
#include "platform/core/entity.h"
#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace rr {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float at(int row, int col) const { return m[col * 4 + row]; }
    float& at(int row, int col) { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    // Translation * rotation * scale: the engine's own pose composition.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // A perspective projection for a camera looking along +z with +y up, depth mapped to [-1, 1].
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // The view matrix of an eye at `position` turned by `rotation` (scale ignored).
    static Mat4 view(Vec3 position, Quat rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Vec4 transform(Vec4 v) const;
    // Determinant of the upper 3x3: negative when the matrix mirrors.
    float determinant3() const;
};

// World pose of an entity in one walk up its parents (Entity's own getters walk once per call).
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};
WorldPose worldPose(const Entity& e);
inline Mat4 worldMatrix(const Entity& e) {
    WorldPose p = worldPose(e);
    return Mat4::trs(p.position, p.rotation, p.scale);
}

// The box that holds `local` after an affine transform.
Bounds transformBounds(const Mat4& m, const Bounds& local);

// Six planes (left, right, bottom, top, near, far) whose positive side is inside.
struct Frustum {
    Vec4 planes[6];
    static Frustum fromViewProjection(const Mat4& viewProjection);
    bool intersects(const Bounds& b) const;
    bool contains(Vec3 p) const;
};

} // namespace rr
