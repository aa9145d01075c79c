/*
 * Drives the player's vehicle by setting its velocity directly, as a small state machine run on
 * each physics step. In the move state it reads the steering, moves and turns the body and eases
 * the speed upwards. Either health running out or contact with an enemy car sets the dead state,
 * which the next step handles once in die before going to none. Collisions, triggers and shots
 * reach the camera, sound and run controller through their singletons, and each call is skipped
 * when its singleton is absent.
 */
#include "gameplay/playerCarControl.h"

#include "gameplay/CameraShake.h"
#include "gameplay/GameController.h"
#include "gameplay/InputController.h"
#include "gameplay/PlayerCamera.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "presentation/SoundController.h"

using namespace rr;

void playerCarControl::describe(Describe<playerCarControl>& d) {
    d.field("turnSpeed", &playerCarControl::turnSpeed);
    d.field("carSpeed", &playerCarControl::carSpeed);
    d.field("topSpeedToReach", &playerCarControl::topSpeedToReach);
    d.field("tilt", &playerCarControl::tilt);
    d.field("limits", &playerCarControl::limits);
    d.field("wheelObjs", &playerCarControl::wheelObjs);
    d.field("wheelSpeed", &playerCarControl::wheelSpeed);
    d.field("steerAngle", &playerCarControl::steerAngle);
    d.staticField("isDoubleSpeed", &playerCarControl::isDoubleSpeed);
    d.field("thisTrans", &playerCarControl::thisTrans);
    d.field("thisPosition", &playerCarControl::thisPosition);
    d.singleton("Static", &playerCarControl::Static);
    d.field("leftslots", &playerCarControl::leftslots);
    d.field("rightslots", &playerCarControl::rightslots);
    d.enumField("PresentBulletPosition", &playerCarControl::PresentBulletPosition,
                {"one", "two", "three", "four"});
    d.field("camTarget", &playerCarControl::camTarget);
    d.field("skid_marks", &playerCarControl::skid_marks);
    d.field("PlayerAnim", &playerCarControl::PlayerAnim);
    d.field("parent", &playerCarControl::parent);
    d.enumField("presentstate", &playerCarControl::presentstate, {"move", "dead", "none"});
    d.field("rigidbody", &playerCarControl::rigidbody);
    d.field("bloodEffect", &playerCarControl::bloodEffect);
    d.field("health", &playerCarControl::health);
    d.field("moveHorizontal", &playerCarControl::moveHorizontal);
    d.field("Bullet1", &playerCarControl::Bullet1);
    d.field("Bullet2", &playerCarControl::Bullet2);
    d.field("BulletPosition1", &playerCarControl::BulletPosition1);
    d.field("BulletPosition2", &playerCarControl::BulletPosition2);
    d.field("BulletPosition3", &playerCarControl::BulletPosition3);
    d.field("BulletPosition4", &playerCarControl::BulletPosition4);
    d.field("gunfire", &playerCarControl::gunfire);
    d.field("lastSparksTime", &playerCarControl::lastSparksTime);
    d.field("lastPlaySound", &playerCarControl::lastPlaySound);
    d.op("Bulletegenerateinposition1", &playerCarControl::Bulletegenerateinposition1);
    d.op("Bulletegenerateinposition2", &playerCarControl::Bulletegenerateinposition2);
    d.op("Bulletegenerateinposition3", &playerCarControl::Bulletegenerateinposition3);
    d.op("Bulletegenerateinposition4", &playerCarControl::Bulletegenerateinposition4);
    d.op("NitroAnimTrigger", &playerCarControl::NitroAnimTrigger);
}
RR_REGISTER_COMPONENT(playerCarControl)

void playerCarControl::validate(std::vector<std::string>& problems) const {
    // The order of the two limits is checked only when both exist, because the second test indexes
    // them.
    if (limits.size() < 2)
        problems.push_back("limits needs two entries, the smallest and the largest x");
    else if (limits[0] > limits[1])
        problems.push_back("limits[0] must not be larger than limits[1]");
    if (skid_marks.size() < 2) problems.push_back("skid_marks needs two trails");
}

void playerCarControl::onEnable() {
    rigidbody = entity().getComponent<Rigidbody>();
    thisTrans = &entity();
    if (!PlayerAnim) PlayerAnim = entity().getComponentInChildren<Animator>();
    tilt = tilt * 2;
    // This is a static value that outlives the component, so a boost still on when the last
    // vehicle went would otherwise carry over.
    isDoubleSpeed = 1;
    Static.set(this);
    PlayerCamera::targetTrans = camTarget;
    // Replaces any value from the scene: a carSpeed of 20 gives a top speed of 25, which move then
    // eases towards.
    topSpeedToReach = carSpeed + carSpeed * 0.25f;
}

