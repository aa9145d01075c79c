// StaticBatch's merge, headless: what goes in, what stays out, and rebuilding when members change.
#include <gtest/gtest.h>

#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/static_batch.h"

using namespace rr;

namespace {

// Anything that runs every frame counts as moving its entity.
class Spinner : public ComponentOf<Spinner> {
    // Declares the describe() that is defined outside the class below.
    RR_COMPONENT(Spinner)
  public:
    void update() override { entity().rotateLocal({0, 1, 0}); }
};

} // namespace

// Spinner has no fields for scene data, but the declared function still needs a body.
void Spinner::describe(Describe<Spinner>&) {}
RR_REGISTER_COMPONENT(Spinner)

namespace {

// Builds a small scene under one root for each test. The tests put renderers below the root with
// thing(), add a StaticBatch to the root, and then run one frame, because the merge happens when
// the batch starts.
class Batching : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        // Comes first, since scene() reads through the loop.
        loop = std::make_unique<GameLoop>();
        root = scene().createEntity("Scenery");
        // Away from the origin on purpose: vertices kept in world space by mistake would have z
        // near 100 instead of near 0.
        root->setLocalPosition({0, 0, 100});
    }
    Scene& scene() { return loop->scene(); }
    // The position is relative to the parent, and a null parent means the root. A renderer meant
    // to stay outside the batch has to be created without this helper.
    MeshRenderer* thing(MeshShape shape, Vec3 pos, Entity* parent = nullptr) {
        Entity* e = scene().createEntity("Thing", parent ? parent : root);
        e->setLocalPosition(pos);
        auto* r = e->addComponent<MeshRenderer>();
        r->shape = shape;
        return r;
    }
    // Every level of detail of each shape, the flat ones (the same at each level) once.
    size_t vertexCount(std::initializer_list<MeshShape> shapes) {
        size_t n = 0;
        // Compares addresses, not contents: a level counts as new when the table hands out a
        // different mesh object than for the level before. A shape with one mesh for all levels
        // adds its vertices once, one with a mesh of its own per level adds them all.
        for (MeshShape s : shapes)
            for (int l = 0; l < kMeshDetailLevels; ++l)
                if (l == 0 || &primitiveMesh(s, l) != &primitiveMesh(s, l - 1))
                    n += primitiveMesh(s, l).vertices.size();
        return n;
    }
    std::unique_ptr<GameLoop> loop;
    Entity* root = nullptr;
};

TEST_F(Batching, MergesTheStillRenderersOfTheSubtreeOnStart) {
    // a, b and c should be merged, c through a group that has no renderer itself. Each of the
    // other three misses one condition: one has a component that updates, one is disabled, one is
    // not below the root.
    MeshRenderer* a = thing(MeshShape::box, {0, 0, 0});
    MeshRenderer* b = thing(MeshShape::cylinder, {3, 0, 0});
    Entity* group = scene().createEntity("Group", root);
    MeshRenderer* c = thing(MeshShape::wedge, {0, 0, 5}, group);
    MeshRenderer* spinning = thing(MeshShape::sphere, {6, 0, 0});
    spinning->entity().addComponent<Spinner>();
    MeshRenderer* off = thing(MeshShape::box, {9, 0, 0});
    off->setEnabled(false);
    MeshRenderer* outside = scene().createEntity("Elsewhere")->addComponent<MeshRenderer>();
    auto* batch = root->addComponent<StaticBatch>();
    EXPECT_EQ(batch->memberCount(), 0) << "nothing happens before start";

    loop->frame(1.0f / 60);
    EXPECT_EQ(batch->memberCount(), 3);
    for (MeshRenderer* r : {a, b, c})
        EXPECT_TRUE(r->batched());
    for (MeshRenderer* r : {spinning, off, outside})
        EXPECT_FALSE(r->batched());
    EXPECT_EQ(batch->vertices().size(), vertexCount({MeshShape::box, MeshShape::cylinder, MeshShape::wedge}));
    // Every index must belong to one run of one chunk at one level, so a run left out or counted
    // twice changes the sum. Unlike the vertices, the indices are counted at every level, even for
    // a shape that looks the same at each.
    size_t indices = 0;
    for (const auto& chunk : batch->chunks())
        for (int l = 0; l < kMeshDetailLevels; ++l)
            indices += chunk.indexCount[l] + chunk.plainCount[l];
    EXPECT_EQ(indices, batch->indices().size());
    // The coarse level of the cylinder has fewer triangles than the full one.
    const auto& chunk = batch->chunks().front();
    // No member here has a texture, so their triangles are all in the plain counts.
    EXPECT_LT(chunk.plainCount[1], chunk.plainCount[0]);
}

