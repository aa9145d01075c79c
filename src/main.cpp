// Road Rot: picks the backend from the command line and runs the app.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "hud/RunSummary.h"
#include "menus/SettingsMenu.h"
#include "platform/app/app.h"

#ifndef ROADROT_SCENES_DIR
#define ROADROT_SCENES_DIR "scenes"
#endif
#ifndef ROADROT_INSTALLED_SCENES
#define ROADROT_INSTALLED_SCENES "../share/road-rot/scenes"
#endif

namespace {

// The folder the running binary sits in: the link the kernel keeps, else the command's own path.
std::filesystem::path binaryFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// Scene data beside the binary (an unpacked game), under the prefix it was installed to, or the
// source tree's for a binary still in its build folder.
std::filesystem::path scenesFolder(const char* argv0) {
    const std::filesystem::path bin = binaryFolder(argv0);
    for (const std::filesystem::path& p : {bin / "scenes", bin / ROADROT_INSTALLED_SCENES}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p / "build.json", ec)) return p.lexically_normal();
    }
    return ROADROT_SCENES_DIR;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The player's settings hold from the first scene on, whichever scene the run starts at.
    return rr::runApp(
        args, scenesFolder(argc > 0 ? argv[0] : "roadrot"),
        [] {
            SettingsMenu::applyStored();
            SettingsMenu::followWindowKeys();
        },
        describeRun);
}
