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
    // A surface's normal through the matrix (its inverse transpose, so a scaled or mirrored shape's
    // faces keep facing out), unit length.
    Vec3 transformNormal(Vec3 n) const;
    // Determinant of the upper 3x3: negative when the matrix mirrors.
    float determinant3() const;
};

inline const WorldPose& worldPose(const Entity& e) {
    return e.worldPose();
}
inline Mat4 worldMatrix(const Entity& e) {
    const WorldPose& p = e.worldPose();
    return Mat4::trs(p.position, p.rotation, p.scale);
}

// The box that holds `local` after an affine transform.
Bounds transformBounds(const Mat4& m, const Bounds& local);

// Six planes (left, right, bottom, top, near, far) whose positive side is inside.
struct Frustum {
    Vec4 planes[6];    // left, right, bottom, top, near, far; inside is where dot(plane, p) >= 0
    Vec3 absNormal[6]; // the planes' normals with every component made positive
    static Frustum fromViewProjection(const Mat4& viewProjection);
    // Called for every renderer every frame, so it lives here to be inlined.
    bool intersects(const Bounds& b) const {
        Vec3 c = b.center(), e = b.extents();
        // Near plane first: what the camera has passed fails there.
        static constexpr int kOrder[6] = {4, 0, 1, 5, 2, 3};
        for (int i : kOrder) {
            const Vec4& p = planes[i];
            const Vec3& a = absNormal[i];
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + (a.x * e.x + a.y * e.y + a.z * e.z) < 0)
                return false;
        }
        return true;
    }
    bool contains(Vec3 p) const;
};

} // namespace rr
