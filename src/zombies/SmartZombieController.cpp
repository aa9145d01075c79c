/*
 * Drives a zombie that hunts the vehicle. start() fixes its side and reserves a hold point from
 * that side's shared list; update() then takes it from walk to run to jumpToCar by distance and a
 * ray. Attack begins in onTriggerEnter(), when it touches a hold point, and cling() drains the
 * vehicle from then on. Bullets and damaging objects wear down the health bar, whose fill is the
 * zombie's only health value, and end in die(); being run over is handled apart. The credited flag
 * is shared by these paths so that a zombie pays once, and onDisable() gives the hold point back.
 */
#include "zombies/SmartZombieController.h"

#include "gameplay/GameController.h"
#include "gameplay/playerCarControl.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"
#include "zombies/ZombiestargetLeft.h"

using namespace rr;
using State = SmartZombieController::ZombieStates;

void SmartZombieController::describe(Describe<SmartZombieController>& d) {
    d.field("speed", &SmartZombieController::speed);
    d.field("moveSpeed", &SmartZombieController::moveSpeed);
    d.field("zombiepositionLeft", &SmartZombieController::zombiepositionLeft);
    d.field("zombiepositionRight", &SmartZombieController::zombiepositionRight);
    d.field("thistrans", &SmartZombieController::thistrans);
    d.field("rigidbody", &SmartZombieController::rigidbody);
    d.field("ZombieAnim", &SmartZombieController::ZombieAnim);
    d.field("collider", &SmartZombieController::collider);
    d.field("isRight", &SmartZombieController::isRight);
    d.field("isLeft", &SmartZombieController::isLeft);
    d.field("PlayerTransform", &SmartZombieController::PlayerTransform);
    d.field("bloodEffect", &SmartZombieController::bloodEffect);
    d.field("health", &SmartZombieController::health);
    d.field("healthimage", &SmartZombieController::healthimage);
    d.enumField("PresentState", &SmartZombieController::PresentState,
                {"walk", "jumpToCar", "Attack", "dead", "none", "run"});
    d.field("DeadZombie", &SmartZombieController::DeadZombie);
    d.field("distance", &SmartZombieController::distance);
    d.field("isOnce", &SmartZombieController::isOnce);
}
RR_REGISTER_COMPONENT(SmartZombieController)

void SmartZombieController::validate(std::vector<std::string>& problems) const {
    // The blood effect is not asked for: without one a bullet hit simply shows no blood.
    if (!health) problems.push_back("needs \"health\", its floating health bar");
    if (!healthimage) problems.push_back("needs \"healthimage\", the fill image of its health bar");
    if (!ZombieAnim) problems.push_back("needs \"ZombieAnim\", its animation controller");
    if (!entity().getComponent<Collider>()) problems.push_back("needs a collider on its own entity");
    if (!DeadZombie) problems.push_back("needs \"DeadZombie\", the corpse it leaves when run over");
}

void SmartZombieController::cue(const char* name) {
    if (SoundController* s = SoundController::Static.need("SmartZombieController"))
        s->playSoundFromName(name);
}

// Called every frame by several states, so it touches the entity only when the visibility really
// changes.
void SmartZombieController::showBar(bool on) {
    if (Entity* bar = health.get(); bar && bar->activeSelf() != on) bar->setActive(on);
}

float SmartZombieController::barFill() const {
    return healthimage ? healthimage->fillAmount() : 0;
}

