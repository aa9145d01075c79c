#pragma once
// Listening to the sound device's real output: OpenAL Soft's "wave" output writes what it mixes to
// a file, in real time. OpenAL reads its configuration once per process, at its first call, so
// whatever plays runs in a child process of its own that points OpenAL at the file first.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

// Runs `body` in a child process; its exit status, or -1 if it crashed or had to be killed.
inline int inChild(const std::function<int()>& body, int timeoutSeconds = 60) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    if (child < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder holding OpenAL's configuration for the wave output and the file it writes; removed
// with the object.
class WaveOutput {
  public:
    explicit WaveOutput(const std::string& label)
        : dir_(std::filesystem::temp_directory_path() /
               ("roadrot-heard-" + std::to_string(::getpid()) + "-" + label)) {
        std::filesystem::create_directories(dir_);
        std::ofstream(conf()) << "[wave]\nfile = " << wav().string() << "\n";
    }
    ~WaveOutput() { std::filesystem::remove_all(dir_); }
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    std::filesystem::path dir() const { return dir_; }
    std::filesystem::path wav() const { return dir_ / "out.wav"; }
    std::filesystem::path conf() const { return dir_ / "alsoft.conf"; }
    // In the child, before anything touches OpenAL.
    void useInThisProcess() const {
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", conf().c_str(), 1);
    }

  private:
    std::filesystem::path dir_;
};
