// The renderer's geometry without a window: the unit primitives, renderers' world bounds, the
// camera's rays and projections, and the procedural textures.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_math.h"

using namespace rr;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct ShapeCase {
    MeshShape shape;
    const char* name;
    Bounds bounds;
    float volume; // of the faceted mesh; 0 for the open plane
    float tolerance;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Primitives : public ::testing::TestWithParam<ShapeCase> {};

// The divergence theorem turns the faces' signed volumes into the enclosed volume: right only when
// the mesh is closed and every face points outwards.
TEST_P(Primitives, AreClosedFaceOutwardsAndFillTheirUnitSize) {
    const ShapeCase& c = GetParam();
    for (int level = 0; level < kMeshDetailLevels; ++level) {
        const MeshData& m = primitiveMesh(c.shape, level);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        expectNear(m.bounds.min, c.bounds.min, 1e-5f, "min");
        expectNear(m.bounds.max, c.bounds.max, 1e-5f, "max");
        float volume = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
            volume += dot(a, cross(b, d)) / 6;
            for (Vec3 p : {a, b, d})
                EXPECT_TRUE(m.bounds.contains(p));
            if (c.shape == MeshShape::plane) {
                EXPECT_GT(cross(b - a, d - a).y, 0) << "the plane faces +y";
            }
        }
        EXPECT_NEAR(volume, c.volume, c.tolerance) << "detail level " << level;
    }
}

// Shading takes each face's normal from its corners, so every corner of every triangle must carry
// that triangle's own outward normal, at each level of detail.
TEST_P(Primitives, EveryCornerCarriesItsFacesNormal) {
    const ShapeCase& c = GetParam();
    for (int level = 0; level < kMeshDetailLevels; ++level) {
        const MeshData& m = primitiveMesh(c.shape, level);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &d = m.vertices[m.indices[i + 2]];
            Vec3 face = cross(b.position - a.position, d.position - a.position).normalized();
            for (const MeshVertex* v : {&a, &b, &d})
                expectNear(v->normal, face, 1e-3f,
                           std::string(c.name) + " triangle " + std::to_string(i / 3));
        }
    }
}

// A face's normal through a placement must be the placed face's own: squeezed, turned and mirrored
// (where the winding turns over, and the renderer winds it back) alike.
TEST(Primitives, ANormalFollowsItsFaceThroughScaleTurnAndMirror) {
    const Vec3 scales[] = {{1, 1, 1}, {3, 0.25f, 1}, {-2, 1, 0.5f}, {1, -1, -4}};
    const MeshData& m = primitiveMesh(MeshShape::box);
    for (Vec3 scale : scales) {
        Mat4 place = Mat4::trs({1, 2, 3}, Quat::euler(30, 70, -20), scale);
        float turn = place.determinant3() < 0 ? -1.0f : 1.0f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            Vec3 pa = place.transformPoint(a.position),
                 pb = place.transformPoint(m.vertices[m.indices[i + 1]].position),
                 pc = place.transformPoint(m.vertices[m.indices[i + 2]].position);
            Vec3 face = (cross(pb - pa, pc - pa) * turn).normalized();
            expectNear(place.transformNormal(a.normal), face, 1e-4f, "triangle " + std::to_string(i / 3));
        }
    }
}

// An n-gon of radius 0.5 has area n/8 sin(2 pi / n); the levels have 10 and 6 facets around.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        ShapeCase{MeshShape::box, "box", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 1, 1e-5f},
        ShapeCase{MeshShape::wedge, "wedge", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 0.5f, 1e-5f},
        ShapeCase{MeshShape::plane, "plane", {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}, 0, 1e-5f},
        // Between the hexagonal prism (0.65) and the true cylinder (0.785).
        ShapeCase{
            MeshShape::cylinder, "cylinder", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 0.72f, 0.075f},
        ShapeCase{MeshShape::sphere, "sphere", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 0.40f, 0.13f},
        // A cylinder of height 1 between two half spheres.
        ShapeCase{MeshShape::capsule, "capsule", {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, 1.12f, 0.21f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, TheWedgeSlopesFromFullHeightAtTheBackToNothingAtTheFront) {
    const MeshData& m = primitiveMesh(MeshShape::wedge);
    for (const MeshVertex& v : m.vertices) {
        if (v.position.z > 0.49f) {
            EXPECT_NEAR(v.position.y, -0.5f, 1e-6f) << "nothing stands at +z";
        }
    }
    bool tallBack = false;
    for (const MeshVertex& v : m.vertices)
        if (v.position.z < -0.49f && v.position.y > 0.49f) tallBack = true;
    EXPECT_TRUE(tallBack);
}

// A renderer's world bounds: its primitive sized, turned and placed in its entity's space, then the
// entity's own pose (and its parent's).
struct BoundsCase {
    const char* what;
    MeshShape shape;
    Vec3 size, offset, rotation;
    Vec3 position, euler, scale;
    Bounds expected;
};
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.what;
}