void SmartZombieController::start() {
    thistrans = &entity();
    rigidbody = entity().getComponent<Rigidbody>();
    collider = entity().getComponent<Collider>();
    GameController* gc = GameController::Static.need("SmartZombieController.start");
    if (!gc) return;
    PlayerTransform = gc->playerobject;
    // Takes a random hold point and removes it from the shared list, so no other zombie can draw
    // it until onDisable() puts it back.
    auto take = [](std::vector<EntityRef>& list, EntityRef& into) {
        if (list.empty()) return; // more zombies than hold points: this one never leaps
        auto i = static_cast<size_t>(Random::global().range(0, static_cast<int32_t>(list.size())));
        into = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    };
    switch (gc->presentstate) {
    case GameController::ZombieCreateStates::left:
        entity().rotateLocal({0, 90, 0});
        // Set even if no point is free: the side also decides the centre line test in update(),
        // the slot in cling() and the count in onDisable().
        isLeft = true;
        if (gc->numberofzombiesleft != 0) take(ZombiestargetLeft::Avalabletargets, zombiepositionLeft);
        break;
    case GameController::ZombieCreateStates::right:
        entity().rotateLocal({0, -90, 0});
        isRight = true;
        if (gc->numberofzombiesright != 0) take(ZombiestargetRight::Avalabletargets, zombiepositionRight);
        break;
    case GameController::ZombieCreateStates::middle:
        entity().rotateLocal({0, -90, 0});
        // No side is set for a middle zombie, so leap() does not move it and it cannot latch onto
        // a hold point.
        if (Rigidbody* rb = rigidbody.get()) rb->setKinematic(true);
        if (Collider* c = collider.get()) c->setTrigger(true);
        break;
    }
}

void SmartZombieController::walk(float factor) {
    entity().translateLocal({0, 0, moveSpeed * factor * Time::deltaTime()});
    // The distance is measured only here, so it stays at its last value in the other states or
    // without a player.
    if (Entity* player = PlayerTransform.get())
        distance = rr::distance(entity().position(), player->position());
}

void SmartZombieController::update() {
    Animator* anim = ZombieAnim.get();
    switch (PresentState) {
    case State::walk:
        if (anim) anim->setBool("Walk", true);
        walk(1);
        showBar(false);
        // The change takes effect on the next update, and nothing leads back from run to walk.
        if (distance < kRunDistance) PresentState = State::run;
        break;
    case State::run: {
        if (anim) {
            anim->setBool("Run", true);
            anim->setBool("Walk", false);
        }
        walk(kRunFactor);
        Entity* player = PlayerTransform.get();
        if (distance < kLeapDistance && player) {
            RaycastHit hit;
            // Being near is not enough: the first thing reported along the zombie's forward ray
            // must be tagged as the player, so it leaps only when facing the vehicle.
            if (Physics::raycast(entity().position(), entity().forward(), kLeapRayLength, hit) &&
                hit.entity && hit.entity->tag.find("Player") != std::string::npos) {
                float x = entity().position().x, px = player->position().x;
                // A left zombie runs towards larger x, so at x = 3 with the player at x = 2 it has
                // missed its chance. The break leaves the switch and it keeps running.
                if ((isLeft && x > px) || (isRight && x < px)) break; // already past the centre line
                PresentState = State::jumpToCar;
                if (anim) {
                    anim->setBool("Run", true);
                    anim->setBool("Walk", false);
                }
            }
        }
        showBar(false);
        break;
    }
    case State::jumpToCar:
        leap();
        break;
    case State::Attack:
        cling();
        break;
    case State::dead:
        if (anim) anim->setBool("death", true);
        break;
    case State::none:
        break;
    }
}

// Runs every frame and reads the hold point's position afresh, so the leap follows a moving
// vehicle. Arriving does not change the state; touching the point does, in onTriggerEnter().
void SmartZombieController::leap() {
    if (Animator* anim = ZombieAnim.get()) {
        anim->setBool("Run", false);
        anim->setBool("Walk", false);
    }
    // As a trigger it no longer blocks or shoves the vehicle it is about to land on.
    if (Collider* c = collider.get()) c->setTrigger(true);
    const EntityRef& target = isRight ? zombiepositionRight : zombiepositionLeft;
    if ((isRight || isLeft) && target) {
        Vec3 p = entity().position(), t = target->position();
        Vec3 to = t - p;
        float step = speed * Time::deltaTime();
        float len = to.length();
        // With the point 5 units away and a step of 0.2 it covers 0.2 / 5 = 4% of the way. Within
        // one step it is put exactly on the point, which prevents overshooting, and the test for 0
        // keeps the division valid.
        entity().setPosition(len <= step || len == 0 ? t : p + to * (step / len));
    }
    showBar(false);
}

