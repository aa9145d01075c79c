// Writes every sound cue of the game as a WAV file into a folder, for developers to listen to, and
// the pieces of music named after it (as the scenes name them: music/140/45/minor/90/8/3).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/wav.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER [MUSIC...]\n");
        return 2;
    }
    std::vector<std::string> music(argv + 2, argv + argc);
    std::vector<std::filesystem::path> written;
    std::string error;
    bool ok = rr::writeCueFiles(argv[1], written, error, music);
    for (const auto& f : written)
        std::printf("%s\n", f.string().c_str());
    if (!ok) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