// The renderer draws a chunk's textured members apart from its plain ones (a shader that samples
// no texture for those), and a run of neighbouring chunks as one draw of each kind.
TEST_F(Batching, KeepsTexturedAndPlainMembersApartAndEachKindOfNeighboursTogether) {
    // Textured, plain and textured again within one cell, so keeping the order of creation would
    // not pass. The fourth box lies one unit past the cell size and starts a second chunk.
    thing(MeshShape::box, {0, 0, 0})->setTexture("brick");
    thing(MeshShape::box, {2, 0, 0});
    thing(MeshShape::box, {3, 0, 0})->setTexture("brick");
    thing(MeshShape::box, {StaticBatch::kCellSize + 1, 0, 0});
    auto* batch = root->addComponent<StaticBatch>();
    loop->frame(1.0f / 60);
    ASSERT_EQ(batch->chunks().size(), 2u);
    const auto& first = batch->chunks()[0];
    const auto& second = batch->chunks()[1];
    const uint32_t box = static_cast<uint32_t>(primitiveMesh(MeshShape::box).indices.size());
    for (int l = 0; l < kMeshDetailLevels; ++l) {
        EXPECT_EQ(first.indexCount[l], 2 * box);
        EXPECT_EQ(first.plainCount[l], box);
        EXPECT_EQ(second.indexCount[l], 0u);
        EXPECT_EQ(second.plainCount[l], box);
        // The second chunk has no textured members, yet its empty run still starts where the first
        // one's ends. Neighbours can then be joined by adding their counts, with no special case
        // for an empty one.
        EXPECT_EQ(second.firstIndex[l], first.firstIndex[l] + first.indexCount[l]);
        EXPECT_EQ(second.plainFirst[l], first.plainFirst[l] + first.plainCount[l]);
        // Goes through the indices because they decide what a draw touches. Layer 0 stands for no
        // texture.
        auto layers = [&](uint32_t from, uint32_t count, bool textured) {
            for (uint32_t i = from; i < from + count; ++i)
                EXPECT_EQ(batch->vertices()[batch->indices()[i]].layer != 0, textured) << "index " << i;
        };
        layers(first.firstIndex[l], first.indexCount[l], true);
        // One range across both chunks, two boxes long.
        layers(first.plainFirst[l], first.plainCount[l] + second.plainCount[l], false);
    }
}

TEST_F(Batching, KeepsTheMeshesInTheBatchEntitysSpaceWithTheirLooks) {
    MeshRenderer* r = thing(MeshShape::box, {2, 0, 0});
    r->size = {2, 2, 2};
    r->color = {0.1f, 0.2f, 0.3f};
    r->emission = 0.5f;
    r->setTexture("brick");
    // With the root turned, world and batch space differ in direction too. Size 2 around x = 2
    // gives x from 1 to 3 in the batch's space, while in the world the box would span about -1 to
    // 1 in x.
    root->setLocalRotation(Quat::euler(0, 90, 0));
    root->addComponent<StaticBatch>();
    loop->frame(1.0f / 60);
    const auto& batch = *root->getComponent<StaticBatch>();
    Bounds local = Bounds::empty();
    for (const BatchVertex& v : batch.vertices()) {
        local.encapsulate(v.position);
        EXPECT_EQ(v.r, 0.1f);
        EXPECT_EQ(v.b, 0.3f);
        EXPECT_EQ(v.emission, 0.5f);
        // The vertex holds the layer as a float, hence the cast.
        EXPECT_EQ(v.layer, static_cast<float>(r->texture.layer));
    }
    // Relative to the batch, not the world.
    for (auto [got, want] : {std::pair{local.min, Vec3{1, -1, -1}}, {local.max, Vec3{3, 1, 1}}}) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
    ASSERT_EQ(batch.chunks().size(), 1u);
}

