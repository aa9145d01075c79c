#pragma once
// The unit primitives every MeshRenderer draws: built once, in code, on first use. Triangles wind
// so that cross(b - a, c - a) points out of the shape (clockwise on screen from outside, as the
// renderer's left-handed view sees them). Each corner carries its face's outward normal (corners
// where faces of different planes meet are one vertex a plane), so shading is flat.
#include <cstdint>
#include <vector>

#include "platform/render/bounds.h"

namespace rr {

enum class MeshShape { box, cylinder, sphere, capsule, wedge, plane };
constexpr int kMeshShapeCount = 6;
static_assert(static_cast<int>(MeshShape::plane) + 1 == kMeshShapeCount, "one mesh a shape");
// Level 0 is the full shape; higher levels have fewer facets, for shapes far away. The flat
// shapes (box, wedge, plane) are the same object at every level.
constexpr int kMeshDetailLevels = 2;

struct MeshVertex {
    Vec3 position;
    float u = 0, v = 0;
    Vec3 normal; // of the face the vertex belongs to, outward, unit length
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;
};

// Box 1x1x1; cylinder diameter 1 height 1 along y; sphere diameter 1; capsule diameter 1 height 2
// along y; wedge a box whose top slopes from full height at -z to nothing at +z; plane 1x1 in xz
// facing +y. All centred on the origin.
const MeshData& primitiveMesh(MeshShape shape, int detail = 0);

} // namespace rr