class RendererBounds : public ::testing::TestWithParam<BoundsCase> {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;
};

TEST_P(RendererBounds, FollowSizeOffsetRotationAndTheEntity) {
    const BoundsCase& c = GetParam();
    Scene scene;
    Entity* parent = scene.createEntity("Parent");
    parent->setLocalScale({2, 2, 2});
    Entity* e = scene.createEntity("Thing", parent);
    e->setLocalPosition(c.position);
    e->setLocalRotation(Quat::euler(c.euler));
    e->setLocalScale(c.scale);
    auto* r = e->addComponent<MeshRenderer>();
    r->shape = c.shape;
    r->size = c.size;
    r->offset = c.offset;
    r->rotation = c.rotation;
    Bounds b = r->worldBounds();
    expectNear(b.min, c.expected.min, 1e-4f, "min");
    expectNear(b.max, c.expected.max, 1e-4f, "max");
}

// The parent doubles everything: positions and sizes below are twice the entity's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBounds,
    ::testing::Values(
        BoundsCase{
            "a unit box", MeshShape::box, {1, 1, 1}, {}, {}, {}, {}, {1, 1, 1}, {{-1, -1, -1}, {1, 1, 1}}},
        BoundsCase{"sized and placed",
                   MeshShape::box,
                   {2, 1, 4},
                   {},
                   {},
                   {1, 2, 3},
                   {},
                   {1, 1, 1},
                   {{0, 3, 2}, {4, 5, 10}}},
        BoundsCase{"offset in the entity's space",
                   MeshShape::box,
                   {1, 1, 1},
                   {0, 0, 1},
                   {},
                   {},
                   {0, 90, 0},
                   {1, 1, 1},
                   {{1, -1, -1}, {3, 1, 1}}},
        BoundsCase{"turned a quarter about y",
                   MeshShape::box,
                   {4, 1, 1},
                   {},
                   {0, 90, 0},
                   {},
                   {},
                   {1, 1, 1},
                   {{-1, -1, -4}, {1, 1, 4}}},
        BoundsCase{"size before the entity's scale",
                   MeshShape::box,
                   {1, 1, 1},
                   {},
                   {},
                   {},
                   {},
                   {3, 1, 1},
                   {{-3, -1, -1}, {3, 1, 1}}},
        BoundsCase{"a capsule is two high",
                   MeshShape::capsule,
                   {1, 1, 1},
                   {},
                   {},
                   {},
                   {},
                   {1, 1, 1},
                   {{-1, -2, -1}, {1, 2, 1}}},
        BoundsCase{"a plane is flat",
                   MeshShape::plane,
                   {10, 1, 100},
                   {},
                   {},
                   {0, -0.5f, 0},
                   {},
                   {1, 1, 1},
                   {{-10, -1, -100}, {10, -1, 100}}},
        BoundsCase{"turned 45 degrees grows",
                   MeshShape::box,
                   {1, 1, 1},
                   {},
                   {},
                   {},
                   {0, 45, 0},
                   {1, 1, 1},
                   {{-1.41421f, -1, -1.41421f}, {1.41421f, 1, 1.41421f}}}),
    [](const auto& info) { return std::to_string(info.index); });

class CameraMath : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        Entity* e = scene.createEntity("Camera");
        e->setLocalPosition({1, 2, 3});
        e->setLocalRotation(Quat::euler(10, 30, 0));
        cam = e->addComponent<Camera>();
    }
    Scene scene;
    Camera* cam = nullptr;
};

TEST_F(CameraMath, TheCentreRayRunsAlongForwardFromTheNearPlane) {
    Ray r = cam->screenPointToRay(640, 360, 1280, 720);
    expectNear(r.direction, cam->entity().forward(), 1e-5f, "direction");
    expectNear(r.origin, cam->entity().position() + cam->entity().forward() * cam->nearClip, 1e-5f, "origin");
}

TEST_F(CameraMath, APointOnAPixelsRayProjectsBackToThatPixel) {
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1280.0f, 720.0f}, {100.0f, 600.0f}, {1000.0f, 50.0f}}) {
        Ray r = cam->screenPointToRay(x, y, 1280, 720);
        Vec3 s = cam->worldToScreenPoint(r.point(25), 1280, 720);
        EXPECT_NEAR(s.x, x, 1e-2f);
        EXPECT_NEAR(s.y, y, 1e-2f);
        EXPECT_GT(s.z, 0);
    }
}

TEST_F(CameraMath, TheTopLeftCornerLooksUpAndLeftByHalfTheFieldOfView) {
    cam->entity().setLocalRotation(Quat::identity());
    cam->setFieldOfView(90);
    EXPECT_EQ(cam->fieldOfView(), 90);
    Ray r = cam->screenPointToRay(0, 0, 200, 100);
    Vec3 d = r.direction * (1 / r.direction.z);
    EXPECT_NEAR(d.y, 1, 1e-5f) << "tan(45 degrees) up";
    EXPECT_NEAR(d.x, -2, 1e-5f) << "twice that to the left at 2:1";
    Vec3 behind = cam->worldToScreenPoint({1, 2, -7}, 200, 100);
    EXPECT_NEAR(behind.z, -10, 1e-4f) << "negative depth behind the camera";
}

