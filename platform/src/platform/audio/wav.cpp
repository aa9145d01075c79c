/*
 * Turns mono 16-bit samples into WAV bytes and puts them on disk. writeCueFiles makes the folder,
 * has the synthesiser render one name after another and passes the samples to writeWav, which lets
 * encodeWav build the whole file in memory before it opens the output. A failure's reason travels
 * up through `error` and ends the batch, leaving the files already written in place and listed.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <fstream>

#include "platform/audio/synth.h"
#include "platform/core/file_read.h"

namespace rr {
namespace {

// Low byte first, and bits above the sixteenth are dropped: 0x1234 goes out as 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // This size counts what follows it: 4 bytes for the WAVE tag, 24 for the format chunk and 8
    // for the data chunk's header, then the samples. Three samples give 6 data bytes, so 42 here
    // and a file of 50.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second at two bytes a sample: 88200 for a rate of 44100.
    put32(out, static_cast<uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // WAV is little-endian whatever the machine is.
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate,
              std::string& error) {
    if (std::string why = notAFileToWrite(file.string()); !why.empty()) {
        error = file.string() + ": cannot write the file (" + why + ")";
        return false;
    }
    std::vector<uint8_t> bytes = encodeWav(samples, sampleRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, and a flush that fails sets the stream's fail state,
    // so the test below catches it too.
    if (out) out.close();
    if (!out) {
        error = file.string() + ": cannot write the file";
        return false;
    }
    return true;
}

bool writeCueFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& written,
                   std::string& error, const std::vector<std::string>& more) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot make the folder: " + ec.message();
        return false;
    }
    std::vector<std::string> names = synth::cueNames();
    names.insert(names.end(), more.begin(), more.end());
    for (const auto& name : names) {
        auto samples = synth::render(name);
        if (!samples) {
            error = "no sound is called \"" + name + "\"";
            return false;
        }
        std::string fileName = name;
        // A slash left in the name would be taken as a subfolder: "a/b" becomes "a-b.wav".
        std::replace(fileName.begin(), fileName.end(), '/', '-');
        std::filesystem::path file = folder / (fileName + ".wav");
        if (!writeWav(file, *samples, synth::kSampleRate, error)) return false;
        written.push_back(file);
    }
    return true;
}

} // namespace rr
