// Canvas layout: anchors, pivots, stretching, the canvas scale at phone and desktop sizes, the safe
// area, and layout staying current as widgets and the screen change.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "ui/ui_fixture.h"

using namespace rr;

namespace {

// One widget on one screen. Anchors, pivot and position count y upwards and sizes are in canvas
// units, while expected is in screen pixels with y down. Example: at 1920x1080 the scale is 1.5,
// so a 100x50 widget pinned top-right at (-10, -10) has its right edge at 1920 - 15 = 1905, its
// left at 1905 - 150 = 1755 and its top at 15.
struct LayoutCase {
    const char* what;
    int screenW, screenH;
    float match, margin;
    Vec3 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words in a failure
// instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class Layout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The margin is in canvas units too: 40 at scale 1.5 is 60 pixels, so a 150 pixel square in the
// bottom-left corner starts at x 60 and y 1080 - 60 - 150 = 870. A stretched size is the anchor
// span plus sizeDelta, held at zero: 1280 - 2000 gives width 0, placed at the pivot's x of 640.
TEST_P(Layout, PlacesTheWidgetInScreenPixelsFromTheTopLeft) {
    const LayoutCase& c = GetParam();
    Canvas::setScreenSize(c.screenW, c.screenH);
    canvas->matchWidthOrHeight = c.match;
    canvas->safeAreaMargin = c.margin;
    auto* rt = scene.createEntity("W", canvasEntity)->addComponent<RectTransform>();
    rt->setAnchorMin(c.anchorMin);
    rt->setAnchorMax(c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setAnchoredPosition(c.position);
    rt->setSizeDelta(c.size);
    // The match and margin are plain fields that take effect at the next layout, so it is asked
    // for here before the rectangle is read.
    canvas->layout();
    Rect r = rt->worldRect();
    // The tolerance is for the scales that have no exact float value, such as the square root
    // behind the 2400x1080 case.
    EXPECT_NEAR(r.x, c.expected.x, 1e-2);
    EXPECT_NEAR(r.y, c.expected.y, 1e-2);
    EXPECT_NEAR(r.width, c.expected.width, 1e-2);
    EXPECT_NEAR(r.height, c.expected.height, 1e-2);
}

// 2400x1080 blends the width ratio 1.875 and the height ratio 1.5 geometrically: sqrt(2.8125).
const float kWide = std::sqrt(2.8125f);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        //         what                                                 screen      match margin
        //         anchorMin        anchorMax        pivot            position      sizeDelta
        //         expected
        LayoutCase{"centred at the reference size",                      1280, 720,  0.5f, 0,
                   {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0},     {100, 100, 0},
                   {590, 310, 100, 100}},
        LayoutCase{"bottom-left anchor and pivot, offset up and right",  1280, 720,  0.5f, 0,
                   {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {20, 30, 0},   {200, 100, 0},
                   {20, 590, 200, 100}},
        LayoutCase{"top-right pivot at 1920x1080 scales by 1.5",         1920, 1080, 0.5f, 0,
                   {1, 1, 0},       {1, 1, 0},       {1, 1, 0},       {-10, -10, 0}, {100, 50, 0},
                   {1755, 15, 150, 75}},
        LayoutCase{"stretched both ways with insets",                    1280, 720,  0.5f, 0,
                   {0, 0, 0},       {1, 1, 0},       {0.5f, 0.5f, 0}, {0, 0, 0},     {-40, -20, 0},
                   {20, 10, 1240, 700}},
        LayoutCase{"top bar stretched across 2400x1080",                 2400, 1080, 0.5f, 0,
                   {0, 1, 0},       {1, 1, 0},       {0.5f, 1, 0},    {0, 0, 0},     {0, 80, 0},
                   {0, 0, 2400, 80 * kWide}},
        LayoutCase{"portrait 720x1280 keeps scale 1",                    720,  1280, 0.5f, 0,
                   {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0},     {200, 100, 0},
                   {260, 590, 200, 100}},
        LayoutCase{"matching the width at 2400x1080",                    2400, 1080, 0,    0,
                   {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0},     {100, 100, 0},
                   {1106.25f, 446.25f, 187.5f, 187.5f}},
        LayoutCase{"matching the height at 2400x1080",                   2400, 1080, 1,    0,
                   {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0},     {100, 100, 0},
                   {1125, 465, 150, 150}},
        LayoutCase{"safe area keeps a corner widget in from the edges",  1920, 1080, 0.5f, 40,
                   {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},     {100, 100, 0},
                   {60, 870, 150, 150}},
        LayoutCase{"safe area shrinks a stretched widget",               1280, 720,  0.5f, 20,
                   {0, 0, 0},       {1, 1, 0},       {0.5f, 0.5f, 0}, {0, 0, 0},     {0, 0, 0},
                   {20, 20, 1240, 680}},
        LayoutCase{"a span that would be negative is empty",             1280, 720,  0.5f, 0,
                   {0, 0, 0},       {1, 1, 0},       {0.5f, 0.5f, 0}, {0, 0, 0},     {-2000, 0, 0},
                   {640, 0, 0, 720}}));
// clang-format on

TEST_F(UiTest, ChildrenLayOutInTheirParentsRectAndEntitiesWithoutOnePassTheirsOn) {
    Entity* panel = widget("Panel", {300, 200, 0}, {400, 200, 0}); // (100, 420) .. (500, 620)
    Entity* group = scene.createEntity("Group", panel);            // no RectTransform
    auto* child = scene.createEntity("Child", group)->addComponent<RectTransform>();
    // The anchors take the right half of the panel, x 300..500, and its full height, y 420..620.
    // The size delta then takes 10 off both spans about the centre: 305..495 and 425..615.
    // Measured against anything but the panel, for example a zero rectangle for the group in
    // between, these numbers would not come out.
    child->setAnchorMin({0.5f, 0, 0});
    child->setAnchorMax({1, 1, 0});
    child->setSizeDelta({-10, -10, 0});
    canvas->layout();
    EXPECT_EQ(child->worldRect(), (Rect{305, 425, 190, 190}));
}

TEST_F(UiTest, LayoutFollowsSettersScreenSizeAndCanvasFields) {
    Entity* w = widget("W", {100, 100, 0}, {100, 100, 0});
    auto* rt = w->getComponent<RectTransform>();
    canvas->layout();
    EXPECT_EQ(rt->worldRect(), (Rect{50, 570, 100, 100}));

    rt->setAnchoredPosition({200, 100, 0});
    // There is no layout() call between the setter and this read, so worldRect() itself has to
    // give the current answer. The centre moved to x 200, hence a left edge of 150.
    EXPECT_EQ(rt->worldRect(), (Rect{150, 570, 100, 100})) << "a setter lays out again";

    // Twice the reference size gives scale 2: the centre (200, 100) lies 400 pixels from the left
    // and 200 from the bottom, and the 200 pixel square starts at (300, 1440 - 300).
    Canvas::setScreenSize(2560, 1440);
    EXPECT_EQ(rt->worldRect(), (Rect{300, 1140, 200, 200})) << "a new screen size lays out again";

    // Doubling the reference size as well brings the scale back to 1 on the larger screen, so the
    // top edge is now 1440 - 150 = 1290.
    canvas->referenceWidth = 2560;
    canvas->referenceHeight = 1440;
    canvas->layout();
    EXPECT_EQ(rt->worldRect(), (Rect{150, 1290, 100, 100})) << "canvas fields count at the next layout";
    ASSERT_FALSE(canvas->nodes().empty());
    // W is the last widget in the tree, so the last node is its own; the node list and the widget
    // must agree on the rectangle.
    EXPECT_EQ(canvas->nodes().back().rect, rt->worldRect());
}

TEST_F(UiTest, LayoutIsRebuiltOnlyWhenSomethingChanged) {
    widget("W", {100, 100, 0}, {100, 100, 0});
    canvas->layout();
    // The counter stands in for the work done: if it has not moved, the later layout() calls
    // reused the earlier result.
    const uint64_t generation = Canvas::layoutGeneration();
    canvas->layout();
    canvas->layout();
    EXPECT_EQ(Canvas::layoutGeneration(), generation);
    // A resize event can repeat the current size, and that must not cost a rebuild.
    Canvas::setScreenSize(1280, 720); // the same size again
    EXPECT_EQ(Canvas::layoutGeneration(), generation);
}

TEST_F(UiTest, NodesFollowTreeOrderAndLeaveOutInactiveBranches) {
    Entity* a = widget("A", {100, 100, 0}, {10, 10, 0});
    widget("A1", {0, 0, 0}, {10, 10, 0}, a);
    Entity* b = widget("B", {100, 100, 0}, {10, 10, 0});
    widget("B1", {0, 0, 0}, {10, 10, 0}, b);
    widget("C", {100, 100, 0}, {10, 10, 0});
    // Only B is switched off; B1 keeps its own active flag and drops out because its parent is
    // inactive.
    b->setActive(false);
    canvas->layout();
    std::vector<std::string> names;
    for (const CanvasNode& n : canvas->nodes())
        names.push_back(n.entity->name);
    // The canvas is node 0 and a parent comes before its children, so indices into the list follow
    // from the order of creation here.
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "A", "A1", "C"}));
    b->setActive(true);
    canvas->layout();
    // All six are back: Canvas, A, A1, B, B1 and C.
    EXPECT_EQ(canvas->nodes().size(), 6u) << "activation is a layout change";
}

