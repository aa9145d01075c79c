// Sources and the listener without a sound device: the state the game reads is the same as with
// one, so the game's pool of players, its switches and its tests behave the same headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_data.h"
#include "support/temp_folder.h"

using namespace rr;

namespace {

// Plays clips through sources with the sound system started without a device, and checks the state
// that remains: what is playing, what was asked for and whether all is muted. No time passes by
// itself; the tests move it by calling Audio::update with this frame length, mostly through run()
// and soundsFor(). Audio is started before each test makes its sources and shut down after it. The
// derived fixtures add cases of clip and pitch, ways of switching a source off, a scene file and
// sets of listeners.
constexpr float kFrame = 1.0f / 60.0f;

// The scene is a member, so it and its sources are destroyed after TearDown has shut the sound
// system down.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override { Audio::init(); }
    void TearDown() override { Audio::shutdown(); }

    AudioSource* source(const std::string& name = "Source") {
        return scene.createEntity(name)->addComponent<AudioSource>();
    }
    // Frames of 1/60 s until the source falls silent; how long it sounded.
    static double soundsFor(const AudioSource& s, double limit = 10) {
        double t = 0;
        // The limit keeps a loop, which never falls silent, from hanging the test; the result is
        // then about the limit itself.
        while (s.isPlaying() && t < limit) {
            Audio::update(kFrame);
            t += kFrame;
        }
        return t;
    }
    // Runs whole frames until the time is reached, so it may overshoot by part of a frame. Five
    // seconds take about 300 updates.
    static void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            Audio::update(kFrame);
    }
    // The pointer is used unchecked, so the name must be one the library knows.
    static double length(const std::string& clip) { return ClipLibrary::get(clip)->seconds(); }

    Scene scene;
};

TEST_F(Headless, InitWithoutADeviceOpensNothingAndSaysNothing) {
    LogCapture log;
    // SetUp has already started the sound system, before the log was being captured; it is started
    // again so that anything it says would be caught.
    Audio::init();
    EXPECT_FALSE(Audio::hasDevice());
    EXPECT_TRUE(log.lines().empty());
}

// One sound to time. The label also becomes part of the test's name, so labels must be unique and
// hold only letters, digits and underscores.
struct LengthCase {
    std::string label;
    std::string clip;
    float pitch;
    bool oneShot;
};
// GoogleTest finds this by the argument's type and prints the label when a case fails, instead of
// the bytes of the struct.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.label;
}

// Headless is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class SoundLength : public Headless, public ::testing::WithParamInterface<LengthCase> {};

