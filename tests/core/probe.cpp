/*
 * Lets the platform reach the probe's fields and call its operations by name.
 */
#include "core/probe.h"

void Probe::describe(rr::Describe<Probe>& d) {
    d.field("label", &Probe::label);
    d.field("other", &Probe::other);
    d.field("calls", &Probe::calls);
    d.op("Ping", &Probe::Ping);
    d.op("Named", &Probe::Named);
}
RR_REGISTER_COMPONENT(Probe)
