/*
 * Keeps the choice of asset source as a part of the current engine: a source that was set wins,
 * otherwise plain files serve, made on first need and kept.
 */
#include "platform/core/assets.h"

#include "platform/app/data_folder.h"
#include "platform/core/engine.h"

namespace rr {
namespace {

struct CurrentAssets {
    AssetSource* source = nullptr;
    std::unique_ptr<AssetSource> plainFiles;
};

} // namespace

AssetSource& Assets::current() {
    CurrentAssets& c = Engine::current().part<CurrentAssets>();
    if (c.source) return *c.source;
    if (!c.plainFiles) c.plainFiles = std::make_unique<DataFolder>(std::vector<std::filesystem::path>{""});
    return *c.plainFiles;
}

// Null brings the plain files back.
void Assets::setCurrent(AssetSource* source) {
    Engine::current().part<CurrentAssets>().source = source;
}

} // namespace rr
