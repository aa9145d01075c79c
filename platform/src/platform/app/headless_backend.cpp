#include "platform/app/headless_backend.h"

#include "platform/app/backend_registry.h"
#include "platform/storage/stored_settings.h"

namespace rr {
namespace {

// Silent: a run without a window opens no sound device either.
BackendKind headlessKind() {
    BackendKind k;
    k.name = "headless";
    k.fits = [](const Options& o) { return o.headless; };
    k.dataFolder = defaultDataFolder;
    k.open = [](const BackendSetup& s) -> Result<std::unique_ptr<Backend>> {
        return std::unique_ptr<Backend>(std::make_unique<HeadlessBackend>(s.data));
    };
    return k;
}
RR_REGISTER_BACKEND(headlessKind());

} // namespace

void HeadlessBackend::pollInput(float dt, const std::function<void()>& moreInput) {
    if (moreInput) moreInput();
    phone_.feed(dt);
}

} // namespace rr
