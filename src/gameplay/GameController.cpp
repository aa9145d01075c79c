/*
 * Sets up a run and then turns the vehicle's forward travel into spawns. Each frame update
 * compares the vehicle's z with two marks, LastPosition for enemy cars and finalposition for
 * zombies, and moves a mark up once its spacing is exceeded. Separately, a timer chain of three
 * methods cycles presentstate, which ZombieCreating reads to choose a side. Spawning waits for
 * onGameStart and ends when isgameOver is set, while the side cycle runs from start on.
 */
#include "gameplay/GameController.h"

#include <string>

#include "ads/AdsManager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "progress/StoredKeys.h"

using namespace rr;

// The op names CreateLeft, CreateRight and Createmiddle are the same strings that the side cycle
// passes to invoke, so a rename has to change both places.
void GameController::describe(Describe<GameController>& d) {
    d.field("Zombies", &GameController::Zombies).nonEmpty();
    d.field("car", &GameController::car).nonEmpty();
    d.field("carSpacing", &GameController::carSpacing);
    d.field("zombieSpacing", &GameController::zombieSpacing);
    d.field("sideZombieCap", &GameController::sideZombieCap);
    d.field("playerobject", &GameController::playerobject);
    d.field("LastPosition", &GameController::LastPosition);
    d.field("finalposition", &GameController::finalposition);
    d.singleton("Static", &GameController::Static);
    d.field("hitParticles", &GameController::hitParticles);
    d.field("playerCars", &GameController::playerCars).nonEmpty();
    d.field("isgameOver", &GameController::isgameOver);
    d.field("NormalZombie", &GameController::NormalZombie).nonEmpty();
    d.field("explosionTemplate", &GameController::explosionTemplate);
    d.field("startPlayerCarPositionZ", &GameController::startPlayerCarPositionZ_);
    d.enumField("presentstate", &GameController::presentstate, {"left", "right", "middle"});
    d.field("isGameStarted", &GameController::isGameStarted);
    d.field("numberofzombiesleft", &GameController::numberofzombiesleft);
    d.field("numberofzombiesright", &GameController::numberofzombiesright);
    d.op("onGameStart", &GameController::onGameStart);
    d.op("CreateLeft", &GameController::CreateLeft);
    d.op("CreateRight", &GameController::CreateRight);
    d.op("Createmiddle", &GameController::Createmiddle);
    d.op("CreateCars", &GameController::CreateCars);
    d.op("ZombieCreating", &GameController::ZombieCreating);
}
RR_REGISTER_COMPONENT(GameController)

namespace {
// Both bounds are included. A NaN fails both comparisons and so counts as out of range.
bool goodSpacing(float spacing) {
    return spacing >= GameController::kMinSpacing && spacing <= GameController::kMaxSpacing; // NaN too
}
bool goodCap(int32_t cap) {
    return cap >= 0 && cap <= GameController::kMaxSideZombieCap;
}
} // namespace

void GameController::validate(std::vector<std::string>& problems) const {
    if (!goodSpacing(carSpacing)) problems.push_back("carSpacing must be 1 to 1000000 units");
    if (!goodSpacing(zombieSpacing)) problems.push_back("zombieSpacing must be 1 to 1000000 units");
    if (!goodCap(sideZombieCap))
        problems.push_back("sideZombieCap must be 0 to " + std::to_string(kMaxSideZombieCap) + " zombies");
}

// A spacing set by code to 0, for example, plays as 35, so update never compares against a value
// that would spawn on every frame.
float GameController::carSpacingInForce() const {
    return goodSpacing(carSpacing) ? carSpacing : kCarSpacing;
}
float GameController::zombieSpacingInForce() const {
    return goodSpacing(zombieSpacing) ? zombieSpacing : kZombieSpacing;
}
int32_t GameController::sideZombieCapInForce() const {
    return goodCap(sideZombieCap) ? sideZombieCap : kSideZombieCap;
}

void GameController::onEnable() {
    Static.set(this);
}

void GameController::start() {
    // A scene opened on its own has no ads manager: the run is set up all the same.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowLoadingInterstitial();
        ads->HideBanner();
    }
    // The time scale is shared by the whole game, so the run sets it rather than relying on what
    // was in force before.
    Time::setTimeScale(1);

    // A vehicle already in the scene wins over the stored choice, so a second one is not created.
    if (Entity* existing = scene().findWithTag("Player")) {
        playerobject = existing;
    } else {
        // The stored index may not fit this scene's list, or may name an empty slot; both cases
        // fall back to vehicle 0. If that is missing too, nothing is instantiated here.
        int32_t index = StoredKeys::VehicleIndex.get();
        if (index < 0 || index >= static_cast<int32_t>(playerCars.size()) ||
            !playerCars[static_cast<size_t>(index)]) {
            logLine("VehicleIndex " + std::to_string(index) +
                    " names no vehicle of this scene; driving vehicle 0");
            index = 0;
        }
        if (!playerCars.empty() && playerCars[static_cast<size_t>(index)])
            playerobject = scene().instantiate(*playerCars[static_cast<size_t>(index)]);
    }

    // vehicleZ leaves z alone when there is no vehicle, so this 0 is what the marks then get.
    float z = 0;
    vehicleZ(z);
    startPlayerCarPositionZ_ = z;
    LastPosition = z;
    finalposition = z;
    CreateLeft();
}

