/*
 * Matrix, box and frustum arithmetic for placing things in a scene and telling what a camera can
 * see. Matrices are stored column by column, so at(1, 3) is m[13], and act on column vectors: in a
 * * b, b is applied first. A view-projection matrix yields six inward-facing planes for visibility
 * tests, and transformBounds carries a box from one space to another. Nothing here keeps state
 * between calls.
 */
#include "platform/render/render_math.h"

#include <cmath>

namespace rr {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    // Only the last column is written, so this relies on a new Mat4 being the identity.
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    // Columns are the rotated unit axes, each scaled.
    Vec3 ax = q * Vec3{1, 0, 0} * s.x;
    Vec3 ay = q * Vec3{0, 1, 0} * s.y;
    Vec3 az = q * Vec3{0, 0, 1} * s.z;
    Mat4 r;
    r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = ax.z, r.m[3] = 0;
    r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = ay.z, r.m[7] = 0;
    r.m[8] = az.x, r.m[9] = az.y, r.m[10] = az.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    for (float& v : r.m)
        v = 0;
    // A point's x is divided by the aspect as well, so a wide window shows more to the sides at
    // the same vertical angle.
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // With row 3 below this maps depth n to -1 and f to 1 after the division by w. For n = 1 and f
    // = 3 the entries are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, depth 3 gives (6 - 3) / 3 = 1.
    // n and f must differ.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // w becomes the view-space z, so the camera looks along +z.
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // The conjugate is the inverse only for a unit quaternion, hence the normalizing first.
    Quat inv = rotation.normalized().conjugate();
    Vec3 ax = inv * Vec3{1, 0, 0};
    Vec3 ay = inv * Vec3{0, 1, 0};
    Vec3 az = inv * Vec3{0, 0, 1};
    // The inverse of "rotate, then move" is "move back, then rotate back", so the translation has
    // to be rotated too.
    Vec3 t = inv * (-position);
    Mat4 r;
    r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = ax.z;
    r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = ay.z;
    r.m[8] = az.x, r.m[9] = az.y, r.m[10] = az.z;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Leaves out the bottom row and the division by w, so it suits matrices without a projection;
// transform() keeps w.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::transform(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformNormal(Vec3 n) const {
    // The cofactors of the upper 3x3 are its inverse transpose times the determinant.
    Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    // Needs no division by the determinant, so a shape flattened along one axis still gets a
    // normal. A negative determinant would leave the result pointing the wrong way, which the sign
    // change below undoes.
    Vec3 t = cross(c1, c2) * n.x + cross(c2, c0) * n.y + cross(c0, c1) * n.z;
    return (determinant3() < 0 ? t * -1.0f : t).normalized();
}

float Mat4::determinant3() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Bounds transformBounds(const Mat4& m, const Bounds& local) {
    Vec3 c = m.transformPoint(local.center());
    Vec3 e = local.extents();
    // Absolute values add up the farthest reach of the eight corners along each axis. A square
    // with extents 1 and 1 turned by 45 degrees gets about 1.41 both ways: the new box encloses
    // the old one, often loosely.
    Vec3 r{std::fabs(m.at(0, 0)) * e.x + std::fabs(m.at(0, 1)) * e.y + std::fabs(m.at(0, 2)) * e.z,
           std::fabs(m.at(1, 0)) * e.x + std::fabs(m.at(1, 1)) * e.y + std::fabs(m.at(1, 2)) * e.z,
           std::fabs(m.at(2, 0)) * e.x + std::fabs(m.at(2, 1)) * e.y + std::fabs(m.at(2, 2)) * e.z};
    return Bounds::fromCenterExtents(c, r);
}

Frustum Frustum::fromViewProjection(const Mat4& vp) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
    Frustum f;
    auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    // Clip space keeps -w <= x <= w, so row 3 plus row 0 is the plane where x + w >= 0. The order
    // is left, right, bottom, top, near, far.
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    for (Vec4& p : f.planes) {
        // Unit normals make the plane equation give a true distance. A plane without a direction
        // is left as it is, to avoid dividing by zero.
        float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
    }
    // Dotted with a box's extents, this gives the box's reach towards the plane without trying its
    // corners.
    for (int i = 0; i < 6; ++i)
        f.absNormal[i] = {std::fabs(f.planes[i].x), std::fabs(f.planes[i].y), std::fabs(f.planes[i].z)};
    return f;
}

// A point exactly on a plane counts as inside.
bool Frustum::contains(Vec3 p) const {
    for (const Vec4& pl : planes)
        if (pl.x * p.x + pl.y * p.y + pl.z * p.z + pl.w < 0) return false;
    return true;
}

} // namespace rr
