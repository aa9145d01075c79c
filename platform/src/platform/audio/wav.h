#pragma once
// WAV files of the game's cues, for developers to listen to (tools/soundgen).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rr {

// The bytes of a mono 16-bit PCM WAV file holding `samples` at `sampleRate`.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Writes that file; false with the reason in `error` when it cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate,
              std::string& error);

// Writes every cue of the synthesiser as "<name>.wav" into `folder` (made if missing), then the
// clips named in `more` (music names, their slashes written as dashes), naming each file written in
// `written`; false with the reason in `error` at the first that fails.
bool writeCueFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& written,
                   std::string& error, const std::vector<std::string>& more = {});

} // namespace rr
