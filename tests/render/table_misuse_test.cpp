// Mistakes of the code itself (a shape no table has, a slot of another list) stop a debug or
// sanitizer build at once instead of reading past a table.
#include <gtest/gtest.h>

#include "platform/render/live_list.h"
#include "platform/render/primitive_mesh.h"
#include "support/assertion_test.h"

using namespace rr;

namespace {

class TableMisuseTest : public AssertionTest {};

TEST_F(TableMisuseTest, AMeshShapeBeyondTheTableAsserts) {
    EXPECT_DEATH(primitiveMesh(static_cast<MeshShape>(kMeshShapeCount)), "no such mesh shape");
    EXPECT_DEATH(primitiveMesh(static_cast<MeshShape>(-1)), "no such mesh shape");
}

TEST_F(TableMisuseTest, RemovingASlotOfAnotherListAsserts) {
    int a = 1, b = 2;
    LiveList<int> one, other;
    ListSlot slotA, slotB;
    one.add(&a, slotA);
    other.add(&b, slotB);
    ListSlot stray;
    stray.index = 5;
    EXPECT_DEATH(one.remove(stray), "a slot of another list");
    // Index 0 is taken in both lists, but by another slot.
    ListSlot lookalike;
    lookalike.index = 0;
    EXPECT_DEATH(one.remove(lookalike), "a slot of another list");
    other.remove(slotB);
    EXPECT_TRUE(other.items().empty());
    EXPECT_EQ(one.items().size(), 1u);
}

} // namespace
