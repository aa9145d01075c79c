// The seam under the mixer: what the sources play reaches whatever device the platform gives, as
// samples, voices and gains. A fake device stands for the platform's output here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace rr;

namespace {

// What the device was handed; outlives the device, which the sound system owns and closes.
struct Heard {
    // Gain and pitch start at -1, which no test expects, so a voice that was never set is told
    // apart from one set to zero gain.
    struct Voice {
        unsigned buffer = 0;
        float gain = -1, pitch = -1;
        bool loops = false, playing = false;
    };
    std::map<unsigned, std::vector<int16_t>> buffers;
    std::map<unsigned, Voice> voices;
    // Stopping or deleting a voice takes nothing out, so the size counts starts and a reused voice
    // appears again.
    std::vector<unsigned> plays; // voices, in the order they were started
    float masterGain = -1;
    bool closed = false;
    // One counter serves buffers and voices. It is raised before use, so the first id is 1 and 0
    // stays free to mean no buffer.
    unsigned next = 0;
};

// Keeps no state of its own: each call is written into Heard, which the tests can still read once
// the device is gone. Time does not pass here, so a voice plays until it is stopped or a test
// clears its flag. Voices are looked up with at(), so using one that was never made or is already
// deleted throws instead of quietly creating it.
class FakeDevice : public AudioDevice {
  public:
    explicit FakeDevice(Heard& heard) : h_(heard) {}
    ~FakeDevice() override { h_.closed = true; }

    // The assignment stores the samples under the new id; the comma operator then makes the id,
    // not the samples, the value returned.
    unsigned upload(const Clip& clip) override { return h_.buffers[++h_.next] = clip.samples, h_.next; }
    void release(unsigned buffer) override { h_.buffers.erase(buffer); }
    unsigned newVoice() override { return h_.voices[++h_.next] = {}, h_.next; }
    void deleteVoice(unsigned voice) override { h_.voices.erase(voice); }
    void play(unsigned voice, unsigned buffer) override {
        h_.voices.at(voice).buffer = buffer;
        h_.voices.at(voice).playing = true;
        h_.plays.push_back(voice);
    }
    void stop(unsigned voice) override {
        h_.voices.at(voice).playing = false;
        // Stopping also takes the buffer off the voice, so a stopped voice no longer refers to a
        // clip.
        h_.voices.at(voice).buffer = 0;
    }
    void set(unsigned voice, float gain, float pitch, bool loops) override {
        Heard::Voice& v = h_.voices.at(voice);
        v.gain = gain;
        v.pitch = pitch;
        v.loops = loops;
    }
    bool playing(unsigned voice) override { return h_.voices.at(voice).playing; }
    void setMasterGain(float gain) override { h_.masterGain = gain; }

  private:
    Heard& h_;
};

class DeviceSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::init(std::make_unique<FakeDevice>(heard));
        ASSERT_TRUE(Audio::hasDevice());
    }
    // The tests change these switches through static calls, so they are put back here. Shutdown
    // must come while Heard is alive, because the fake's destructor writes to it. After the
    // shutdown test it is a second call.
    void TearDown() override {
        Audio::setAllMuted(false);
        Audio::setSilenced(false);
        Audio::setGroupGain(AudioGroup::Effects, 1);
        Audio::shutdown();
    }
    AudioSource* source() { return scene.createEntity("Sound")->addComponent<AudioSource>(); }
    // Needs at least one started sound, whose voice still exists. The reference is to the live
    // record, so it shows later changes as well.
    const Heard::Voice& lastPlayed() { return heard.voices.at(heard.plays.back()); }

    // Fresh sound state: a clip's one-shot is not held back by the last test's.
    Engine engine;
    // Declared after the engine and before the scene, so it outlasts the scene and its sources.
    Heard heard;
    Scene scene;
};

