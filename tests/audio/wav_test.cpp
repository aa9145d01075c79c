// The cue files developers listen to (tools/soundgen) hold exactly what the game plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_analysis.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav.h"

using namespace rr;

namespace {

// Every test works under a folder whose name carries the process id, so test processes running
// side by side do not delete each other's files.
class CueFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("roadrot-cues-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, and does not create the
        // folder: writeCueFiles has to make its own target.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CueFiles, EveryCueIsWrittenAsAWavFileOfItsOwnSamples) {
    std::vector<std::filesystem::path> written;
    std::string error;
    ASSERT_TRUE(writeCueFiles(dir / "sounds", written, error)) << error;
    ASSERT_EQ(written.size(), synth::cueNames().size());
    for (const auto& name : synth::cueNames()) {
        auto pcm = sound::readWav(dir / "sounds" / (name + ".wav"));
        ASSERT_TRUE(pcm.has_value()) << name;
        EXPECT_EQ(pcm->rate, synth::kSampleRate);
        EXPECT_EQ(pcm->channels, 1);
        // The comparison is exact, with no tolerance, so a single sample changed by writing and
        // reading back fails the cue.
        EXPECT_EQ(pcm->mono, sound::toFloat(*synth::render(name))) << name;
    }
}

TEST_F(CueFiles, AFolderThatCannotBeMadeIsNamedInTheError) {
    std::filesystem::create_directories(dir);
    // A regular file in the path stops folder creation whatever the user's permissions.
    std::ofstream(dir / "taken") << "a file, not a folder";
    std::vector<std::filesystem::path> written;
    std::string error;
    EXPECT_FALSE(writeCueFiles(dir / "taken" / "sounds", written, error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_TRUE(written.empty());
}

} // namespace
