// Steering input: tilt and button modes, the arrow keys and the steering buttons.
#include <gtest/gtest.h>

#include <optional>

#include "gameplay/InputController.h"
#include "gameplay/OnpointerDown.h"
#include "gameplay/playerCarControl.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Tests write the control setting, load the scene and then look at InputController.
// TargetHorizontal is where the steering is heading, and HorizontalAxis is the value the vehicle
// gets.
class SteeringTest : public GameFixture {
  protected:
    void start(std::optional<int32_t> control) {
        // With no value given the setting stays unwritten, so the controller has to use its own
        // default.
        if (control) store->setInt("control", *control);
        ASSERT_TRUE(load());
        frames(1);
        input = InputController::Static.get();
        ASSERT_NE(input, nullptr);
    }
    // The steering buttons sit on the HUD, which shows only once the run starts: reach them by path.
    static std::string at(const char* name) { return std::string("/Canvas/HudMenu/ButtonLayout/") + name; }
    // The handler is called directly, so no pointer position or hit test is involved.
    void press(const char* name) { scene().find(at(name))->getComponent<OnpointerDown>()->OnPointerDown(); }
    void release(const char* name) { scene().find(at(name))->getComponent<OnpointerDown>()->OnPointerUp(); }
    InputController* input = nullptr;
};

struct ModeCase {
    std::optional<int32_t> control;
    bool buttons;
    bool tiltLayout, buttonLayout;
};

class SteeringMode : public SteeringTest, public ::testing::WithParamInterface<ModeCase> {};

// Nothing stored and 1 both mean tilt, and 2 means buttons. An unknown value such as 9 steers by
// buttons but leaves both layouts showing.
TEST_P(SteeringMode, ModeComesFromTheStoredControlSetting) {
    const ModeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.control));
    EXPECT_EQ(input->isButtonModeActive(), c.buttons);
    EXPECT_EQ(input->Accelaration_Mode->activeSelf(), c.tiltLayout);
    EXPECT_EQ(input->Button_mode->activeSelf(), c.buttonLayout);
}

INSTANTIATE_TEST_SUITE_P(Controls, SteeringMode,
                         ::testing::Values(ModeCase{std::nullopt, false, true, false},
                                           ModeCase{1, false, true, false}, ModeCase{2, true, false, true},
                                           ModeCase{9, true, true, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return info.param.control ? "Stored" + std::to_string(*info.param.control)
                                                       : std::string("NothingStored");
                         });

// Each frame closes 5 % of the gap to the target. After 120 frames about 0.95^120 = 0.002 of it is
// left, so the axis is above 0.99 and still below 1.
TEST_F(SteeringTest, InButtonModeTheAxisGlidesTowardsTheButtonAndBackWithoutOvershoot) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    press("Button_Right");
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // Comparing with the previous frame shows that the axis never swings back on its way.
        EXPECT_GE(input->HorizontalAxis, last);
        EXPECT_LE(input->HorizontalAxis, 1.0f);
        last = input->HorizontalAxis;
    }
    EXPECT_GT(last, 0.99f);
    EXPECT_FLOAT_EQ(playerCarControl::Static->moveHorizontal, input->HorizontalAxis);
    release("Button_Right");
    frames(1);
    EXPECT_LT(input->HorizontalAxis, last);
    EXPECT_NEAR(input->HorizontalAxis, last * (1 - 3.0f / 60), 1e-5) << "5 % of the gap per frame at 60 fps";
}

// The target holds only the latest event. Pressing right replaces left, and letting right go sets
// 0 without asking whether left is still down.
TEST_F(SteeringTest, ReleasingEitherButtonCentresTheTargetEvenWhileTheOtherIsHeld) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    press("Button_left");
    EXPECT_EQ(input->TargetHorizontal, -1);
    press("Button_Right");
    EXPECT_EQ(input->TargetHorizontal, 1);
    release("Button_Right");
    EXPECT_EQ(input->TargetHorizontal, 0);
}

