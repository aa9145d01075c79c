#pragma once
// A component that writes every platform call it receives into a shared journal, for tests of the
// order in which the platform calls components.
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/scene/describe.h"

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public rr::ComponentOf<Probe> {
    RR_COMPONENT(Probe)
  public:
    std::string label = "probe";
    rr::EntityRef other;
    int calls = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void Ping() {
        ++calls;
        note("Ping");
    }
    void Named(const std::string& arg) { note("Named:" + arg); }

    void note(const std::string& what) { journal().push_back(label + "." + what); }
};
