// The backends' registry: each kind registers itself from its own file, the command line picks one
// by name or the kinds choose by the options, and the app asks the chosen kind for what the platform
// supplies (the data folder, the sound output, the backend itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/backend_registry.h"
#include "platform/app/headless_backend.h"
#include "platform/app/options.h"
#include "support/process.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// A platform of the tests' own, as a new one would come: one file, registered, never taken unless
// named. It plays as the headless backend does and counts what the app asked of it.
struct FakePlatform {
    std::filesystem::path dataFolder;
    std::string unavailable; // why it cannot start here, when it cannot
    std::string openFails;   // why its backend does not open, when it does not
    int audioOpened = 0;
    int opened = 0;
    int frames = 0;
};
FakePlatform& fake() {
    static FakePlatform f;
    return f;
}

class CountingBackend : public HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    void pollInput(float dt, const std::function<void()>& moreInput) override {
        ++fake().frames;
        HeadlessBackend::pollInput(dt, moreInput);
    }
};

BackendKind fakeKind() {
    BackendKind k;
    k.name = "test-fake";
    k.priority = 100; // the highest there is, yet it fits no command line: only its name takes it
    k.fits = [](const Options&) { return false; };
    k.available = []() -> Status {
        if (!fake().unavailable.empty()) return fail(fake().unavailable);
        return {};
    };
    k.dataFolder = [] { return fake().dataFolder; };
    k.openAudio = []() -> Result<std::unique_ptr<AudioDevice>> {
        ++fake().audioOpened;
        return fail("the test platform has no speaker");
    };
    k.open = [](const BackendSetup& s) -> Result<std::unique_ptr<Backend>> {
        ++fake().opened;
        if (!fake().openFails.empty()) return fail(fake().openFails);
        return std::unique_ptr<Backend>(std::make_unique<CountingBackend>(s.data));
    };
    return k;
}
RR_REGISTER_BACKEND(fakeKind());

// The same platform as a device that owns the frames (a browser's): the app hands it the run.
std::unique_ptr<SteppedRun>& handedRun() {
    static std::unique_ptr<SteppedRun> run;
    return run;
}
BackendKind steppedKind() {
    BackendKind k = fakeKind();
    k.name = "test-stepped";
    k.driveSteps = [](std::unique_ptr<SteppedRun> run) { handedRun() = std::move(run); };
    return k;
}
RR_REGISTER_BACKEND(steppedKind());

Options parsed(const std::vector<std::string>& args) {
    ParsedOptions p = parseOptions(args);
    EXPECT_EQ(p.error, "");
    return p.options;
}