void playerCarControl::playCue(const char* cue) {
    if (SoundController* s = SoundController::Static.need("playerCarControl")) s->playSoundFromName(cue);
}

// A state set by a collision takes effect here on the following step, so die does not run inside
// the collision callback.
void playerCarControl::fixedUpdate() {
    thisPosition = entity().position();
    switch (presentstate) {
    case PlayercarStates::move:
        move();
        break;
    case PlayercarStates::dead:
        die();
        break;
    case PlayercarStates::none:
        break;
    }
}

void playerCarControl::move() {
    const float dt = Time::deltaTime();
    for (const EntityRef& w : wheelObjs)
        if (Entity* wheel = w.get()) wheel->rotateLocal({wheelSpeed * dt * isDoubleSpeed, 0, 0});

    if (InputController* input = InputController::Static.need("playerCarControl.move"))
        moveHorizontal = input->HorizontalAxis;
    Skid_marks_Enabled();

    Rigidbody* body = rigidbody.get();
    // turnSpeed scales the forward part as well as the sideways one. With steering 0.5, steerAngle
    // 5, carSpeed 20, no boost (1) and turnSpeed 2, the velocity is 5 sideways and 40 forward.
    Vec3 velocity = Vec3{moveHorizontal * steerAngle, 0, carSpeed * isDoubleSpeed} * turnSpeed;
    if (body) {
        body->setVelocity(velocity);
        Vec3 p = body->position();
        // Without two limits both bounds become the current x, so the clamp changes nothing. With
        // limits -3 and 3, an x of 3.4 is put back to 3. The height is fixed at kRideHeight on
        // every step.
        float lo = limits.size() >= 2 ? limits[0] : p.x, hi = limits.size() >= 2 ? limits[1] : p.x;
        body->setPosition({clamp(p.x, lo, hi), kRideHeight, p.z});
    }
    PlayerinRisk();
    Vec3 v = body ? body->velocity() : velocity;
    // Despite its name, tilt turns the vehicle about the vertical axis, in proportion to its
    // sideways speed: 5 units per second with a tilt of 2 gives an angle of 10. At no sideways
    // speed it faces straight ahead.
    if (body) body->setRotation(Quat::angleAxis(v.x * tilt, Vec3::up()));
    // The pitch change follows sideways speed, not forward speed: 20 units per second gives 0.6,
    // and the limit of 1.1 is reached at about 37.
    if (SoundController* s = SoundController::Static.need("playerCarControl.move"))
        s->changePitchEngine(clamp(v.x * 0.03f, -1.1f, 1.1f));

    if (health <= 0) {
        playCue("crash");
        presentstate = PlayercarStates::dead;
    }
    // Covers a fixed share of the remaining gap on each physics step, with no time factor, so a
    // different step length would change how fast the vehicle accelerates.
    carSpeed = carSpeed + (topSpeedToReach - carSpeed) * kSpeedEasing;
}

// Runs once per death, because its last line leaves the dead state.
void playerCarControl::die() {
    if (CameraShake* shake = CameraShake::Static.need("playerCarControl.die")) shake->shake = 1;
    if (Animator* anim = PlayerAnim.get()) anim->setTrigger("Dead");
    // A later contact with an enemy car would set the state back to dead and repeat all this, so
    // the collider and then the body are taken out of play.
    if (auto* collider = entity().getComponent<Collider>()) collider->setEnabled(false);
    if (Rigidbody* body = rigidbody.get()) entity().removeComponent(body);
    if (GameController* gc = GameController::Static.need("playerCarControl.die"))
        gc->CreateExplosion(entity().position(), entity().rotation());
    PlayerCamera::currentCamState = PlayerCamera::CameraStates::gameEnd;
    // Raised after the camera has been switched to its end state, so subscribers already see that
    // state.
    died.raise();
    if (SoundController* s = SoundController::Static.need("playerCarControl.die"))
        if (AudioSource* booster = s->Booster.get()) booster->volume = 0;
    // With these at zero, the vehicle would stay put even if the move state were entered again.
    turnSpeed = 0;
    carSpeed = 0;
    wheelSpeed = 0;
    steerAngle = 0;
    presentstate = PlayercarStates::none;
}

