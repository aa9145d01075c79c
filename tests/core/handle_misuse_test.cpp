// A member reached through an empty handle or an empty scene singleton is the code's own mistake:
// a Debug or sanitizer build stops right there, saying so, instead of crashing on a null pointer
// somewhere further on.
#include <gtest/gtest.h>

#include <memory>

#include "core/probe.h"
#include "platform/core/object.h"
#include "platform/core/singleton.h"
#include "support/assertion_test.h"

using namespace rr;

namespace {

struct Thing : Object {
    int value = 7;
};

class HandleMisuseTest : public AssertionTest {};

TEST_F(HandleMisuseTest, AMemberThroughAHandleThatWasNeverSetAsserts) {
    Ref<Thing> none;
    EXPECT_DEATH((void)none->value, "assertion failed: an empty handle used");
    EXPECT_DEATH((void)(*none).value, "assertion failed: an empty handle used");
}

TEST_F(HandleMisuseTest, AMemberThroughAHandleWhoseObjectIsGoneAssertsAndSaysSo) {
    auto thing = std::make_unique<Thing>();
    Ref<Thing> ref(thing.get());
    EXPECT_EQ(ref->value, 7) << "a live handle reads through";
    thing.reset();
    EXPECT_FALSE(ref) << "testing the handle is how its user finds out";
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_DEATH((void)ref->value, "assertion failed: a handle used after its object was destroyed");
}

TEST_F(HandleMisuseTest, AMemberThroughAnEmptySingletonAssertsWithItsName) {
    static Singleton<Thing> instance("Thing.instance");
    EXPECT_DEATH(
        (void)instance->value,
        "assertion failed: Thing.instance is not set in this scene: test it, or reach it with need\\(\\)");
    Thing thing;
    instance.set(&thing);
    EXPECT_EQ(instance->value, 7);
    instance.set(nullptr);
    // need() is the way for a caller that can do without it: one log line, no stop.
    EXPECT_EQ(instance.need("the test"), nullptr);
}

TEST_F(HandleMisuseTest, AComponentsEntityReadBeforeItIsOnOneAsserts) {
    Probe loose;
    EXPECT_DEATH((void)loose.entity().name,
                 "assertion failed: a component's entity read before the component was added to one");
    EXPECT_DEATH((void)loose.scene(),
                 "assertion failed: a component's entity read before the component was added to one");
}

} // namespace
