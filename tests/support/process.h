#pragma once
// Runs the game as a child process, as a player's shell would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct ProcessResult {
    int status = -1;       // exit status, or -signal when killed
    std::string output;    // standard output and standard error together
    bool timedOut = false; // killed (status -SIGKILL) because it ran past its time
};

// Every game a test starts keeps its downloads to this machine: no test looks up a host outside it.
inline constexpr const char* kLocalNetworkOnly = "--local-network-only";
// `args` after kLocalNetworkOnly, as the helpers below start the game.
std::vector<std::string> gameArguments(const std::vector<std::string>& args);

// Runs the game binary with these arguments and waits for it.
ProcessResult runGame(const std::vector<std::string>& args);
// The same, killed when it has not ended within `seconds` (its status is then -SIGKILL): a test of
// what must end at once fails when that regresses, instead of hanging.
ProcessResult runGameWithin(const std::vector<std::string>& args, double seconds);
// What `f` returns, worked out in a child process killed when it has not ended within `seconds`;
// nothing then, or when the child died. For a call that blocks or spins when it regresses.
std::optional<std::string> inChild(const std::function<std::string()>& f, double seconds);
// The same for any program: a path, or a name looked up on PATH (exit status 127 if not found).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args);
// The same, but killed once `seconds` have passed: the program and everything it started (its own
// process group), so a tracer and the program it traces go together.
ProcessResult runProgramFor(double seconds, const std::string& program, const std::vector<std::string>& args);
// Starts it without waiting; its output goes to /dev/null.
pid_t startGame(const std::vector<std::string>& args);
// Waits for a started game; the status as in ProcessResult.
int waitGame(pid_t pid);
