#include "platform/app/headless_backend.h"

namespace rr {

void HeadlessBackend::pollInput(float dt, const std::function<void()>& moreInput) {
    if (moreInput) moreInput();
    phone_.feed(dt);
}

} // namespace rr
