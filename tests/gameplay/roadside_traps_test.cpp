// The driving scene's roadside traps on the game's own scene: drums that topple into wreckage and a
// gate that lets its zombies loose as the vehicle passes, once each.
#include <gtest/gtest.h>

#include "gameplay/playerCarControl.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class RoadsideTraps : public GameFixture {
  protected:
    // Entities at the top of the scene whose name starts so.
    int named(const std::string& prefix) {
        int n = 0;
        for (Entity* e : scene().roots())
            if (e->name.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // Puts the vehicle just short of `z` on the centre line and lets it drive past.
    void passAt(float z) {
        Entity* v = scene().findWithTag("Player");
        ASSERT_NE(v, nullptr);
        v->setPosition({0, v->position().y, z - 8});
        seconds(1.5);
    }
};

TEST_F(RoadsideTraps, DrumsToppleAndAGateLetsItsZombiesLooseOncePassed) {
    ASSERT_TRUE(load());
    seconds(3);
    ASSERT_NE(scene().find("/Traps/Drums0"), nullptr);
    passAt(140);
    EXPECT_EQ(scene().find("/Traps/Drums0"), nullptr) << "the standing drums are gone";
    EXPECT_EQ(named("DrumsToppled"), 1) << "and their wreckage lies in their place";
    EXPECT_EQ(named("LooseZombie"), 0);
    passAt(260);
    EXPECT_EQ(scene().find("/Traps/Gate1/Pack/Spot0"), nullptr);
    EXPECT_EQ(named("LooseZombie"), 3) << "the gate's pack of three is loose";
    EXPECT_NE(scene().find("/Traps/Gate1"), nullptr) << "the gate itself stays";
}

} // namespace
