#pragma once
// Opening web addresses in the desktop's browser, through the desktop's own opener (xdg-open). The
// opener is started, never waited for: a browser can take seconds to come up. What becomes of it is
// looked at once a frame (poll), so an address that nothing could open is told to the player, with
// the address itself, instead of vanishing.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rr {

class BrowserLauncher {
  public:
    // `failed` hears of each address that could not be opened after all, and why.
    using Failed = std::function<void(const std::string& address, const std::string& why)>;
    explicit BrowserLauncher(std::string opener = "xdg-open", Failed failed = {});
    ~BrowserLauncher();
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    // Starts the opener on `address` (as one argument, never through a shell). False, with the
    // reason, when it cannot even be started (none installed).
    bool open(const std::string& address, std::string& why);
    // Reaps openers that have ended; each that failed goes to `failed`.
    void poll();
    // Openers started and not yet seen to end.
    size_t pending() const { return running_.size(); }

  private:
    struct Running {
        pid_t pid;
        std::string address;
    };
    std::string opener_;
    Failed failed_;
    std::vector<Running> running_;
};

} // namespace rr