// Counted in the frames' unscaled time from the frame after the call, and bent by the pitch as
// a real voice is.
TEST_P(SoundLength, ASoundPlaysForItsClipsLengthOverThePitch) {
    const LengthCase& c = GetParam();
    AudioSource* s = source();
    s->pitch = c.pitch;
    if (c.oneShot) {
        s->playOneShot(AudioClip{c.clip});
    } else {
        s->clip = AudioClip{c.clip};
        s->play();
    }
    EXPECT_TRUE(s->isPlaying());
    // The extra frame is the one before counting starts, and the tolerance covers rounding to
    // whole frames. A clip of 0.5 s at pitch 2 would be expected to last 0.25 + 1/60, about 0.267
    // s, give or take a frame.
    EXPECT_NEAR(soundsFor(*s), length(c.clip) / c.pitch + kFrame, 1.01 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundLength,
                         ::testing::Values(LengthCase{"CrashOneShot", "crash", 1.0f, true},
                                           LengthCase{"CrashAtDoublePitch", "crash", 2.0f, false},
                                           LengthCase{"ClickOneShot", "Click", 1.0f, true},
                                           LengthCase{"RoarAtHalfPitch", "ZomieRoar", 0.5f, false}),
                         [](const auto& info) { return info.param.label; });

// Unheard, a cue not yet rendered starts at once and is rendered on the worker, off the frame that
// played it; it still sounds for its clip's whole length.
TEST_F(Headless, ACueNotYetRenderedStartsAtOnceAndTheWorkerRendersIt) {
    // Rendered clips last as long as the process: where the whole suite runs in one, earlier tests
    // have rendered some.
    const auto& cues = synth::cueNames();
    // Picks a cue that is still unrendered, since one rendered earlier would not show how a source
    // starts without its samples.
    auto unrendered =
        std::find_if(cues.begin(), cues.end(), [](const std::string& c) { return !ClipLibrary::ready(c); });
    if (unrendered == cues.end()) GTEST_SKIP() << "every clip is rendered already in this process";
    const std::string clip = *unrendered;
    AudioSource* s = source();
    s->playOneShot(AudioClip{clip});
    // Checked before waiting for the worker: the source must count as playing even if the clip's
    // length is not known yet.
    EXPECT_TRUE(s->isPlaying());
    // Waits for the worker, so that the check for readiness does not depend on how fast it runs.
    ClipLibrary::finishPreparing();
    EXPECT_TRUE(ClipLibrary::ready(clip));
    EXPECT_NEAR(soundsFor(*s), length(clip) + kFrame, 1.01 * kFrame);
}

TEST_F(Headless, ALoopPlaysUntilStoppedAndOneShotsLayerOverIt) {
    AudioSource* s = source();
    s->clip = AudioClip{"engine"};
    s->loop = true;
    s->play();
    s->playOneShot(AudioClip{"crash"});
    run(5);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    // One stop ends both the loop and the one-shots layered over it.
    EXPECT_FALSE(s->isPlaying());
    // The record lists what was asked for, in order, and stopping does not clear it.
    EXPECT_EQ(s->played(), (std::vector<std::string>{"engine", "crash"}));
}

TEST_F(Headless, ALoopThatIsSwitchedOffEndsAtTheEndOfItsClip) {
    AudioSource* s = source();
    s->clip = AudioClip{"boost"};
    s->loop = true;
    s->play();
    run(2.5);
    s->loop = false;
    // The pass under way is played out, so at most one clip length can remain. A loop that went on
    // would run into the time limit of soundsFor().
    EXPECT_LE(soundsFor(*s), length("boost"));
}

TEST_F(Headless, AFifthOneShotDropsTheOldest) {
    AudioSource* s = source();
    s->playOneShot(AudioClip{"crash"});
    // With the crash this makes exactly kMaxOneShots sounds, so nothing has to give way.
    for (size_t i = 0; i < AudioSource::kMaxOneShots - 1; ++i)
        s->playOneShot(AudioClip{"Click"});
    // Long enough for the clicks to end but not the crash, so whether the source still plays tells
    // whether the crash was kept.
    run(0.1);
    EXPECT_TRUE(s->isPlaying()) << "the crash is still one of four";
    s->stop();

    s->playOneShot(AudioClip{"crash"});
    // One click more than before: the crash and these clicks are one over the limit, and the
    // crash, as the oldest, is the one to go.
    for (size_t i = 0; i < AudioSource::kMaxOneShots; ++i)
        s->playOneShot(AudioClip{"Click"});
    run(0.1);
    EXPECT_FALSE(s->isPlaying()) << "the crash was dropped for the fifth";
}

// The game's sound pool: the third player if it is free, else the second, else the first.
TEST_F(Headless, ThePoolOfPlayersFillsAndFreesAsTheCuesEnd) {
    AudioSource* pool[3] = {source("Pool0"), source("Pool1"), source("Pool2")};
    // Tries players 2 and 1 and otherwise falls back on 0 without asking whether it is busy.
    // Returns the index used.
    auto cue = [&](const std::string& clip) {
        for (int i : {2, 1})
            if (!pool[i]->isPlaying()) {
                pool[i]->playOneShot(AudioClip{clip});
                return i;
            }
        pool[0]->playOneShot(AudioClip{clip});
        return 0;
    };
    EXPECT_EQ(cue("ZomieHit"), 2);
    EXPECT_EQ(cue("ZomieHit"), 1);
    EXPECT_EQ(cue("ZomieHit"), 0);
    // Every player is busy by now, so the fourth cue is layered over the third on player 0.
    EXPECT_EQ(cue("ZomieHit"), 0);
    // Two spare frames cover the one before counting starts and the rounding to whole frames, so
    // all the cues have ended.
    run(length("ZomieHit") + 2 * kFrame);
    EXPECT_EQ(cue("Bullet1"), 2);
    // The third and fourth cues went to player 0; the fifth did not, as player 2 was free again.
    EXPECT_EQ(pool[0]->played().size(), 2u);
}

TEST_F(Headless, VolumeZeroIsSilentButKeepsPlaying) {
    AudioSource* s = source();
    s->clip = AudioClip{"boost"};
    s->loop = true;
    s->volume = 0;
    s->play();
    run(3);
    // Whether a source plays depends on its loop and not on its gain, so code that asks for a free
    // player still sees this one as busy.
    EXPECT_TRUE(s->isPlaying());
}

struct SwitchCase {
    std::string label;
    bool viaEntity; // the entity goes inactive rather than the component
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.label;
}

class SwitchedOff : public Headless, public ::testing::WithParamInterface<SwitchCase> {
  protected:
    // Switches the source by the way under test, so the same steps and the same expected record
    // serve for both.
    void set(Entity& e, AudioSource& s, bool on) {
        if (GetParam().viaEntity)
            e.setActive(on);
        else
            s.setEnabled(on);
    }
};

TEST_P(SwitchedOff, ASourceSwitchedOffStopsStaysSilentAndStartsAgainWhenSwitchedOn) {
    Entity* e = scene.createEntity("Engine");
    // The entity is inactive while the source is added and set up, so play-on-awake acts only once
    // the clip and the loop are in place.
    e->setActive(false);
    auto* s = e->addComponent<AudioSource>();
    s->clip = AudioClip{"engine"};
    s->loop = true;
    s->playOnAwake = true;
    e->setActive(true);
    ASSERT_TRUE(s->isPlaying());

    set(*e, *s, false);
    EXPECT_FALSE(s->isPlaying());
    // Both calls are recorded although nothing sounds, and the one-shot is not kept for later.
    s->play();
    s->playOneShot(AudioClip{"Click"});
    EXPECT_FALSE(s->isPlaying()) << "switched off, it only records what was asked";
    set(*e, *s, true);
    EXPECT_TRUE(s->isPlaying());
    // Four entries: the start on awake, the play and the one-shot asked for while off, and the
    // start on being switched on again.
    EXPECT_EQ(s->played(), (std::vector<std::string>{"engine", "engine", "Click", "engine"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOff,
                         ::testing::Values(SwitchCase{"Component", false}, SwitchCase{"Entity", true}),
                         [](const auto& info) { return info.param.label; });

TEST_F(Headless, AnUnknownClipIsNamedOnceInTheLogAndPlaysNothing) {
    AudioSource* s = source();
    // Captures from before the first play, because the warning is given once per name and the
    // second play adds no line.
    LogCapture log;
    s->playOneShot(AudioClip{"NoSuchCueAtAll"});
    s->playOneShot(AudioClip{"NoSuchCueAtAll"});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unknown sound clip \"NoSuchCueAtAll\""}));
    EXPECT_FALSE(s->isPlaying());
    // Both requests are recorded, though neither found a clip.
    EXPECT_EQ(s->played().size(), 2u);
}

TEST_F(Headless, TemplateCopiesShareFieldsButNotWhatIsPlaying) {
    Entity* t = scene.createTemplate("Car");
    auto* original = t->addComponent<AudioSource>();
    original->clip = AudioClip{"engine"};
    original->loop = true;
    // On the template this is only a stored setting: the copy starts to play when it is made, and
    // the template never does.
    original->playOnAwake = true;
    original->pitch = 1.28f;
    Entity* copy = scene.instantiate(*t);
    auto* s = copy->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pitch, 1.28f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(original->isPlaying());
    EXPECT_TRUE(original->played().empty());
}

// Loads a small scene file holding one looping source that plays on awake, to check that sources
// behave the same when they come from data.
class SceneData : public Headless {
  protected:
    // The clip name is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    // Each load error becomes a test failure that shows its text.
    bool load(const std::string& clip) {
        dir = testTempPath("roadrot-audio");
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Sound.json") << R"({"entities": [{"name": "Engine", "components": [
            {"type": "AudioSource", "clip": ")"
                                          << clip << R"(", "loop": true, "playOnAwake": true}]}]})";
        SceneLoadResult r = loadSceneFile(scene, dir / "Sound.json");
        for (const auto& e : r.errors)
            ADD_FAILURE() << e;
        return r.ok();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // The base version must be called by hand, or the sound system would stay up after the
        // test.
        Headless::TearDown();
    }
    // Only for use after a successful load, since the entity is looked up by its path and used
    // unchecked.
    AudioSource* engine() { return scene.find("/Engine")->getComponent<AudioSource>(); }
    std::filesystem::path dir;
};

TEST_F(SceneData, APlayOnAwakeLoopSoundsFromTheMomentTheSceneLoads) {
    ASSERT_TRUE(load("engine"));
    // No update has run since the load, so the loading itself must have started the sound.
    EXPECT_TRUE(engine()->isPlaying());
    EXPECT_EQ(engine()->played(), (std::vector<std::string>{"engine"}));
}

TEST_F(SceneData, AnUnknownClipIsNamedAtLoadAndTheSceneStillLoads) {
    LogCapture log;
    // An unknown clip counts as a warning and not a load error, so the result is still ok.
    ASSERT_TRUE(load("EngineOfTheDamned"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unknown sound clip \"EngineOfTheDamned\""}));
    EXPECT_FALSE(engine()->isPlaying());
}

