/*
 * In developer mode, polls five keys each update and turns a press into a screen capture whose
 * file name carries the screen size and a stored counter. The outcome arrives in a callback, which
 * logs it and stores the next number only on success.
 */
#include "presentation/takeScreenShot.h"

#include <filesystem>
#include <system_error>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "progress/StoredKeys.h"

using namespace rr;

void takeScreenShot::describe(Describe<takeScreenShot>& d) {
    d.field("resolution", &takeScreenShot::resolution);
}
RR_REGISTER_COMPONENT(takeScreenShot)

std::string takeScreenShot::folder() {
    // With no data folder set, the path is relative to the working directory.
    std::filesystem::path base = Application::dataFolder().empty() ? "." : Application::dataFolder();
    return (base / "screenshots").string();
}

void takeScreenShot::update() {
    if (!Application::isDevMode()) return;
    static const char* const keys[] = {"G", "H", "J", "K", "L"};
    // The first pressed key in table order wins and ends the search, so G and J together capture
    // once, at factor 1; J alone, index 2, gives 3.
    for (int i = 0; i < 5; ++i)
        if (Input::getKeyDown(keys[i])) {
            screenShot(i + 1);
            return;
        }
}

void takeScreenShot::screenShot(int factor) {
    Screen::setResolution(640, 1136, false);
    // Read back after the resize, so the name carries the size Screen reports rather than the one
    // requested.
    resolution = std::to_string(Screen::width()) + "X" + std::to_string(Screen::height());
    int32_t number = StoredKeys::number.get();
    std::string name = "ScreenShot-" + resolution + "-" + std::to_string(number) + ".png";
    std::error_code ec;
    // Passing an error code keeps a failure from throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder(), ec);
    std::string file = (std::filesystem::path(folder()) / name).string();
    // The counter moves on only for a file that was written, so a failed one leaves no gap.
    Screen::captureScreenshot(file, factor, [file, number](const Status& written) {
        if (!written) {
            logLine("screenshot " + file + " not written: " + written.error());
            return;
        }
        StoredKeys::number.set(number + 1);
        logLine("screenshot " + file);
    });
}
