#include "hud/Autopilot.h"

#include <cmath>

#include "gameplay/GameController.h"
#include "gameplay/InputController.h"
#include "gameplay/playerCarControl.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/app/application.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

using namespace rr;

void Autopilot::describe(Describe<Autopilot>& d) {
    d.field("always", &Autopilot::always);
    d.field("lookAhead", &Autopilot::lookAhead);
    d.field("fireRange", &Autopilot::fireRange);
    d.field("fireInterval", &Autopilot::fireInterval);
    d.field("boostChancePerSecond", &Autopilot::boostChancePerSecond);
    d.field("laneChangeChancePerSecond", &Autopilot::laneChangeChancePerSecond);
    d.field("replayDelay", &Autopilot::replayDelay);
}
RR_REGISTER_COMPONENT(Autopilot)

bool Autopilot::driving() const {
    return always || Application::isAutopilot();
}

bool Autopilot::chance(float perSecond, float dt) const {
    return Random::global().value() < perSecond * dt;
}

void Autopilot::update() {
    if (!driving()) return;
    GameController* gc = GameController::Static.get();
    if (!gc) return;
    if (gc->isgameOver) {
        // The scorecard runs with game time stopped: count frame time.
        endClock_ += Time::unscaledDeltaTime();
        if (endClock_ >= replayDelay) Button::clickByName(scene(), "PlayAgain");
        return;
    }
    float dt = Time::deltaTime();
    steer(dt);
    if (!gc->isGameStarted) return;
    shoot(dt);
    boost(dt);
}

void Autopilot::steer(float dt) {
    playerCarControl* car = playerCarControl::Static.get();
    if (!car) return;
    Vec3 p = car->entity().position();
    bool carAhead = false;
    for (Entity* e : scene().findAllWithTag("EnemyCars")) {
        float dz = e->position().z - p.z;
        if (dz > -4 && dz < lookAhead) carAhead = true;
    }
    // Changing sides only with the road clear ahead: a car on the centre line is passed at a limit.
    if (!carAhead && chance(laneChangeChancePerSecond, dt)) side_ = -side_;
    InputController* input = InputController::Static.get();
    if (input && input->isButtonModeActive()) {
        // The steering keys drive the steering buttons' target: hold the one towards the chosen
        // side (the key bound now; the one held is let go by its own name).
        auto hold = [](bool want, std::string& held, const char* action) {
            if (want == !held.empty()) return;
            if (want) {
                held = Actions::key(action);
                if (!held.empty()) Input::Feed::keyDown(held);
            } else {
                Input::Feed::keyUp(held);
                held.clear();
            }
        };
        hold(side_ < 0, steeringLeft_, Actions::kSteerLeft);
        hold(side_ > 0, steeringRight_, Actions::kSteerRight);
        return;
    }
    // A hand tilting a phone: it ramps, it does not jump.
    float target = side_;
    float step = 3.0f * dt;
    tilt_ = std::fabs(target - tilt_) <= step ? target : tilt_ + std::copysign(step, target - tilt_);
    Input::Feed::acceleration({tilt_, 0, 0});
}

void Autopilot::shoot(float dt) {
    playerCarControl* car = playerCarControl::Static.get();
    if (!car) return;
    fireClock_ += dt;
    if (fireClock_ < fireInterval) return;
    fireClock_ = 0;
    Vec3 p = car->entity().position();
    bool left = car->leftslots == 1, right = car->rightslots == 1;
    for (Entity* z : scene().findAllWithTag("Zombie")) {
        if (z->parent()) continue; // clinging: the slots tell
        Vec3 q = z->position();
        if (std::fabs(q.z - p.z) > fireRange) continue;
        (q.x < p.x ? left : right) = true;
    }
    static const char* const kLeft[] = {"Topleft", "BottomLeft"};
    static const char* const kRight[] = {"TopRight", "BottomRight "};
    ++fireTurn_;
    if (left) Button::clickByName(scene(), kLeft[fireTurn_ % 2]);
    if (right) Button::clickByName(scene(), kRight[fireTurn_ % 2]);
}

void Autopilot::boost(float dt) {
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    playerCarControl* car = playerCarControl::Static.get();
    if (!hud || !car || hud->isN2o || hud->inGameNitrousCount <= 0) return;
    // A boost kills the zombies that reach the vehicle: worth more when they drain it.
    bool pressed = car->health < 0.5f && (car->leftslots == 1 || car->rightslots == 1);
    if (pressed || chance(boostChancePerSecond, dt)) Button::clickByName(scene(), "N20");
}
