// Input scripts: any bytes parsed whole, checked line by line, and played for a few frames' worth
// of times into the platform's input (buttons find no scene to click).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/app/input_script.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    rr::checkInputScript(in);
    rr::ParsedScript script = rr::parseInputScript(text);
    if (!script.error.empty()) return 0;
    rr::Input::Feed::reset();
    rr::InputScriptPlayer player(std::move(script.events));
    rr::Scene scene;
    for (double now : {0.0, 0.5, 1.0, 10.0, 1e9})
        player.feed(now, scene);
    return 0;
}
