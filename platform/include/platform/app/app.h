#pragma once
// The app: reads the command line, opens the store, loads the first scene and runs the main loop
// on a backend until the run is over. Returns the process's exit status (0 ok, 1 the game could not
// start, 2 a bad command line or input script). On a device that owns the frames (a browser's, whose
// kind steps the run itself) it returns 0 as soon as the run is ready for its first frame, and the
// run goes on, and ends, as the device steps it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr {

class Scene;

// What the game says of the scene a run stopped on ("run over at 412 m, 7 kills, 105 cash"); empty
// for nothing to add.
using RunSummary = std::function<std::string(const Scene& scene)>;

// `storeOpened` runs once the player's store is open, before the first scene loads: where the game
// applies the player's stored settings (sound, frame pacing, fullscreen) to the platform. `summary`
// says what the game has to add of the scene a run without a player stopped on.
int runApp(const std::vector<std::string>& args, const std::filesystem::path& defaultScenesDir,
           const std::function<void()>& storeOpened = {}, const RunSummary& summary = {});

} // namespace rr
