// The game's icon: the player's first vehicle, drawn from the very primitives the game renders it
// with (its template in the scene data), seen from the front left and a little above, on a clear
// background. The build runs it, so the icon follows the vehicle whenever the vehicle changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/primitive_mesh.h"
#include "platform/scene/scene_data.h"

using namespace rr;

namespace {

// Loads a scene, finds the player vehicle's template and rasterizes it in software into a small
// PNG with a transparent background. Control runs one way: collect walks the entity tree and turns
// mesh faces into lit, flat-coloured triangles in view space, main measures their bounds and
// scales them to an enlarged canvas, Canvas::fill settles visibility with a depth buffer, and main
// averages the samples down to the final pixels. The bounds need the complete triangle list, so
// nothing can be drawn until collect has finished.
struct Triangle {
    Vec3 a, b, c; // on the picture: x right, y down, z away from the eye (all in the picture's scale)
    Vec3 color;
};

// Where the eye sits: ahead of the vehicle, to its left and above, looking back at it.
struct View {
    // The members initialize in declaration order, and right and up are computed from forward, so
    // forward must stay first.
    Vec3 forward = Vec3{0.8f, -0.5f, -1.0f}.normalized();
    Vec3 right = cross(Vec3{0, 1, 0}, forward).normalized();
    Vec3 up = cross(forward, right);
    Vec3 light = Vec3{0.3f, 1.0f, 0.7f}.normalized();
    // A parallel projection: distance does not shrink anything, and z serves only for depth
    // comparison. The up component is negated because picture rows count downward.
    Vec3 toPicture(Vec3 p) const { return {dot(p, right), -dot(p, up), dot(p, forward)}; }
};

bool shown(const Entity& e) {
    // activeSelf is the entity's own flag, so the walk goes up to the root: one inactive ancestor
    // hides it.
    for (const Entity* p = &e; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Every face of every shown renderer of the tree, lit once, in picture space.
void collect(const Entity& e, const View& view, std::vector<Triangle>& out) {
    if (!shown(e)) return;
    for (const auto& c : e.components()) {
        auto* r = dynamic_cast<const MeshRenderer*>(c.get());
        if (!r) continue;
        Mat4 m = r->worldMatrix();
        // A negative determinant means the transform mirrors the mesh, which reverses the winding
        // and would turn the computed normal inward.
        bool mirrored = m.determinant3() < 0;
        const MeshData& mesh = primitiveMesh(r->shape);
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = m.transformPoint(mesh.vertices[mesh.indices[i + k]].position);
            Vec3 n = cross(w[1] - w[0], w[2] - w[0]);
            if (mirrored) n = n * -1.0f;
            // A triangle collapsed to a line or point has no direction to normalize.
            if (n.length() <= 0) continue;
            n = n.normalized();
            if (dot(n, view.forward) >= 0) continue; // faces away from the eye
            // Light ranges from 0.5 for a face turned away from it to 1 for one facing it;
            // emission then closes the gap to full colour. With lit 0.5 and emission 0.5 the
            // factor is 0.75.
            float lit = 0.5f + 0.5f * std::max(0.0f, dot(n, view.light));
            Vec3 col = r->color * (lit + r->emission * (1 - lit));
            out.push_back({view.toPicture(w[0]), view.toPicture(w[1]), view.toPicture(w[2]), col});
        }
    }
    for (const Entity* child : e.children())
        collect(*child, view, out);
}

struct Canvas {
    int size;
    std::vector<float> depth;
    std::vector<Vec3> color;
    std::vector<bool> covered;
    explicit Canvas(int s)
        : size(s), depth(static_cast<size_t>(s) * s, std::numeric_limits<float>::max()),
          color(static_cast<size_t>(s) * s), covered(static_cast<size_t>(s) * s) {}

    void fill(const Triangle& t) {
        // Twice the signed area of p, q and the point. Dividing by the triangle's own area makes
        // inside weights positive for either winding.
        auto edge = [](Vec3 p, Vec3 q, float x, float y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        float area = edge(t.a, t.b, t.c.x, t.c.y);
        if (std::abs(area) < 1e-9f) return;
        // The bounding box is clamped to the canvas, which keeps every index below in range.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.x, t.b.x, t.c.x}))));
        int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({t.a.x, t.b.x, t.c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({t.a.y, t.b.y, t.c.y}))));
        int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({t.a.y, t.b.y, t.c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Samples sit at pixel centres. For corners (0,0), (4,0), (0,4) the area is 16,
                // and pixel 0,0 gets weights 0.75, 0.125 and 0.125.
                float px = x + 0.5f, py = y + 0.5f;
                float wa = edge(t.b, t.c, px, py) / area, wb = edge(t.c, t.a, px, py) / area;
                float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                float z = wa * t.a.z + wb * t.b.z + wc * t.c.z;
                size_t i = static_cast<size_t>(y) * size + x;
                // Smaller z is nearer; on a tie the face drawn first stays.
                if (z >= depth[i]) continue;
                depth[i] = z;
                color[i] = t.color;
                covered[i] = true;
            }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: icongen SCENES_FOLDER OUT.png [SIZE]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string out = argv[2];
    const int size = argc == 4 ? std::atoi(argv[3]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icongen: the size must be 16 to 1024 pixels\n");
        return 2;
    }
    Scene scene;
    // The driving scene includes every vehicle's template.
    const std::filesystem::path file = folder / "GamePlay.json";
    // Load errors are printed but do not stop the run; only a missing vehicle does.
    SceneLoadResult loaded = loadSceneFile(scene, file, {.activate = false});
    for (const auto& e : loaded.errors)
        std::fprintf(stderr, "icongen: %s\n", e.c_str());
    const Entity* vehicle = nullptr;
    for (const Entity* t : scene.templates())
        if (t->tag == "Player") {
            vehicle = t;
            break;
        }
    if (!vehicle) {
        std::fprintf(stderr, "icongen: no vehicle (a template tagged \"Player\") in %s\n", file.c_str());
        return 1;
    }

    View view;
    std::vector<Triangle> faces;
    collect(*vehicle, view, faces);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const Triangle& t : faces)
        for (Vec3 p : {t.a, t.b, t.c}) {
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
    // Drawn four times over in each direction and averaged down, for smooth edges.
    constexpr int kSamples = 4;
    const int big = size * kSamples;
    const float margin = 0.06f * big;
    // The larger extent sets one scale for both axes, so proportions hold. At size 256, big is
    // 1024 and the margin 61.44, leaving 901.12 samples for the longer side.
    const float scale = (big - 2 * margin) / std::max(hi[0] - lo[0], hi[1] - lo[1]);
    const float cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
    Canvas canvas(big);
    for (Triangle t : faces) {
        for (Vec3* p : {&t.a, &t.b, &t.c})
            *p = {(p->x - cx) * scale + big / 2.0f, (p->y - cy) * scale + big / 2.0f, p->z};
        canvas.fill(t);
    }

    // Starts zeroed, so pixels that no face touches stay fully transparent.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vec3 sum;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    size_t i = static_cast<size_t>(y * kSamples + sy) * big + (x * kSamples + sx);
                    if (!canvas.covered[i]) continue;
                    sum += canvas.color[i];
                    ++hits;
                }
            uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            if (!hits) continue;
            // Colour is averaged over covered samples only, so edges do not darken; coverage goes
            // into alpha instead. With 4 of 16 samples hit, alpha is 0.25, stored as 64.
            Vec3 c = sum * (1.0f / hits);
            auto byte = [](float v) {
                // Clamping comes before narrowing, as a value above 1 would otherwise wrap around
                // in eight bits.
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            px[0] = byte(c.x), px[1] = byte(c.y), px[2] = byte(c.z);
            px[3] = byte(static_cast<float>(hits) / (kSamples * kSamples));
        }
    if (Status written = writePngRgba(out, size, size, rgba.data()); !written) {
        std::fprintf(stderr, "icongen: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