TEST_F(Batching, GroupsMembersIntoCellsThatCanBeCulledApart) {
    // The first two share a cell; the others lie three cells along z and two cells back along x,
    // which makes three chunks with room between their bounds.
    thing(MeshShape::box, {0, 0, 0});
    thing(MeshShape::box, {1, 0, 1});
    thing(MeshShape::box, {0, 0, StaticBatch::kCellSize * 3});
    thing(MeshShape::box, {-StaticBatch::kCellSize * 2, 0, 0});
    root->addComponent<StaticBatch>();
    loop->frame(1.0f / 60);
    const auto& chunks = root->getComponent<StaticBatch>()->chunks();
    ASSERT_EQ(chunks.size(), 3u);
    for (size_t i = 0; i < chunks.size(); ++i)
        for (size_t j = i + 1; j < chunks.size(); ++j)
            EXPECT_FALSE(chunks[i].bounds.intersects(chunks[j].bounds));
}

TEST_F(Batching, ChangingAMemberRebuildsAndDisablingTheBatchGivesThemBack) {
    MeshRenderer* a = thing(MeshShape::box, {0, 0, 0});
    MeshRenderer* b = thing(MeshShape::box, {2, 0, 0});
    auto* batch = root->addComponent<StaticBatch>();
    loop->frame(1.0f / 60);
    uint32_t v = batch->version();

    b->setEnabled(false);
    // Called directly, so the effect of each change is seen without running another frame.
    batch->refresh();
    EXPECT_EQ(batch->memberCount(), 1);
    // Only asks for a higher version, not for exactly one more, so the number of rebuilds stays
    // open.
    EXPECT_GT(batch->version(), v);
    EXPECT_FALSE(b->batched());

    a->setColor({1, 0, 0});
    batch->refresh();
    // b has left the batch, so the first vertex has to be one of a's.
    EXPECT_EQ(batch->vertices().front().r, 1.0f);

    // Runs before the version is noted, so work left over from the colour change cannot count
    // against the check that follows.
    batch->refresh();
    uint32_t settled = batch->version();
    batch->refresh();
    EXPECT_EQ(batch->version(), settled) << "nothing changed, nothing rebuilt";

    batch->setEnabled(false);
    EXPECT_FALSE(a->batched()) << "a switched-off batch draws nothing, so its members draw themselves";
    batch->setEnabled(true);
    batch->refresh();
    EXPECT_TRUE(a->batched());
}

TEST_F(Batching, ABatchCopiedOutOfATemplateBuildsItsOwn) {
    Entity* t = scene().createTemplate("Block");
    scene().createEntity("Wall", t)->addComponent<MeshRenderer>();
    t->addComponent<StaticBatch>();
    Entity* a = scene().instantiate(*t, {0, 0, 0}, Quat::identity());
    Entity* b = scene().instantiate(*t, {50, 0, 0}, Quat::identity());
    loop->frame(1.0f / 60);
    // One each, not two: a copy gathers the Wall below itself, not its sibling's or the
    // template's. The template is never live, so its own batch stays empty.
    EXPECT_EQ(a->getComponent<StaticBatch>()->memberCount(), 1);
    EXPECT_EQ(b->getComponent<StaticBatch>()->memberCount(), 1);
    EXPECT_EQ(t->getComponent<StaticBatch>()->memberCount(), 0);
    EXPECT_TRUE(a->findChild("Wall")->getComponent<MeshRenderer>()->batched());
}

} // namespace
