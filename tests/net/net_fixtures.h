#pragma once
// Pictures and waits shared by the download tests.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <turbojpeg.h>

#include "platform/net/download.h"

namespace nettest {

// A width x height picture whose every pixel is `rgba`, as a PNG file's bytes.
inline std::string pngFile(int width, int height, std::vector<uint8_t> rgba = {200, 40, 30, 255}) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The same as a JPEG file (grey, so the colour survives compression closely).
inline std::string jpegFile(int width, int height, uint8_t grey = 128) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, grey);
    tjhandle tj = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &buffer, &size, TJSAMP_444, 90, 0);
    std::string out(reinterpret_cast<char*>(buffer), size);
    tjFree(buffer);
    tjDestroy(tj);
    return out;
}

// A PNG whose header claims `width` x `height`: a few hundred bytes for a picture of gigabytes.
inline std::string pngHeaderClaiming(uint32_t width, uint32_t height) {
    std::string f = pngFile(1, 1);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, width); // IHDR data starts after the signature (8), length (4) and type (4)
    put(20, height);
    // The header's checksum (CRC-32) covers its type and data.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<uint8_t>(f[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return f;
}

// Hands finished downloads over, as the main loop does each frame, until `d` is done or `limit`
// has passed; false if it never finished.
inline bool waitFor(const rr::Download& d, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        rr::deliverDownloads();
        if (d.isDone()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace nettest
