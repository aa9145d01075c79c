/*
 * Starts child processes with fork and exec, gathers their output through a pipe and turns their
 * wait status into one number. The helpers that capture a program's output share one spawn step,
 * which hands back the pid and the pipe's reading end; the caller then reads, closes that end and
 * waits for the pid. One path reads for as long as the output stays open, while the timed ones
 * poll against a steady-clock deadline and kill what is left. A child run on a function instead of
 * a program sends its result back through the same kind of pipe.
 */
#include "support/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pointers returned lead into `storage`, so the caller keeps it alive and unchanged until exec
// has run.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& args,
                        std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> v;
    // Taken only once `storage` is complete: a later push_back could move the strings and leave
    // these pointers dangling.
    for (auto& s : storage)
        v.push_back(s.data());
    v.push_back(nullptr);
    return v;
}

// An exit with 3 gives 3, a death by SIGKILL (9) gives -9, so the sign tells the two apart.
int decode(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
    return -1;
}

} // namespace

std::vector<std::string> gameArguments(const std::vector<std::string>& args) {
    std::vector<std::string> all = {kLocalNetworkOnly};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

ProcessResult runGame(const std::vector<std::string>& args) {
    return runProgram(ROADROT_GAME_BINARY, gameArguments(args));
}

namespace {

// Starts `program` with its standard output and error into a pipe; the child's pid, and the pipe's
// reading end in `output` (-1 when nothing started). `ownGroup`: in a process group of its own, so
// that it and all it starts can be stopped together.
pid_t spawnWithPipe(const std::string& program, const std::vector<std::string>& args, bool ownGroup,
                    int& output) {
    output = -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<std::string> storage;
    auto v = argv(program, args, storage);
    pid_t pid = fork();
    if (pid == 0) {
        if (ownGroup) setpgid(0, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        // Descriptors 1 and 2 now hold the pipe; the spare copies go so that the program does not
        // inherit them.
        close(fds[0]);
        close(fds[1]);
        execvp(v[0], v.data());
        // Reached only when exec failed; 127 is what a shell gives for a command not found.
        _exit(127);
    }
    if (ownGroup && pid > 0) setpgid(pid, pid); // as the child does, whichever runs first
    // The parent's copy of the writing end must go, or read would never report the end of the
    // output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    output = fds[0];
    return pid;
}

} // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    ProcessResult r;
    int out = -1;
    const pid_t pid = spawnWithPipe(program, args, false, out);
    if (pid < 0) return r;
    char buf[4096];
    ssize_t n;
    // Reads before waiting: a child that fills the pipe blocks until someone empties it, so
    // waiting first could hang both.
    while ((n = read(out, buf, sizeof buf)) > 0)
        r.output.append(buf, static_cast<size_t>(n));
    close(out);
    int raw = 0;
    waitpid(pid, &raw, 0);
    r.status = decode(raw);
    return r;
}

ProcessResult runProgramFor(double seconds, const std::string& program,
                            const std::vector<std::string>& args) {
    using Clock = std::chrono::steady_clock;
    ProcessResult r;
    int out = -1;
    const pid_t pid = spawnWithPipe(program, args, true, out);
    if (pid < 0) return r;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // Whole milliseconds, cut towards zero: 0.4 ms left counts as 0, which is time up.
    auto left = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    };
    int raw = 0;
    bool reading = true, done = false;
    while (!done) {
        // The negative pid signals the whole process group, so a `sleep` left behind by a killed
        // shell goes too.
        if (left() <= 0) {
            ::kill(-pid, SIGKILL);
            r.timedOut = true;
            waitpid(pid, &raw, 0);
            break;
        }
        if (reading) {
            pollfd p{out, POLLIN, 0};
            // A timeout or an interrupted poll just goes round again, and the deadline check at
            // the top decides.
            if (poll(&p, 1, left()) > 0) {
                char buf[4096];
                ssize_t n = read(out, buf, sizeof buf);
                if (n > 0)
                    r.output.append(buf, static_cast<size_t>(n));
                else
                    reading = false;
            }
        } else {
            // Its output closed; it may still be on its way out.
            done = waitpid(pid, &raw, WNOHANG) == pid;
            // Polling no descriptors is a 5 ms sleep, which keeps the wait from spinning.
            if (!done) poll(nullptr, 0, 5);
        }
    }
    close(out);
    r.status = decode(raw);
    return r;
}

pid_t startGame(const std::vector<std::string>& args) {
    std::vector<std::string> storage;
    // The temporary list dies with this statement; `storage` has its own copies for the child to
    // use.
    auto v = argv(ROADROT_GAME_BINARY, gameArguments(args), storage);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(v[0], v.data());
        _exit(127);
    }
    return pid;
}

int waitGame(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    return decode(raw);
}

namespace {

// Reads the child's output until it closes its end or `seconds` pass; then kills it if it has not
// ended, waits for it, and gives its status.
int collectWithin(pid_t pid, int fd, double seconds, std::string& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool closed = false;
    while (!closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0)
            output.append(buf, static_cast<size_t>(n));
        else
            closed = true;
    }
    close(fd);
    // Time ran out or reading failed with the output still open; the wait below then returns soon
    // and reaps the child.
    if (!closed) kill(pid, SIGKILL);
    int raw = 0;
    waitpid(pid, &raw, 0);
    return decode(raw);
}

} // namespace

ProcessResult runGameWithin(const std::vector<std::string>& args, double seconds) {
    return runProgramFor(seconds, ROADROT_GAME_BINARY, gameArguments(args));
}

std::optional<std::string> inChild(const std::function<std::string()>& f, double seconds) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = f();
        // One write may take only part of a long result, so it goes on from where the last one
        // stopped.
        for (size_t at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) _exit(1);
            at += static_cast<size_t>(n);
        }
        _exit(0); // nothing of the test program's own ending runs twice
    }
    close(fds[1]);
    std::string out;
    // A kill (-9) or a failed write (1) gives nothing, while an empty result from `f` still exits
    // 0 and comes back as an empty string.
    if (collectWithin(pid, fds[0], seconds, out) != 0) return std::nullopt;
    return out;
}