TEST(BackendRegistry, TheDesktopsKindsRegisterFromTheirOwnFiles) {
    const std::vector<std::string> names = BackendRegistry::names();
    for (const char* name : {"window", "headless", "test-fake"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    ASSERT_NE(BackendRegistry::find("window"), nullptr);
    EXPECT_TRUE(BackendRegistry::find("window")->draws);
    EXPECT_TRUE(static_cast<bool>(BackendRegistry::find("window")->openAudio));
    ASSERT_NE(BackendRegistry::find("headless"), nullptr);
    EXPECT_FALSE(BackendRegistry::find("headless")->draws);
    EXPECT_FALSE(static_cast<bool>(BackendRegistry::find("headless")->openAudio)) << "headless is silent";
}

struct Choice {
    std::vector<std::string> args;
    const char* kind;
};

TEST(BackendRegistry, TheCommandLineChoosesTheKind) {
    const Choice cases[] = {
        {{}, "window"},
        {{"--headless"}, "headless"},
        {{"--backend", "headless"}, "headless"},
        {{"--headless", "--backend", "headless"}, "headless"},
        {{"--backend", "window"}, "window"},
        {{"--backend", "test-fake"}, "test-fake"},
    };
    for (const Choice& c : cases) {
        auto chosen = BackendRegistry::choose(parsed(c.args));
        ASSERT_TRUE(chosen) << chosen.error();
        EXPECT_EQ((*chosen)->name, c.kind) << ::testing::PrintToString(c.args);
    }
}

TEST(BackendRegistry, AnUnknownNameSaysWhichThereAre) {
    auto chosen = BackendRegistry::choose(parsed({"--backend", "browser"}));
    ASSERT_FALSE(chosen);
    EXPECT_EQ(chosen.error().rfind("no backend called \"browser\" (there are: ", 0), 0u) << chosen.error();
    for (const char* name : {"window", "headless"})
        EXPECT_NE(chosen.error().find(name), std::string::npos) << chosen.error();
}

TEST(BackendRegistry, ContradictingOrEmptyChoicesAreACommandLineMistake) {
    EXPECT_EQ(parseOptions({"--headless", "--backend", "window"}).error,
              "--headless and --backend window ask for two backends; give one");
    EXPECT_EQ(parseOptions({"--backend"}).error, "--backend needs a value");
    EXPECT_EQ(parseOptions({"--backend", ""}).error, "--backend needs a backend's name, got \"\"");
}

TEST(BackendRegistry, TheAppRunsOnTheKindItIsAskedForAndTakesItsFacilities) {
    TempFolder folder("roadrot-backend-registry");
    fake() = FakePlatform{};
    fake().dataFolder = folder.path() / "fake-data";
    const int status = runApp(gameArguments({"--backend", "test-fake", "--seed", "3", "--frames", "12"}),
                              ROADROT_SCENES_DIR);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake().opened, 1);
    EXPECT_EQ(fake().frames, 12) << "every frame went through the kind's backend";
    EXPECT_EQ(fake().audioOpened, 1) << "a sound output that fails is a silent run, not a refused one";
    EXPECT_TRUE(std::filesystem::exists(fake().dataFolder)) << "the store opened in the kind's folder";
}

TEST(BackendRegistry, AKindThatStepsTheRunItselfGetsItReadyAndItEndsAsTheAppsOwnLoopEndsIt) {
    TempFolder folder("roadrot-backend-registry");
    fake() = FakePlatform{};
    fake().dataFolder = folder.path() / "fake-data";
    ASSERT_EQ(runApp(gameArguments({"--backend", "test-stepped", "--seed", "3", "--frames", "12"}),
                     ROADROT_SCENES_DIR),
              0);
    ASSERT_TRUE(handedRun()) << "the run outlives runApp, for the device to step";
    EXPECT_EQ(fake().opened, 1);
    EXPECT_EQ(fake().frames, 0) << "no frame until the device steps the run";
    int steps = 1;
    while (handedRun()->step())
        ++steps;
    EXPECT_EQ(steps, 13) << "a frame a step, and the step that finds the run over";
    EXPECT_EQ(fake().frames, 12);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(handedRun()->finish(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("played 0.2 s (12 frames), stopped by --frames 12"), std::string::npos) << said;
    handedRun().reset();
    // All of it let go: the same folder's store opens for the next run.
    EXPECT_EQ(runApp(gameArguments({"--backend", "test-fake", "--frames", "2"}), ROADROT_SCENES_DIR), 0);
    EXPECT_EQ(fake().frames, 14);
}

TEST(BackendRegistry, AKindThatCannotStartEndsTheRunBeforeItsSoundOrItsStore) {
    TempFolder folder("roadrot-backend-registry");
    fake() = FakePlatform{};
    fake().dataFolder = folder.path() / "fake-data";
    fake().unavailable = "no screen on this machine";
    EXPECT_EQ(runApp(gameArguments({"--backend", "test-fake", "--frames", "1"}), ROADROT_SCENES_DIR), 1);
    EXPECT_EQ(fake().audioOpened, 0) << "said first and alone";
    EXPECT_EQ(fake().opened, 0);
    EXPECT_FALSE(std::filesystem::exists(fake().dataFolder));
}

TEST(BackendRegistry, ABackendThatDoesNotOpenEndsTheRunWithItsReason) {
    TempFolder folder("roadrot-backend-registry");
    fake() = FakePlatform{};
    fake().dataFolder = folder.path() / "fake-data";
    fake().openFails = "the canvas is gone";
    EXPECT_EQ(runApp(gameArguments({"--backend", "test-fake", "--frames", "1"}), ROADROT_SCENES_DIR), 1);
    EXPECT_EQ(fake().opened, 1);
    EXPECT_EQ(fake().frames, 0);
}

TEST(BackendRegistry, TheAppRefusesAnUnknownKindAsABadCommandLine) {
    fake() = FakePlatform{};
    EXPECT_EQ(runApp({"--backend", "nosuch", "--frames", "1"}, ROADROT_SCENES_DIR), 2);
    EXPECT_EQ(fake().opened, 0);
}

} // namespace