// Called every frame while attacking, so each step must bear repeating: the body is removed if
// still there, the parent is set if it differs, and the slot is simply written again.
void SmartZombieController::cling() {
    // Without a body, physics no longer moves the zombie on its own and it rides along with its
    // parent.
    if (Rigidbody* rb = rigidbody.get()) entity().removeComponent(rb);
    speed = 0;
    if (Animator* anim = ZombieAnim.get()) {
        anim->setBool("Attack", true);
        anim->setBool("Walk", false);
    }
    playerCarControl* car = playerCarControl::Static.need("SmartZombieController.cling");
    if (car) {
        if (Entity* holds = car->parent.get(); holds && entity().parent() != holds)
            entity().setParent(holds, true);
        if (isLeft) car->leftslots = 1;
        if (isRight) car->rightslots = 1;
    }
    if (Collider* c = collider.get()) c->setTrigger(true);
    // The bar shows while the zombie clings; walking, running and leaping hide it.
    showBar(true);
    // Said once as it latches, not every frame: a log line per frame per zombie would flood the log.
    if (!toldAttack) {
        toldAttack = true;
        logLine("Zombie is On Attack");
    }
    // The drain is counted in 1/60 s of game time, so the run plays the same at any frame rate.
    drainClock += Time::deltaTime();
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("SmartZombieController.cling");
    // A frame of 1/30 s drains twice and frames of 1/120 s drain every second time, with the
    // remainder carried over. The small allowance counts a clock that rounding left a hair under
    // the interval.
    while (drainClock + 1e-6f >= kDrainInterval) {
        drainClock -= kDrainInterval;
        // Without a HUD the clock is still run down, so no backlog of drains builds up.
        if (hud) hud->DecreasePlayerHealth();
    }
}

void SmartZombieController::detach() {
    if (entity().parent()) entity().setParent(nullptr, true);
    if (playerCarControl* car = playerCarControl::Static.get()) {
        // Both slots are cleared whichever side this zombie held; another one still clinging
        // writes its own slot again in its next cling().
        car->leftslots = 0;
        car->rightslots = 0;
    }
}

void SmartZombieController::die(int kills, int cash) {
    PresentState = State::dead;
    // The delay leaves time for the death animation, which update() starts from the dead state.
    scene().destroy(&entity(), kRemoveAfterDeath);
    // State and removal are set on every call; only the payment below is held to one.
    if (credited) return;
    credited = true;
    if (Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.need("SmartZombieController.die")) {
        hud->inGameKillsCount += kills;
        hud->inGameCashCount += cash;
        if (kills > 0) hud->ShowKill(entity().position(), cash);
    }
}

