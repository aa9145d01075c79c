// Road Rot: picks the backend from the command line and runs the app.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/app.h"

#ifndef ROADROT_SCENES_DIR
#define ROADROT_SCENES_DIR "scenes"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Scene data sits beside the installed game, or in the source tree for a developer build.
    std::filesystem::path beside = std::filesystem::path(argv[0]).parent_path() / "scenes";
    std::filesystem::path scenes =
        std::filesystem::exists(beside) ? beside : std::filesystem::path(ROADROT_SCENES_DIR);
    return rr::runApp(args, scenes);
}