TEST(ProceduralTextures, EveryNameMakesAPictureOfItsOwnAndUnknownNamesNone) {
    const auto& names = textureNames();
    ASSERT_EQ(names.front(), "");
    for (const char* n :
         {"asphalt", "roadLines", "grass", "dirt", "checker", "stripes", "brick", "windows", "noise"})
        EXPECT_GT(textureLayer(n), 0) << n;
    EXPECT_EQ(textureLayer("marble"), -1);
    std::vector<std::vector<uint8_t>> all;
    for (const std::string& n : names) {
        auto px = generateTexture(n);
        ASSERT_EQ(px.size(), static_cast<size_t>(kTextureSize * kTextureSize * 4));
        EXPECT_EQ(px, generateTexture(n)) << n << " is made the same every time";
        if (!n.empty()) {
            int lo = 255, hi = 0;
            for (size_t i = 0; i < px.size(); i += 4)
                lo = std::min<int>(lo, px[i + 1]), hi = std::max<int>(hi, px[i + 1]);
            EXPECT_GT(hi - lo, 10) << n << " is not one flat colour";
        }
        for (const auto& other : all)
            EXPECT_NE(px, other) << n;
        all.push_back(std::move(px));
    }
}

// The array the renderer uploads, painted a layer a thread (ahead of need or on the spot), holds
// each layer's own pictures in layer order, byte for byte.
TEST(ProceduralTextures, TheArrayPaintedOnThreadsIsEveryLayerInOrder) {
    std::vector<uint8_t> expected;
    for (const std::string& n : textureNames()) {
        auto px = generateTexture(n);
        expected.insert(expected.end(), px.begin(), px.end());
    }
    EXPECT_EQ(paintTextureArray(), expected);
    paintTextureArrayAhead();
    paintTextureArrayAhead(); // asked twice: still one painting
    EXPECT_EQ(takeTextureArray(), expected);
    EXPECT_EQ(takeTextureArray(), expected) << "nothing left ahead: painted on the spot";
}

// Tileable: the jump from the last column to the first (and last row to the first) is no bigger
// than the jump across the middle, where the patterns' cells also meet.
TEST(ProceduralTextures, TileWithoutSeams) {
    for (const std::string& n : textureNames()) {
        if (n.empty()) continue;
        auto px = generateTexture(n);
        auto at = [&](int x, int y) {
            return static_cast<int>(px[(static_cast<size_t>(y) * kTextureSize + x) * 4]);
        };
        const int mid = kTextureSize / 2, last = kTextureSize - 1;
        double middleX = 0, middleY = 0, seamX = 0, seamY = 0;
        for (int i = 0; i < kTextureSize; ++i) {
            middleX += std::abs(at(mid - 1, i) - at(mid, i));
            middleY += std::abs(at(i, mid - 1) - at(i, mid));
            seamX += std::abs(at(last, i) - at(0, i));
            seamY += std::abs(at(i, last) - at(i, 0));
        }
        // A little slack per pixel for the noise's own grain.
        EXPECT_LE(seamX, middleX + 6.0 * kTextureSize) << n;
        EXPECT_LE(seamY, middleY + 6.0 * kTextureSize) << n;
    }
}

TEST(ProceduralTextures, RoadLinesHaveSolidEdgesAndADashedCentre) {
    auto px = generateTexture("roadLines");
    auto bright = [&](int x, int y) { return px[(static_cast<size_t>(y) * kTextureSize + x) * 4] > 180; };
    int edge = kTextureSize * 5 / 100, centre = kTextureSize / 2;
    int edgeRows = 0, centreRows = 0;
    for (int y = 0; y < kTextureSize; ++y) {
        edgeRows += bright(edge, y) && bright(kTextureSize - 1 - edge, y);
        centreRows += bright(centre, y);
    }
    EXPECT_EQ(edgeRows, kTextureSize) << "the edge lines run the whole length";
    EXPECT_GT(centreRows, kTextureSize / 3);
    EXPECT_LT(centreRows, kTextureSize * 2 / 3) << "the centre line is dashed";
    EXPECT_FALSE(bright(kTextureSize / 4, kTextureSize / 2)) << "asphalt between the lines";
}

TEST(MeshRendererTexture, AnUnknownNameLeavesItUntexturedWithOneLine) {
    Scene scene;
    auto* r = scene.createEntity("Thing")->addComponent<MeshRenderer>();
    r->setTexture("brick");
    EXPECT_EQ(r->texture.name, "brick");
    EXPECT_EQ(r->texture.layer, textureLayer("brick"));
    LogCapture log;
    r->setTexture("marble");
    EXPECT_EQ(r->texture.name, "");
    EXPECT_EQ(r->texture.layer, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("marble"), std::string::npos);
}

} // namespace
