// The engine: each one starts its subsystems fresh, engines nest as scopes do, and an engine's
// parts go with it, newest first.
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace rr {
namespace {

std::vector<std::string>& gone() {
    static std::vector<std::string> list;
    return list;
}
struct First {
    ~First() { gone().push_back("first"); }
};
struct Second {
    ~Second() {
        gone().push_back("second");
        // Reaches for a part already gone while it goes: that one is made again, and goes too.
        (void)Engine::current().part<First>();
    }
};
struct Counter {
    int n = 0;
};

TEST(EngineTest, ANewEngineIsCurrentUntilItIsGoneAndStartsEverySubsystemFresh) {
    Engine outer;
    Time::Control::beginFrame(0.5f);
    Application::quit();
    Random::global().reseed(3);
    const uint32_t outerDraw = Random::global().nextU32();
    {
        Engine inner;
        EXPECT_EQ(&Engine::current(), &inner);
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(Time::time(), 0);
        EXPECT_FALSE(Application::quitRequested());
        Time::Control::beginFrame(0.25f);
        Random::global().reseed(3);
        EXPECT_EQ(Random::global().nextU32(), outerDraw) << "the same seed draws the same in any engine";
    }
    EXPECT_EQ(&Engine::current(), &outer);
    EXPECT_EQ(Time::frameCount(), 1) << "the inner engine's frame was its own";
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_TRUE(Application::quitRequested());
}

TEST(EngineTest, PartsAreMadeOnceAndGoNewestFirstWithTheirEngine) {
    gone().clear();
    {
        Engine e;
        ++e.part<Counter>().n;
        ++e.part<Counter>().n;
        EXPECT_EQ(e.part<Counter>().n, 2);
        (void)e.part<Second>();
        (void)e.part<First>();
    }
    EXPECT_EQ(gone(), (std::vector<std::string>{"first", "second", "first"}));
    Engine fresh;
    EXPECT_EQ(fresh.part<Counter>().n, 0);
}

TEST(EngineTest, WithoutAnEngineOfItsOwnCodeReachesTheProcesssEngine) {
    Engine& process = Engine::current();
    {
        Engine e;
        EXPECT_NE(&Engine::current(), &process);
    }
    EXPECT_EQ(&Engine::current(), &process);
}

} // namespace
} // namespace rr
