/*
 * Opens the default sound output through OpenAL and wraps it as an AudioDevice. openOpenAlDevice
 * opens the device, creates a context and makes it current, and then hands both to an
 * OpenAlDevice, which owns them from there on. Buffers and voices are OpenAL names passed as plain
 * numbers, with 0 returned when one can't be made. The al calls act on whichever context is
 * current, not on context_, so this device's context must be current when they are used.
 */
#include "platform/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/clip_library.h"

namespace rr {
namespace {

// The sound libraries underneath OpenAL (ALSA above all) write their own complaints to standard
// error when there is no sound card; the game says it once, in its own words. Someone chasing a
// sound problem sets ALSOFT_LOGLEVEL and sees everything.
class QuietStandardError {
  public:
    QuietStandardError() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        // Text already buffered still goes to the real standard error.
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY);
        if (null < 0) return;
        // The duplicate keeps the original output open for the destructor to put back. If it can't
        // be made, saved_ stays -1 and nothing is redirected.
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed before the restore, so complaints still in the buffer go to /dev/null too.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

class OpenAlDevice : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlDevice() override {
        // A device opened after this one, and current, stays so.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        // The context goes first: a device that still has contexts can't be closed.
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    unsigned upload(const Clip& clip) override {
        // Clears an older error, which the check below would otherwise take for a failure of
        // alGenBuffers.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return 0;
        // The size is in bytes: 1000 samples make 2000.
        alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            // ClipLibrary::buffer keeps this 0 and so tries the upload again at the next request.
            return 0;
        }
        return b;
    }
    void release(unsigned buffer) override {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }

    unsigned newVoice() override {
        alGetError();
        ALuint v = 0;
        alGenSources(1, &v);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Placed on the listener itself with no rolloff, so neither position nor distance changes
        // the loudness.
        alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v, AL_POSITION, 0, 0, 0);
        alSourcef(v, AL_ROLLOFF_FACTOR, 0);
        return v;
    }
    void deleteVoice(unsigned voice) override {
        ALuint v = voice;
        alDeleteSources(1, &v);
    }
    void play(unsigned voice, unsigned buffer) override {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(voice);
    }
    void stop(unsigned voice) override {
        alSourceStop(voice);
        // Detaches the buffer, since OpenAL refuses to delete one that a source still uses.
        alSourcei(voice, AL_BUFFER, 0);
    }
    void set(unsigned voice, float gain, float pitch, bool loops) override {
        alSourcef(voice, AL_GAIN, gain);
        alSourcef(voice, AL_PITCH, pitch);
        alSourcei(voice, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
    }
    bool playing(unsigned voice) override {
        // If the query fails, this value stays and the voice counts as ended.
        ALint st = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &st);
        // A paused voice counts as playing, or AudioSource::advance would report it finished and
        // it would be dropped.
        return st == AL_PLAYING || st == AL_PAUSED;
    }
    void setMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  private:
    ALCdevice* device_;
    ALCcontext* context_;
};

} // namespace

Result<std::unique_ptr<AudioDevice>> openOpenAlDevice() {
    // Lives until the function returns, so the failure paths are covered as well.
    QuietStandardError quiet;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return fail("no sound output could be opened");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context is null if its creation failed, but exists if only making it current did.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the sound device would not start");
    }
    return std::unique_ptr<AudioDevice>(std::make_unique<OpenAlDevice>(device, context));
}

} // namespace rr
