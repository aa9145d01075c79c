#include "platform/render/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/check.h"

namespace rr {

namespace {

// Facets around the y axis and latitude bands pole to pole, near and far: few enough to read as
// low-poly, and fewer still where a shape covers only a few pixels.
struct Detail {
    int segments, bands;
};
constexpr Detail kDetail[kMeshDetailLevels] = {{10, 6}, {6, 4}};

class Builder {
  public:
    // Corners with the same position and uv are one vertex while the shape is built; finish() gives
    // each face's corners a vertex of its own where faces meeting there lie in different planes.
    uint32_t vertex(Vec3 p, float u, float v) {
        auto key = std::make_tuple(p.x, p.y, p.z, u, v);
        auto [it, added] = index_.try_emplace(key, static_cast<uint32_t>(mesh.vertices.size()));
        if (added) mesh.vertices.push_back({p, u, v, {}});
        return it->second;
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // Four corners in order around the quad (either direction).
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Turns every triangle to face away from `inside` (the shapes are convex), drops slivers, and
    // takes the bounds from the vertices.
    MeshData finish(Vec3 inside) {
        std::vector<uint32_t> kept;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            Vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
                 pc = mesh.vertices[c].position;
            Vec3 n = cross(pb - pa, pc - pa);
            if (n.lengthSquared() < 1e-12f) continue;
            if (dot(n, (pa + pb + pc) * (1.0f / 3.0f) - inside) < 0) std::swap(b, c);
            kept.insert(kept.end(), {a, b, c});
        }
        mesh.indices = std::move(kept);
        giveFacesTheirNormals();
        mesh.bounds = Bounds::empty();
        for (const MeshVertex& v : mesh.vertices)
            mesh.bounds.encapsulate(v.position);
        return std::move(mesh);
    }

    MeshData mesh;

  private:
    // Each corner carries the normal of the face it belongs to, so the shader shades each face flat
    // from its vertices; a vertex that faces in different planes share is split, one a plane (the
    // two triangles of a flat quad keep sharing theirs).
    void giveFacesTheirNormals() {
        std::vector<MeshVertex> split;
        std::vector<std::vector<uint32_t>> copies(mesh.vertices.size());
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            uint32_t* corner = &mesh.indices[i];
            Vec3 pa = mesh.vertices[corner[0]].position, pb = mesh.vertices[corner[1]].position,
                 pc = mesh.vertices[corner[2]].position;
            Vec3 n = cross(pb - pa, pc - pa).normalized();
            for (int k = 0; k < 3; ++k) {
                std::vector<uint32_t>& mine = copies[corner[k]];
                auto same = std::find_if(mine.begin(), mine.end(),
                                         [&](uint32_t c) { return dot(split[c].normal, n) > 1.0f - 1e-5f; });
                if (same != mine.end()) {
                    corner[k] = *same;
                    continue;
                }
                MeshVertex v = mesh.vertices[corner[k]];
                v.normal = n;
                mine.push_back(static_cast<uint32_t>(split.size()));
                corner[k] = mine.back();
                split.push_back(v);
            }
        }
        mesh.vertices = std::move(split);
    }

    std::map<std::tuple<float, float, float, float, float>, uint32_t> index_;
};

MeshData makeBox() {
    Builder b;
    // Each face: its outward axis and two in-plane axes (u to the right, v up as seen from outside).
    struct Face {
        Vec3 n, u, v;
    };
    const std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    }};
    for (const Face& f : faces) {
        Vec3 c = f.n * 0.5f;
        uint32_t i0 = b.vertex(c - f.u * 0.5f - f.v * 0.5f, 0, 0);
        uint32_t i1 = b.vertex(c + f.u * 0.5f - f.v * 0.5f, 1, 0);
        uint32_t i2 = b.vertex(c + f.u * 0.5f + f.v * 0.5f, 1, 1);
        uint32_t i3 = b.vertex(c - f.u * 0.5f + f.v * 0.5f, 0, 1);
        b.quad(i0, i1, i2, i3);
    }
    return b.finish({0, 0, 0});
}

Vec3 ring(int i, int segments, float radius, float y) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {std::sin(a) * radius, y, std::cos(a) * radius};
}

// The facets lie inside the round shape they stand for; its bounds are those of the true shape,
// the same at every level of detail.
MeshData round(MeshData m) {
    m.bounds.min.x = m.bounds.min.z = -0.5f;
    m.bounds.max.x = m.bounds.max.z = 0.5f;
    return m;
}

void addCap(Builder& b, int segments, float y) {
    uint32_t centre = b.vertex({0, y, 0}, 0.5f, 0.5f);
    for (int i = 0; i < segments; ++i) {
        Vec3 p = ring(i, segments, 0.5f, y), q = ring(i + 1, segments, 0.5f, y);
        b.triangle(centre, b.vertex(p, p.x + 0.5f, p.z + 0.5f), b.vertex(q, q.x + 0.5f, q.z + 0.5f));
    }
}

