/*
 * Runs a zombie that walks straight ahead until the vehicle's front trigger reaches it. start()
 * turns it to suit the side GameController is creating for, update() moves it according to
 * PresentState, and onTriggerEnter() does the whole kill in one pass: credit, corpse, sound and
 * removal. The runOver flag makes that pass happen once.
 */
#include "zombies/NormalZombieController.h"

#include "gameplay/GameController.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "presentation/SoundController.h"

using namespace rr;

void NormalZombieController::describe(Describe<NormalZombieController>& d) {
    d.field("moveSpeed", &NormalZombieController::moveSpeed);
    d.field("thistrans", &NormalZombieController::thistrans);
    d.field("rigidbody", &NormalZombieController::rigidbody);
    d.field("ZombieAnim", &NormalZombieController::ZombieAnim);
    d.field("collider", &NormalZombieController::collider);
    d.field("DeadZombie", &NormalZombieController::DeadZombie);
    d.enumField("PresentState", &NormalZombieController::PresentState, {"walk", "dead", "none"});
    d.field("thisTransform", &NormalZombieController::thisTransform);
}
RR_REGISTER_COMPONENT(NormalZombieController)

void NormalZombieController::validate(std::vector<std::string>& problems) const {
    // Each missing part adds its own message, so one check lists them all.
    if (!ZombieAnim) problems.push_back("needs \"ZombieAnim\", its animation controller");
    if (!entity().getComponent<Collider>()) problems.push_back("needs a collider on its own entity");
    if (!DeadZombie) problems.push_back("needs \"DeadZombie\", the corpse it leaves when run over");
}

void NormalZombieController::start() {
    thistrans = &entity();
    thisTransform = &entity();
    rigidbody = entity().getComponent<Rigidbody>();
    collider = entity().getComponent<Collider>();
    if (GameController* gc = GameController::Static.need("NormalZombieController.start")) {
        // Read once, here, so the side must still be the one this zombie was made for when start()
        // runs.
        switch (gc->presentstate) {
        case GameController::ZombieCreateStates::left:
            entity().rotateLocal({0, 90, 0});
            break;
        case GameController::ZombieCreateStates::right:
            entity().rotateLocal({0, -90, 0});
            break;
        case GameController::ZombieCreateStates::middle:
            entity().rotateLocal({0, 180, 0});
            // A kinematic body is not pushed by forces and a trigger reports contact without
            // blocking, so the vehicle drives through a zombie in the middle of the road.
            if (Rigidbody* rb = rigidbody.get()) rb->setKinematic(true);
            if (Collider* c = collider.get()) c->setTrigger(true);
            break;
        }
    }
    if (Animator* anim = ZombieAnim.get()) anim->setBool("Walk", true);
}

void NormalZombieController::update() {
    switch (PresentState) {
    case ZombieStates::walk:
        // Moves along its own forward axis, so the turn made in start() sets the course.
        entity().translateLocal({0, 0, moveSpeed * Time::deltaTime()});
        break;
    case ZombieStates::dead:
        if (Animator* anim = ZombieAnim.get()) anim->setBool("death", true);
        // Moving on to none sets the death flag once, not every frame.
        PresentState = ZombieStates::none;
        break;
    case ZombieStates::none:
        break;
    }
}

void NormalZombieController::onTriggerEnter(Collider& other) {
    Entity& hit = other.entity();
    // Only the vehicle's front trigger kills a plain zombie; bullets pass through it. Two of the
    // vehicle's colliders can enter in one step: the zombie is credited and leaves its corpse once.
    if (hit.name.find("carTrigger") == std::string::npos || runOver) return;
    runOver = true;
    // Stops the walk should update() run again before the entity is gone.
    PresentState = ZombieStates::dead;
    if (Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("NormalZombieController")) {
        hud->inGameKillsCount += 1;
        hud->inGameCashCount += 5;
        hud->ShowKill(entity().position(), 5);
    }
    // The corpse takes the position and rotation of the vehicle's trigger, not the zombie's.
    if (Entity* corpse = DeadZombie.get())
        scene().destroy(scene().instantiate(*corpse, hit.position(), hit.rotation()), kCorpseSeconds);
    if (SoundController* s = SoundController::Static.need("NormalZombieController"))
        s->playSoundFromName("ZomieRoar");
    scene().destroy(&entity());
}

// Stops the walk and starts the death animation without credit or corpse. runOver stays false, so
// the vehicle can still run the zombie over.
void NormalZombieController::onMouseDown() {
    logLine("dumb zombie is destroyed");
    PresentState = ZombieStates::dead;
}