bool GameController::vehicleZ(float& z) const {
    Entity* v = playerobject.get();
    if (!v) return false;
    z = v->position().z;
    return true;
}

void GameController::update() {
    if (!isGameStarted || isgameOver) return;
    float z;
    if (!vehicleZ(z)) return;
    // The comparison is strict and the mark moves to where the vehicle is, not by one spacing.
    // With spacing 35 and the mark at 0, a car spawned at z 35.4 sets the mark to 35.4, and the
    // next is due beyond 70.4.
    if (z - LastPosition > carSpacingInForce()) {
        CreateCars();
        vehicleZ(LastPosition);
        // At most one kind spawns per frame. A zombie attempt due now is only put off to the next
        // frame, since finalposition has not moved.
        return;
    }
    if (z - finalposition > zombieSpacingInForce()) {
        ZombieCreating();
        // The mark moves even if the attempt produced nothing, so a full verge is tried again only
        // after another whole spacing.
        vehicleZ(finalposition);
    }
}

// The marks keep their values from start, so distance covered before this call counts towards the
// first spawns.
void GameController::onGameStart() {
    isGameStarted = true;
}

// Each of the three steps sets its side and schedules the next, 5 seconds apart: left from 0,
// right from 5, middle from 10, and left again at 15.
void GameController::CreateLeft() {
    presentstate = ZombieCreateStates::left;
    invoke("CreateRight", kSideCycleSeconds);
}

void GameController::CreateRight() {
    presentstate = ZombieCreateStates::right;
    invoke("Createmiddle", kSideCycleSeconds);
}

void GameController::Createmiddle() {
    presentstate = ZombieCreateStates::middle;
    invoke("CreateLeft", kSideCycleSeconds);
}

// Returns null for an empty list, which is logged, and also for an empty slot in the list, which
// is not. Callers treat both as no spawn.
Entity* GameController::pick(const std::vector<EntityRef>& templates, const char* field) const {
    if (templates.empty()) {
        logLine(std::string("GameController.") + field + " holds no template: nothing spawned");
        return nullptr;
    }
    int32_t i = Random::global().range(0, static_cast<int32_t>(templates.size()));
    return templates[static_cast<size_t>(i)].get();
}

void GameController::CreateCars() {
    float z;
    if (!vehicleZ(z)) return;
    if (Entity* t = pick(car, "car")) {
        // Placed 50 units ahead on the centre line: a vehicle at z 100 meets a car created at z
        // 150. The clone is removed after kSpawnLifetime whether or not it was passed.
        Entity* clone = scene().instantiate(*t, {0, 0, z + 50.0f}, Quat::identity());
        scene().destroy(clone, kSpawnLifetime);
    }
}

void GameController::ZombieCreating() {
    float z;
    if (!vehicleZ(z)) return;
    switch (presentstate) {
    case ZombieCreateStates::middle:
        if (Entity* t = pick(NormalZombie, "NormalZombie")) {
            auto x = static_cast<float>(Random::global().range(3, -3));
            Entity* clone = scene().instantiate(*t, {x, kZombieHeight, z + 20.0f}, Quat::identity());
            // Zombies in the middle are limited by this lifetime and have no cap.
            scene().destroy(clone, kSpawnLifetime);
        }
        break;
    case ZombieCreateStates::right:
        // Side zombies get no lifetime here, so the count is what limits them. With a cap of 2,
        // attempts on this side do nothing while the count is 2 or more.
        if (numberofzombiesright >= sideZombieCapInForce()) return;
        if (Entity* t = pick(Zombies, "Zombies")) {
            scene().instantiate(*t, {3.5f, kZombieHeight, z + 30.0f}, Quat::identity());
            // Counted only when a template was found, so an empty slot does not use up the cap.
            ++numberofzombiesright;
        }
        break;
    case ZombieCreateStates::left:
        if (numberofzombiesleft >= sideZombieCapInForce()) return;
        if (Entity* t = pick(Zombies, "Zombies")) {
            scene().instantiate(*t, {-3.5f, kZombieHeight, z + 40.0f}, Quat::identity());
            ++numberofzombiesleft;
        }
        break;
    }
}

void GameController::CreateExplosion(Vec3 pos, Quat rot) {
    if (Entity* t = explosionTemplate.get()) scene().instantiate(*t, pos, rot);
}