// The hold point check, the damaging object check and the final bullet or vehicle check follow one
// another, so one contact can pass more than one of them.
void SmartZombieController::onTriggerEnter(Collider& hitCollider) {
    Entity& hit = hitCollider.entity();
    if (hit.tag.empty()) logLine("no tag obj is " + hit.name);
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    bool boosting = hud && hud->isN2o;

    // Latching onto a hold point of its own side.
    bool leftPoint = hit.tag == "ZombiePositionLeft" && isLeft;
    bool rightPoint = hit.tag == "ZombiePositionRight" && isRight;
    // isOnce stops a second latch when another hold point is touched, and a dead zombie cannot
    // come back to life by drifting into one.
    if ((leftPoint || rightPoint) && PresentState != State::dead && !isOnce) {
        if (boosting) {
            // Only the left side pays for a zombie the boost kills at its hold point.
            if (leftPoint)
                die(1, 15);
            else {
                PresentState = State::dead;
                scene().destroy(&entity(), kRemoveAfterDeath);
                // Marked as credited although nothing was paid, so later strikes on the dying
                // zombie do not pay either.
                credited = true;
            }
        } else {
            if (Rigidbody* rb = rigidbody.get()) rb->setKinematic(true);
            isOnce = true;
            PresentState = State::Attack;
            // Placed exactly on the point first; the next cling() then attaches it to the vehicle.
            entity().setPosition(hit.position());
            cue("ZomieHit");
        }
    }

    // A damaging object: two strikes empty a full bar.
    if (hit.tag.find("Damagecars") != std::string::npos) {
        cue("ZomieHit");
        cue("ZomieRoar");
        if (Image* bar = healthimage.get()) {
            bar->setFillAmount(bar->fillAmount() - kDamagingHit);
            if (bar->fillAmount() == 0 && !credited) {
                die(1, 15);
                detach();
                if (hud) hud->DecreasePlayerHealth();
            }
        }
    }

    if (hit.tag.find("Bullets") != std::string::npos) {
        cue("ZomieRoar2");
        if (Entity* blood = bloodEffect.get())
            scene().destroy(scene().instantiate(*blood, hit.position(), hit.rotation()), kBloodSeconds);
        float damage = 0;
        // Damage is a share of a full bar: gun 0 needs four hits, gun 1 two and gun 2 one.
        switch (StoredKeys::selectedGun()) {
        case 0:
            damage = 0.25f;
            break;
        case 1:
            damage = 0.5f;
            break;
        case 2:
            damage = 1.0f;
            break;
        default:
            break; // an unknown gun does no harm
        }
        if (Image* bar = healthimage.get()) {
            bar->setFillAmount(bar->fillAmount() - damage);
            // The credited test keeps bullets that strike a dying zombie from running the death
            // steps again.
            if (bar->fillAmount() <= 0 && !credited) {
                die(1, 5);
                detach();
                // A kill by bullet also raises the player's health bar, by the tiny kHudBarNudge.
                if (hud && hud->playerhealthimage)
                    hud->playerhealthimage->setFillAmount(hud->playerhealthimage->fillAmount() +
                                                          kHudBarNudge);
            }
        }
    } else if (hit.name.find("carTrigger") != std::string::npos && !runOver) {
        // Run over: one kill and one corpse, even if two of the vehicle's colliders enter at once.
        runOver = true;
        if (Collider* c = collider.get()) c->setTrigger(true);
        scene().destroy(&entity());
        cue("ZomieRoar");
        // A zombie already paid for, say one shot a moment before, still roars and leaves a corpse
        // but adds no kill or cash.
        if (!credited && hud) {
            hud->inGameKillsCount += 1;
            hud->inGameCashCount += 5;
            hud->ShowKill(entity().position(), 5);
        }
        // Set even without a HUD, so no later contact can credit this zombie.
        credited = true;
        if (Entity* corpse = DeadZombie.get())
            scene().destroy(scene().instantiate(*corpse, hit.position(), hit.rotation()), kCorpseSeconds);
    }
}

void SmartZombieController::onDisable() {
    GameController* gc = GameController::Static.get();
    playerCarControl* car = playerCarControl::Static.get();
    if (isLeft) {
        // A zombie that found no free point has an empty reference, which must not enter the list
        // for others to draw.
        if (zombiepositionLeft) ZombiestargetLeft::Avalabletargets.push_back(zombiepositionLeft);
        // Lowers the count start() consults before reserving a point. Middle zombies have neither
        // side set and change nothing here.
        if (gc) gc->numberofzombiesleft -= 1;
        if (car) car->leftslots = 0;
    } else if (isRight) {
        if (zombiepositionRight) ZombiestargetRight::Avalabletargets.push_back(zombiepositionRight);
        if (gc) gc->numberofzombiesright -= 1;
    }
}

// Leaving the view removes it without the death delay, credit or corpse.
void SmartZombieController::onBecameInvisible() {
    scene().destroy(&entity());
}