MeshData makeCylinder(Detail d) {
    Builder b;
    const int n = d.segments;
    for (int i = 0; i < n; ++i) {
        float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        b.quad(b.vertex(ring(i, n, 0.5f, -0.5f), u0, 0), b.vertex(ring(i + 1, n, 0.5f, -0.5f), u1, 0),
               b.vertex(ring(i + 1, n, 0.5f, 0.5f), u1, 1), b.vertex(ring(i, n, 0.5f, 0.5f), u0, 1));
    }
    addCap(b, n, 0.5f);
    addCap(b, n, -0.5f);
    return round(b.finish({0, 0, 0}));
}

// A sphere of radius 0.5 cut at the equator, its halves pulled `stretch` apart and joined by a
// straight band: 0 gives the sphere, 1 the capsule.
MeshData makeRounded(Detail d, float stretch) {
    Builder b;
    const int n = d.segments, bands = d.bands;
    float height = 1.0f + stretch;
    auto add = [&](int seg, int band, float shift) {
        float lat = kPi * (static_cast<float>(band) / static_cast<float>(bands) - 0.5f);
        // The poles are exact, so every corner there is one vertex per uv.
        float r = band == 0 || band == bands ? 0.0f : std::cos(lat) * 0.5f;
        Vec3 p = ring(seg, n, r, std::sin(lat) * 0.5f + shift);
        return b.vertex(p, static_cast<float>(seg) / static_cast<float>(n), p.y / height + 0.5f);
    };
    for (int band = 0; band < bands; ++band) {
        float shift = (band * 2 < bands ? -0.5f : 0.5f) * stretch;
        for (int s = 0; s < n; ++s)
            b.quad(add(s, band, shift), add(s + 1, band, shift), add(s + 1, band + 1, shift),
                   add(s, band + 1, shift));
    }
    if (stretch > 0)
        for (int s = 0; s < n; ++s)
            b.quad(add(s, bands / 2, -0.5f * stretch), add(s + 1, bands / 2, -0.5f * stretch),
                   add(s + 1, bands / 2, 0.5f * stretch), add(s, bands / 2, 0.5f * stretch));
    return round(b.finish({0, 0, 0}));
}

MeshData makeWedge() {
    Builder b;
    const float h = 0.5f;
    Vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}; // bottom corners, back and front
    Vec3 tl{-h, h, -h}, tr{h, h, -h};                                // top edge, at the back
    b.quad(b.vertex(bl, 0, 0), b.vertex(br, 1, 0), b.vertex(fr, 1, 1), b.vertex(fl, 0, 1)); // bottom
    b.quad(b.vertex(br, 0, 0), b.vertex(bl, 1, 0), b.vertex(tl, 1, 1), b.vertex(tr, 0, 1)); // back
    b.quad(b.vertex(fl, 0, 0), b.vertex(fr, 1, 0), b.vertex(tr, 1, 1), b.vertex(tl, 0, 1)); // slope
    b.triangle(b.vertex(bl, 0, 0), b.vertex(fl, 1, 0), b.vertex(tl, 0, 1));                 // left
    b.triangle(b.vertex(fr, 0, 0), b.vertex(br, 1, 0), b.vertex(tr, 1, 1));                 // right
    return b.finish({0, -0.25f, -0.2f});
}

MeshData makePlane() {
    Builder b;
    b.quad(b.vertex({-0.5f, 0, -0.5f}, 0, 0), b.vertex({0.5f, 0, -0.5f}, 1, 0),
           b.vertex({0.5f, 0, 0.5f}, 1, 1), b.vertex({-0.5f, 0, 0.5f}, 0, 1));
    return b.finish({0, -1, 0});
}

} // namespace

const MeshData& primitiveMesh(MeshShape shape, int detail) {
    using Level = std::array<MeshData, kMeshShapeCount>;
    static const std::array<Level, kMeshDetailLevels> meshes = [] {
        std::array<Level, kMeshDetailLevels> all;
        all[0] = {makeBox(),
                  makeCylinder(kDetail[0]),
                  makeRounded(kDetail[0], 0),
                  makeRounded(kDetail[0], 1),
                  makeWedge(),
                  makePlane()};
        // Coarser levels only for the round shapes; the flat ones are the same object at every level.
        for (int l = 1; l < kMeshDetailLevels; ++l) {
            all[l][static_cast<int>(MeshShape::cylinder)] = makeCylinder(kDetail[l]);
            all[l][static_cast<int>(MeshShape::sphere)] = makeRounded(kDetail[l], 0);
            all[l][static_cast<int>(MeshShape::capsule)] = makeRounded(kDetail[l], 1);
        }
        return all;
    }();
    int i = static_cast<int>(shape);
    // Scene data reads only the names of the shapes: another value is a bug in the code.
    RR_ASSERT(i >= 0 && i < kMeshShapeCount, "no such mesh shape");
    bool round = shape == MeshShape::cylinder || shape == MeshShape::sphere || shape == MeshShape::capsule;
    return meshes[round ? std::clamp(detail, 0, kMeshDetailLevels - 1) : 0][i];
}

} // namespace rr
