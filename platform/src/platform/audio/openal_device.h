#pragma once
// The desktop's sound output: the default device of OpenAL Soft and a context on it.
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/core/result.h"

namespace rr {

// Fails with a few words ("no sound output could be opened") where the machine has no sound.
Result<std::unique_ptr<AudioDevice>> openOpenAlDevice();

} // namespace rr