TEST_F(UiTest, CanvasesDrawBySortOrderAndANestedCanvasIsPartOfItsParent) {
    // Top is created before Bottom on purpose, so that the order of creation cannot pass for
    // sorting.
    Entity* top = scene.createEntity("Top");
    top->addComponent<Canvas>()->sortOrder = 5;
    Entity* bottom = scene.createEntity("Bottom");
    bottom->addComponent<Canvas>()->sortOrder = -1;
    // As a root of its own this would come last with 100; it must be absent from the list instead.
    scene.createEntity("Nested", top)->addComponent<Canvas>()->sortOrder = 100;
    std::vector<std::string> names;
    for (Canvas* c : Canvas::roots(scene))
        names.push_back(c->entity().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bottom", "Canvas", "Top"}));
}

} // namespace

namespace {

// Where a node's placement puts a screen point.
Vec3 placed(const Canvas& canvas, size_t node, float x, float y) {
    // apply() moves x and y in place. They are this function's own copies, so the caller's point
    // is untouched.
    canvas.placements()[node].apply(x, y);
    return {x, y, 0};
}

::testing::AssertionResult isAt(Vec3 p, float x, float y) {
    // Turns go through float sines and cosines, so a point is compared to within a thousandth of a
    // pixel.
    if (std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(UiTest, AWidgetIsDrawnTurnedAndScaledAboutItsPivotWithItsChildren) {
    Entity* panel =
        widget("Panel", {200, 200, 0}, {100, 100, 0}); // (150, 470) .. (250, 570), centre (200, 520)
    Entity* child = widget("Child", {50, 50, 0}, {10, 10, 0}, panel);
    canvas->layout();
    // An ASSERT, because the indices below depend on it: placements run parallel to nodes, with 0
    // the canvas, 1 the panel and 2 the child.
    ASSERT_EQ(canvas->nodes().size(), 3u);
    EXPECT_TRUE(canvas->placements()[1].isIdentity()) << "an unturned, unscaled widget is drawn where it is";

    panel->setLocalScale({2, 2, 1});
    // The corner lies (50, 50) from the pivot (200, 520); doubled, that is (100, 100), which gives
    // (300, 620). The placement is read without another layout() call.
    EXPECT_TRUE(isAt(placed(*canvas, 1, 250, 570), 300, 620));
    EXPECT_TRUE(isAt(placed(*canvas, 1, 200, 520), 200, 520)) << "the pivot stays put";

    panel->setLocalScale({1, 1, 1});
    // The scale is put back to 1 first, so the turn is checked alone. The point 50 to the right of
    // the pivot ends 50 above it, and up means a smaller y on the screen: 520 - 50 = 470.
    panel->setLocalRotation(Quat::euler(0, 0, 90));
    EXPECT_TRUE(isAt(placed(*canvas, 1, 250, 520), 200, 470)) << "a positive turn takes its right edge up";
    EXPECT_TRUE(isAt(placed(*canvas, 2, 250, 520), 200, 470)) << "its children turn with it";

    child->setLocalScale({3, 3, 1}); // about the child's own centre, (200, 520) as laid out
    // Both placements combine, the child's own first: 1 pixel right of the centre becomes 3, and
    // the panel's quarter turn sends those 3 pixels up, to y 517.
    EXPECT_TRUE(isAt(placed(*canvas, 2, 201, 520), 200, 517));
}

TEST_F(UiTest, ATurnedOrScaledButtonIsHitWhereItIsDrawn) {
    Button* b = button("Pulse", {200, 200, 0}, {100, 100, 0}); // centre (200, 520) on the screen
    Entity& e = b->entity();
    // Unscaled, the button spans x 150..250, so 280 misses it; at scale 2 it spans 100..300 and
    // the same point hits.
    EXPECT_EQ(hitName(280, 520), "");
    e.setLocalScale({2, 2, 1});
    EXPECT_EQ(hitName(280, 520), "Pulse");
    e.setLocalScale({1, 1, 1});
    e.setLocalRotation(Quat::euler(0, 0, 45));
    // The point is 45 across and 45 up from the centre, inside the half width of 50. Seen along
    // the turned square's axis it is about 63.6 out, beyond that 50.
    EXPECT_EQ(hitName(245, 475), "") << "the unturned square's corner lies outside the turned one";
    // 68 to the right is outside the unturned square, but the turned one reaches half its
    // diagonal, about 70.7.
    EXPECT_EQ(hitName(268, 520), "Pulse") << "the turned square's corner reaches further out";
    e.setLocalRotation(Quat::identity());
    // A scale of zero cannot be undone to carry a screen point back into the widget, so even the
    // centre has to count as a miss.
    e.setLocalScale({0, 0, 1});
    EXPECT_EQ(hitName(200, 520), "") << "scaled to nothing, it is hit nowhere";
}

} // namespace
