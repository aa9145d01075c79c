/*
 * Encodes 8-bit RGB or RGBA pixels into a PNG file through libpng and reports failure as a Status
 * with a reason. The public functions differ only in the channel count they hand to writePng(),
 * which checks the input, opens the file and builds the row table. writeRows() then makes the
 * libpng calls, whose errors come back by a long jump.
 */
#include "platform/render/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/core/file_read.h"

namespace rr {

namespace {

// Lives in writePng()'s frame, so the message survives the jump out of libpng.
struct PngErrors {
    std::string message;
};

// libpng requires that an error handler does not return, so this one stores the text and jumps
// back to the setjmp in writeRows().
void onPngError(png_structp png, png_const_charp msg) {
    if (auto* e = static_cast<PngErrors*>(png_get_error_ptr(png))) e->message = msg;
    png_longjmp(png, 1);
}

// Passing no handler would make libpng print its warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// Everything libpng may jump over lives outside this function, so the jump skips no destructor.
bool writeRows(FILE* f, int width, int height, int colorType, png_bytep* rows, PngErrors& errors) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    if (!png) {
        errors.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A later libpng error returns here a second time with a nonzero value, so one branch cleans
    // up for both cases. info is set before setjmp and not changed after it, so its value is still
    // defined after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (errors.message.empty()) errors.message = "out of memory";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3); // screenshots are taken mid-run: favour speed over size
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

Status writePng(const std::string& file, int width, int height, int channels, const uint8_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return fail("no picture to write");
    // A FIFO's open would wait for a reader, and a device would take the picture's bytes.
    if (std::string why = notAFileToWrite(file); !why.empty())
        return fail("cannot write " + file + ": " + why);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return fail("cannot write " + file + ": " + std::strerror(errno));
    // libpng wants one pointer per row. At 100 pixels wide with 4 channels, row 2 starts at byte
    // 800; the size_t cast keeps the product out of int.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width * channels);
    PngErrors errors;
    bool ok = writeRows(f, width, height, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                        rows.data(), errors);
    // fclose flushes the last buffered bytes, so a full disk may show only here. It runs even
    // after a failed write, but the earlier error message is kept.
    if (std::fclose(f) != 0 && ok) {
        errors.message = std::strerror(errno);
        ok = false;
    }
    if (!ok) return fail("cannot write " + file + ": " + errors.message);
    return {};
}

} // namespace

Status writePngRgb(const std::string& file, int width, int height, const uint8_t* rgb) {
    return writePng(file, width, height, 3, rgb);
}

Status writePngRgba(const std::string& file, int width, int height, const uint8_t* rgba) {
    return writePng(file, width, height, 4, rgba);
}

} // namespace rr
