#include "platform/app/browser.h"

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
// 1 opened, 0 blocked by the browser, -1 no browser (the game run by node).
extern "C" int roadrot_open_tab(const char* address);
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace rr {

BrowserLauncher::BrowserLauncher(std::string opener, Failed failed)
    : opener_(std::move(opener)), failed_(std::move(failed)) {}

BrowserLauncher::~BrowserLauncher() {
    // Openers still running go on by themselves; only those already ended are reaped.
    poll();
}

#ifdef __EMSCRIPTEN__
// In a browser the page itself is the opener (browser.js): a new tab, cut off from the game's page.
// Whether the browser let it open is known at once, so nothing is left to poll.
bool BrowserLauncher::open(const std::string& address, std::string& why) {
    switch (roadrot_open_tab(address.c_str())) {
    case 1:
        return true;
    case 0:
        why = "the browser did not let the game open a new tab";
        return false;
    default:
        why = "no browser to open web addresses in";
        return false;
    }
}

void BrowserLauncher::poll() {}
#else
bool BrowserLauncher::open(const std::string& address, std::string& why) {
    std::string program = opener_, argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp reports a program it cannot find (ENOENT) here, at once.
    if (const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); rc != 0) {
        why = rc == ENOENT ? "no " + opener_ + " is installed to open web addresses"
                           : "cannot start " + opener_ + " (" + std::strerror(rc) + ")";
        return false;
    }
    running_.push_back({pid, address});
    return true;
}

void BrowserLauncher::poll() {
    for (size_t i = 0; i < running_.size();) {
        int status = 0;
        const pid_t done = ::waitpid(running_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        const Running ended = running_[i];
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        if (done < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) continue;
        // xdg-open's own codes: 3 a tool it needs is missing, 4 the action failed (no browser).
        const std::string why = WIFEXITED(status)
                                    ? opener_ + " found nothing to open it with (status " +
                                          std::to_string(WEXITSTATUS(status)) + ")"
                                    : opener_ + " stopped by signal " + std::to_string(WTERMSIG(status));
        if (failed_) failed_(ended.address, why);
    }
}

#endif

} // namespace rr
