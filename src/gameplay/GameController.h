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

    // Units of forward travel between enemy cars (the highway's; a level may set its own
    // carSpacing), and between zombie spawn attempts.
    static constexpr float kCarSpacing = 35.0f;
    static constexpr float kZombieSpacing = 25.0f;
    static constexpr float kSpawnLifetime = 15.0f;
    static constexpr float kZombieHeight = -0.406f;
    static constexpr float kSideCycleSeconds = 5.0f;

    // The level's travel between enemy cars: the city's traffic comes closer together.
    float carSpacing = kCarSpacing;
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
    // The vehicle's z now; false (z untouched) when there is no vehicle.
    bool vehicleZ(float& z) const;
    rr::Entity* pick(const std::vector<rr::EntityRef>& templates, const char* field) const;

    float startPlayerCarPositionZ_ = 0;
};
