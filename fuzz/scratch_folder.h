#pragma once
// A folder of the fuzzer's own process for the files a target must write, in memory where the
// machine has /dev/shm (every input is written and synced, so a disk would set the pace).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline std::filesystem::path scratchFolder(const std::string& name) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path folder = base / ("roadrot-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    // Gone again when the fuzzer ends its run (a crash leaves it, beside the crash's input).
    static std::filesystem::path made = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return folder;
}
