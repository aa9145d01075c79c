#pragma once
// The run controller: sets a run of the driving scene up, cycles the side zombies come from, and
// spawns enemy cars and zombies ahead of the vehicle as it travels.
#include <string>
#include <vector>

#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class GameController : public rr::ComponentOf<GameController> {
    RR_COMPONENT(GameController)
  public:
    enum class ZombieCreateStates { left = 0, right = 1, middle = 2 };

    // The highway's traffic and crowds; a level may set its own (carSpacing, zombieSpacing,
    // sideZombieCap). Spacings are units of forward travel between enemy cars and between zombie
    // spawn attempts; the cap is how many smart zombies a verge holds at once.
    static constexpr float kCarSpacing = 35.0f;
    static constexpr float kZombieSpacing = 25.0f;
    static constexpr int32_t kSideZombieCap = 2;
    // What a level may set them to: a spacing of nothing would spawn every frame.
    static constexpr float kMinSpacing = 1.0f, kMaxSpacing = 1e6f;
    static constexpr int32_t kMaxSideZombieCap = 100;
    static constexpr float kSpawnLifetime = 15.0f;
    static constexpr float kZombieHeight = -0.406f;
    static constexpr float kSideCycleSeconds = 5.0f;

    // The level's travel between enemy cars: the city's traffic comes closer together.
    float carSpacing = kCarSpacing;
    // The level's travel between zombie spawn attempts, and its smart zombies per verge.
    float zombieSpacing = kZombieSpacing;
    int32_t sideZombieCap = kSideZombieCap;
    std::vector<rr::EntityRef> Zombies;
    std::vector<rr::EntityRef> car;
    rr::EntityRef playerobject;
    float LastPosition = 0;
    float finalposition = 0;
    static inline rr::Singleton<GameController> Static{"GameController.Static"};
    rr::EntityRef hitParticles;
    std::vector<rr::EntityRef> playerCars;
    bool isgameOver = false;
    std::vector<rr::EntityRef> NormalZombie;
    rr::EntityRef explosionTemplate;
    ZombieCreateStates presentstate = ZombieCreateStates::left;
    bool isGameStarted = false;
    int32_t numberofzombiesleft = 0;
    int32_t numberofzombiesright = 0;

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void start() override;
    void update() override;

    void onGameStart();
    void CreateLeft();
    void CreateRight();
    void Createmiddle();
    void CreateCars();
    void ZombieCreating();
    void CreateExplosion(rr::Vec3 pos, rr::Quat rot);

  private:
    // The level's figures in force: one that is out of range (set by code; scene data with one
    // does not load) plays as the highway's.
    float carSpacingInForce() const;
    float zombieSpacingInForce() const;
    int32_t sideZombieCapInForce() const;
    // The vehicle's z now; false (z untouched) when there is no vehicle.
    bool vehicleZ(float& z) const;
    rr::Entity* pick(const std::vector<rr::EntityRef>& templates, const char* field) const;

    float startPlayerCarPositionZ_ = 0;
};
