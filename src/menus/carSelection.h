#pragma once
// The older, 3D car-selection screen: five 3D buttons picked by a ray from its camera through the
// pointer (pressed and released looks), three lines of 3D text, six cars paged through. A locked
// car's "buycar" opens the purchase pop-up when the wallet's coins reach its threshold and the
// coin shop otherwise; "play" hands over to its loading entity. Its debugging keys (P adds 999999
// coins, Q wipes the store) work only in developer mode.
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/describe.h"
#include "platform/ui/text_mesh.h"

class carSelection : public rr::ComponentOf<carSelection> {
    RR_COMPONENT(carSelection)
  public:
    static constexpr float kRayLength = 500;
    static constexpr int kCars = 6;

    rr::Ref<rr::Camera> uiCamera;
    // "next", "previous", "play", "buycar", "wwq", in this order.
    std::vector<rr::Ref<rr::MeshRenderer>> buttonRenders;
    // 0: the buttons' normal look, 1: pressed.
    std::vector<rr::TextureName> buttonTexture;
    // The last pointer ray's result.
    rr::RaycastHit hit;
    rr::EntityRef buyButton;
    rr::EntityRef playButton;
    rr::EntityRef buyPopUp;
    rr::EntityRef InAPPMenu;
    rr::EntityRef loadingLevelObj;
    rr::EntityRef menuObj;
    // The car shown; never stored.
    static inline int32_t carIndex = 0;
    std::vector<rr::EntityRef> carMeshObjs;
    rr::Ref<rr::TextMesh> carSpeedDisplayText;
    rr::Ref<rr::TextMesh> carPriceDisplayText;
    rr::Ref<rr::TextMesh> headingText;

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void onEnable() override;
    void update() override;

    void MouseDown(rr::Vec3 position);
    void MouseUp(rr::Vec3 position);
    void showNextcar();
    void showPreviouscar();
    void showcarINFO();
    void purchasecars();

  private:
    // The collider under the pointer, within kRayLength of the camera; false when none is.
    bool castPointer(rr::Vec3 position);
    // The play or buy button for a car other than the first, by its stored flag.
    void showOwnership();
};