// Describes how many listeners there are and how the first is switched off. The last field is
// whether everything should then be muted.
struct ListenerCase {
    std::string label;
    int listeners;   // on separate entities
    bool disable;    // the first one's component is switched off
    bool deactivate; // the first one's entity goes inactive
    bool muted;
};
void PrintTo(const ListenerCase& c, std::ostream* os) {
    *os << c.label;
}

class Listener : public Headless, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(Listener, NothingIsHeardOnlyWhileNoListenerIsOn) {
    const ListenerCase& c = GetParam();
    std::vector<AudioListener*> all;
    for (int i = 0; i < c.listeners; ++i)
        all.push_back(scene.createEntity("Camera" + std::to_string(i))->addComponent<AudioListener>());
    if (c.disable) all[0]->setEnabled(!all[0]->enabled());
    if (c.deactivate) all[0]->entity().setActive(false);
    // A scene without any listener is not muted. Muting needs at least one listener and none of
    // them on, so with two, switching off the first changes nothing.
    EXPECT_EQ(Audio::muted(), c.muted);
    if (c.disable) {
        // Turns the same component back on, which must lift the muting without an update.
        all[0]->setEnabled(!all[0]->enabled());
        EXPECT_FALSE(Audio::muted()) << "switched back on";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Listener,
                         ::testing::Values(ListenerCase{"NoListener", 0, false, false, false},
                                           ListenerCase{"OneOn", 1, false, false, false},
                                           ListenerCase{"OneSwitchedOff", 1, true, false, true},
                                           ListenerCase{"OneOnAnInactiveEntity", 1, false, true, true},
                                           ListenerCase{"AnotherStillOn", 2, true, false, false}),
                         [](const auto& info) { return info.param.label; });

TEST_F(Headless, AListenerInATemplateIsNoListener) {
    scene.createTemplate("Camera")->addComponent<AudioListener>();
    // The template's listener is not on, so if it were counted it would mute everything, as a lone
    // listener on an inactive entity does.
    EXPECT_FALSE(Audio::muted());
}

TEST_F(Headless, ClipsAreRenderedOnceAndKept) {
    const Clip* first = ClipLibrary::get("ZomieRoar");
    ASSERT_NE(first, nullptr);
    // The pointers are compared, not the samples: a second request must return the very same clip.
    EXPECT_EQ(ClipLibrary::get("ZomieRoar"), first);
    EXPECT_EQ(first->sampleRate, 44100);
    EXPECT_FALSE(first->loop);
    // This flag belongs to the clip itself, apart from the loop field of a source.
    EXPECT_TRUE(ClipLibrary::get("engine")->loop);
    EXPECT_EQ(ClipLibrary::buffer(*first), 0u) << "no device, no AL buffer";
}

TEST_F(Headless, ClipsAskedForWhileTheWorkerRendersAreTheOnesKept) {
    // The game asks for every clip while the worker is at it; whoever renders a clip first, each
    // name ends up with one clip, and the one handed out is the one kept.
    ClipLibrary::prepareInBackground();
    // Holds what was handed out while the worker ran, to be compared with what the library holds
    // once it is done.
    std::vector<const Clip*> seen;
    for (const std::string& name : synth::cueNames())
        seen.push_back(ClipLibrary::get(name));
    ClipLibrary::finishPreparing();
    for (size_t i = 0; i < seen.size(); ++i) {
        const std::string& name = synth::cueNames()[i];
        ASSERT_NE(seen[i], nullptr) << name;
        // If the worker had replaced a clip that was already handed out, the library would now
        // give a different pointer.
        EXPECT_EQ(ClipLibrary::get(name), seen[i]) << name;
        EXPECT_EQ(seen[i]->name, name);
        // Renders the cue afresh and compares sample by sample, so rendering has to give the same
        // result each time, whichever thread does it.
        EXPECT_EQ(seen[i]->samples, *synth::render(name)) << name;
    }
}

} // namespace
