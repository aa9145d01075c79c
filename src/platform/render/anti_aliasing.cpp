/*
 * Registers the AntiAliasing component and describes no fields for it.
 */
#include "platform/render/anti_aliasing.h"

namespace rr {

void AntiAliasing::describe(Describe<AntiAliasing>&) {}
RR_REGISTER_COMPONENT(AntiAliasing)

} // namespace rr
