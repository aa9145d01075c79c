#pragma once
// A screenshot read back with libpng, for tests that look at what the game drew.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <png.h>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    struct Colour {
        int r, g, b;
    };

    bool load(const std::filesystem::path& file) {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, file.c_str())) return false;
        img.format = PNG_FORMAT_RGB;
        width = static_cast<int>(img.width);
        height = static_cast<int>(img.height);
        rgb.resize(PNG_IMAGE_SIZE(img));
        bool ok = png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
        png_image_free(&img);
        return ok;
    }
    Colour at(int x, int y) const {
        const uint8_t* p =
            &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box (fractions of the picture) pass the test.
    template <class F> int count(float x0, float y0, float x1, float y1, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height));
             y < static_cast<int>(y1 * static_cast<float>(height)); ++y)
            for (int x = static_cast<int>(x0 * static_cast<float>(width));
                 x < static_cast<int>(x1 * static_cast<float>(width)); ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
};