TEST_F(SteeringTest, AButtonWithAnotherNameOrNoNameChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    Entity* other = scene().createEntity("Button_right"); // wrong letter case
    other->addComponent<OnpointerDown>()->OnPointerDown();
    EXPECT_EQ(input->TargetHorizontal, 0);
    // The event can also arrive without any name, and the handler has to pass over it.
    OnpointerDown::buttonDown.raise(nullptr);
    EXPECT_EQ(input->TargetHorizontal, 0);
}

TEST_F(SteeringTest, ArrowKeysDriveTheTargetAndTheRightArrowWinsATie) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    frames(1, [] { Input::Feed::keyDown("Left"); });
    EXPECT_EQ(input->TargetHorizontal, -1);
    // Both events fall into one frame, so the target goes from -1 to 1 without stopping at 0.
    frames(1, [] {
        Input::Feed::keyUp("Left");
        Input::Feed::keyDown("Right");
    });
    EXPECT_EQ(input->TargetHorizontal, 1);
    frames(1, [] { Input::Feed::keyUp("Right"); });
    EXPECT_EQ(input->TargetHorizontal, 0);
    // Both arrows go down in the same frame and are held together: right, as long as both are held.
    frames(1, [] {
        Input::Feed::keyDown("Left");
        Input::Feed::keyDown("Right");
    });
    EXPECT_EQ(input->TargetHorizontal, 1);
    // Further frames bring no new key events, so this shows that the tie is settled by what is
    // held and not by what was pressed last.
    frames(3);
    EXPECT_EQ(input->TargetHorizontal, 1) << "still both held";
    frames(1, [] {
        Input::Feed::keyUp("Left");
        Input::Feed::keyUp("Right");
    });
    EXPECT_EQ(input->TargetHorizontal, 0);
}

TEST_F(SteeringTest, ASteeringKeyLetGoWhileTheGameHeardNoKeysStopsSteeringOnceTheGameHearsAgain) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    frames(1, [] { Input::Feed::keyDown("Right"); });
    ASSERT_EQ(input->TargetHorizontal, 1);
    // The keys panel opens over the game with the key held, and the key is let go under it.
    Actions::holdOff(true);
    frames(1, [] { Input::Feed::keyUp("Right"); });
    Actions::holdOff(false);
    // The release came while the keys were held off. It takes a frame after that for the
    // controller to see that the key is no longer down.
    frames(1);
    EXPECT_EQ(input->TargetHorizontal, 0);
    // An on-screen button's target is the button's to end.
    press("Button_left");
    // With no arrow held the keys must not clear this target. They may end only the steering that
    // they began.
    frames(2);
    EXPECT_EQ(input->TargetHorizontal, -1);
}

// The right arrow is held throughout, so any share it had in the axis would pull the value away
// from the tilt.
TEST_F(SteeringTest, InTiltModeTheAxisIsTheRawTiltAndArrowsDoNothingToIt) {
    ASSERT_NO_FATAL_FAILURE(start(std::nullopt));
    frames(1, [] {
        Input::Feed::acceleration({-0.37f, 0, 0});
        Input::Feed::keyDown("Right");
    });
    EXPECT_FLOAT_EQ(input->HorizontalAxis, -0.37f) << "no delay, no filter";
    frames(1, [] { Input::Feed::acceleration({1.4f, 0, 0}); });
    EXPECT_FLOAT_EQ(input->HorizontalAxis, 1.4f) << "unscaled, even past 1";
}

// The press made while disabled is lost, not kept for later. Enabling the controller subscribes it
// again, and only a new press steers.
TEST_F(SteeringTest, DisablingTheControllerUnsubscribesItsHandlers) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    input->setEnabled(false);
    press("Button_left");
    EXPECT_EQ(input->TargetHorizontal, 0);
    input->setEnabled(true);
    press("Button_left");
    EXPECT_EQ(input->TargetHorizontal, -1);
}

} // namespace