TEST_F(DeviceSeam, AOneShotReachesTheDeviceAsTheClipsSamplesAtItsGain) {
    AudioSource* s = source();
    s->volume = 0.5f;
    s->pitch = 1.25f;
    Audio::setGroupGain(AudioGroup::Effects, 0.8f);
    s->playOneShot(AudioClip{"crash"}, 0.5f);
    ASSERT_EQ(heard.plays.size(), 1u);
    const Heard::Voice& v = lastPlayed();
    EXPECT_TRUE(v.playing);
    // The source's volume, the group's gain and the shot's own volume multiply: 0.5 * 0.8 * 0.5 =
    // 0.2.
    EXPECT_FLOAT_EQ(v.gain, 0.5f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(v.pitch, 1.25f);
    EXPECT_FALSE(v.loops);
    const Clip* clip = ClipLibrary::get("crash");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(heard.buffers.at(v.buffer), clip->samples) << "the mixer hands over the rendered clip";
}

TEST_F(DeviceSeam, TheSwitchesReachTheDeviceAtOnceOrByTheFramesRefresh) {
    AudioSource* s = source();
    s->clip = AudioClip{"crash"};
    s->loop = true;
    s->play();
    ASSERT_EQ(heard.plays.size(), 1u);
    EXPECT_TRUE(lastPlayed().loops);
    EXPECT_FLOAT_EQ(lastPlayed().gain, 1.0f);
    Audio::setAllMuted(true);
    // No update has run since the mute, so the gain must have been sent to the device by the call
    // itself.
    EXPECT_FLOAT_EQ(lastPlayed().gain, 0.0f) << "the player's mute is heard at once";
    Audio::setAllMuted(false);
    EXPECT_FLOAT_EQ(lastPlayed().gain, 1.0f);
    Audio::update(1.0f / 60);
    // The master gain is checked only after an update, which is what carries it and the silencing
    // to the device.
    EXPECT_FLOAT_EQ(heard.masterGain, 1.0f);
    Audio::setSilenced(true);
    Audio::update(1.0f / 60);
    EXPECT_FLOAT_EQ(heard.masterGain, 0.0f) << "a full-screen ad silences the whole output";
    s->pitch = 50; // out of range: held to what a voice can do
    Audio::update(1.0f / 60);
    // Writing the field alone tells the device nothing; the update passes it on, with 50 held to
    // 10.
    EXPECT_FLOAT_EQ(lastPlayed().pitch, 10.0f);
}

TEST_F(DeviceSeam, AVoiceTheDeviceHasPlayedOutEndsTheSoundAndIsUsedAgain) {
    AudioSource* s = source();
    s->playOneShot(AudioClip{"crash"});
    const unsigned voice = heard.plays.back();
    // An update with the flag still set must not end the sound: the device decides when it is
    // over, not a clock of the mixer's own.
    Audio::update(1.0f / 60);
    EXPECT_TRUE(s->isPlaying()) << "the device still plays it";
    heard.voices.at(voice).playing = false; // the device reached the clip's end
    Audio::update(1.0f / 60);
    EXPECT_FALSE(s->isPlaying());
    s->playOneShot(AudioClip{"Bullet1"});
    ASSERT_EQ(heard.plays.size(), 2u);
    EXPECT_EQ(heard.plays.back(), voice) << "the idle voice is reused, not a new one made";
    EXPECT_EQ(heard.voices.size(), 1u);
}

TEST_F(DeviceSeam, ShutdownGivesBackEveryVoiceAndBufferAndClosesTheDevice) {
    // Each call makes a source of its own, so the two sounds take two voices and two different
    // clips are uploaded.
    source()->playOneShot(AudioClip{"crash"});
    source()->playOneShot(AudioClip{"Bullet1"});
    ASSERT_EQ(heard.voices.size(), 2u);
    Audio::shutdown();
    EXPECT_TRUE(heard.closed);
    EXPECT_TRUE(heard.voices.empty());
    EXPECT_TRUE(heard.buffers.empty());
    EXPECT_FALSE(Audio::hasDevice());
}

// Stands outside the fixture, which insists on a device, and so makes its own engine.
TEST(AudioDeviceOpen, ADeviceThatCannotOpenIsOneLineAndSilence) {
    Engine engine;
    LogCapture log;
    // A failed result is handed in place of a device. The error comes back to the caller
    // unchanged, and the sound system is left without a device.
    Status opened =
        Audio::init(Result<std::unique_ptr<AudioDevice>>(fail("no sound output could be opened")));
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error(), "no sound output could be opened");
    EXPECT_FALSE(Audio::hasDevice());
    // Comparing the whole list checks that there is exactly one line and that it carries the
    // reason.
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "No sound device: playing silently (no sound output could be opened)"});
}

} // namespace