// Reads the input axis and the device directly instead of moveHorizontal, so it does not depend on
// the InputController. Any non-zero axis value shows the trails.
void playerCarControl::Skid_marks_Enabled() {
    float h = Input::getAxis("Horizontal");
    bool on = h > 0 || h < 0 || Input::acceleration().x * 2 > 0.4f;
    for (const auto& trail : skid_marks)
        if (TrailRenderer* t = trail.get()) t->setEnabled(on);
}

// Slot values other than 0 and 1 leave the animator's flags as they were. The right side is
// written last and so has the final say on Idle.
void playerCarControl::PlayerinRisk() {
    Animator* anim = PlayerAnim.get();
    if (!anim) return;
    if (leftslots == 0) {
        anim->setBool("Idle", true);
        anim->setBool("Left", false);
    } else if (leftslots == 1) {
        anim->setBool("Left", true);
        anim->setBool("Idle", false);
    }
    if (rightslots == 0) {
        anim->setBool("Right", false);
        anim->setBool("Idle", true);
    } else if (rightslots == 1) {
        anim->setBool("Right", true);
        anim->setBool("Idle", false);
    }
}

void playerCarControl::onCollisionEnter(const Collision& collision) {
    Entity* other = collision.entity;
    // Matches any tag that contains the text, so a tag with a prefix or suffix counts too.
    if (other && other->tag.find("EnemyCars") != std::string::npos) {
        // The push is given only together with a new body, so a car that already has one, for
        // instance from an earlier hit, is not pushed again.
        if (!other->getComponent<Rigidbody>()) {
            auto* pushed = other->addComponent<Rigidbody>();
            pushed->addForce({0, 0, 300});
        }
        // This very short jolt gives way to the longer one that die asks for on the next physics
        // step.
        if (CameraShake* shake = CameraShake::Static.need("playerCarControl.onCollisionEnter"))
            shake->shake = 0.01f;
        presentstate = PlayercarStates::dead;
        playCue("crash");
    }
    float levelTime = Time::timeSinceLevelLoad();
    // The state test leaves out the enemy contact handled just above, which ends in an explosion
    // instead. Other contacts spark at most once per interval, with one clone for each contact
    // point.
    if (levelTime - lastSparksTime > kSparksInterval && presentstate != PlayercarStates::dead) {
        lastSparksTime = levelTime;
        GameController* gc = GameController::Static.need("playerCarControl.onCollisionEnter");
        if (Entity* sparks = gc ? gc->hitParticles.get() : nullptr)
            for (const ContactPoint& cp : collision.contacts)
                scene().instantiate(*sparks, cp.point, Quat::euler(cp.normal.x, cp.normal.y, cp.normal.z));
    }
}

void playerCarControl::onTriggerEnter(Collider& other) {
    if (other.entity().tag.find("Damagecars") == std::string::npos) return;
    if (CameraShake* shake = CameraShake::Static.need("playerCarControl.onTriggerEnter"))
        shake->shake = 0.03f;
    float levelTime = Time::timeSinceLevelLoad();
    // Only the sound is held back by the interval; the shake restarts on every trigger entered.
    if (levelTime - lastPlaySound > kCarHitInterval) {
        playCue("CarHit");
        lastPlaySound = levelTime;
    }
}

// The cue sounds even when the bullet or the mount is missing. The clone is created without a
// parent, so it does not follow the vehicle, and it is removed after 1.5 seconds.
void playerCarControl::fire(const EntityRef& bulletTemplate, const EntityRef& mountPoint) {
    playCue("Bullet1");
    Entity* bullet = bulletTemplate.get();
    Entity* mount = mountPoint.get();
    if (!bullet || !mount) return;
    Entity* clone = scene().instantiate(*bullet, mount->position(), mount->rotation());
    scene().destroy(clone, 1.5f);
}

// Positions 1 and 2 fire Bullet1, while 3 and 4 fire Bullet2; all four share the same cue.
void playerCarControl::Bulletegenerateinposition1() {
    fire(Bullet1, BulletPosition1);
}
void playerCarControl::Bulletegenerateinposition2() {
    fire(Bullet1, BulletPosition2);
}
void playerCarControl::Bulletegenerateinposition3() {
    fire(Bullet2, BulletPosition3);
}
void playerCarControl::Bulletegenerateinposition4() {
    fire(Bullet2, BulletPosition4);
}

// Does nothing without an Animator, which onEnable looks for among the children if the scene names
// none.
void playerCarControl::NitroAnimTrigger() {
    if (Animator* anim = PlayerAnim.get()) anim->setTrigger("Nitro");
}
