/*
 * Names the probe's two pointer handlers as operations and registers the component.
 */
#include "ui/ui_fixture.h"

void PointerProbe::describe(rr::Describe<PointerProbe>& d) {
    d.op("OnPointerDown", &PointerProbe::OnPointerDown);
    d.op("OnPointerUp", &PointerProbe::OnPointerUp);
}
RR_REGISTER_COMPONENT(PointerProbe)
