/*
 * Turns the bytes of a PNG or JPEG file into tightly packed RGBA pixels, four bytes each. The
 * leading bytes choose the decoder; both decoders read the header, have the size checked, and only
 * then allocate and decode. Each failure comes back as a reason in the Result, after the library's
 * own state has been released.
 */
#include "platform/net/image_decode.h"

#include <png.h>
#include <turbojpeg.h>

namespace rr {
namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

// The cap itself is allowed: with maxSide 2048, 2048 x 2048 passes and 2049 x 1 is refused.
Status sizeWithin(long width, long height, int maxSide) {
    if (width <= 0 || height <= 0) return fail("the image has no pixels");
    if (width > maxSide || height > maxSide)
        return fail("the image is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than " + std::to_string(maxSide) + " on a side");
    return {};
}

// Uses libpng's simplified API in two steps: begin reads the header, finish reads the pixels.
// Leaving between the two needs png_image_free(); a successful finish releases the state itself.
Result<DecodedImage> decodePng(std::string_view bytes, int maxSide) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("the PNG file is damaged (" + why + ")");
    }
    if (Status size = sizeWithin(image.width, image.height, maxSide); !size) {
        png_image_free(&image);
        return fail(size.error());
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the bytes from the format: 100 x 50 in
    // RGBA gives 20000.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail("the PNG file is damaged (" + why + ")");
    }
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return out;
}

Result<DecodedImage> decodeJpeg(std::string_view bytes, int maxSide) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return fail("the JPEG decoder could not start");
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    // Every way out of the decoding passes the decoder's end below.
    auto decode = [&]() -> Result<DecodedImage> {
        int width = 0, height = 0, subsampling = 0, colorspace = 0;
        if (tjDecompressHeader3(tj, data, size, &width, &height, &subsampling, &colorspace) != 0)
            return fail(std::string("the JPEG file is damaged (") + tjGetErrorStr2(tj) + ")");
        if (Status within = sizeWithin(width, height, maxSide); !within) return fail(within.error());
        // The cast comes first so that the whole product is computed in size_t; 2048 x 2048 takes
        // 16777216 bytes.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // A warning is a file cut short or corrupt: better no picture than a half-grey one. The scan
        // limit keeps a crafted progressive file from taking seconds of the worker.
        int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
        // The 0 after the width is the pitch: rows follow each other without padding, as the
        // buffer's size assumes.
        if (tjDecompress2(tj, data, size, rgba.data(), width, 0, height, TJPF_RGBA, flags) != 0)
            return fail(std::string("the JPEG file is damaged (") + tjGetErrorStr2(tj) + ")");
        return DecodedImage{width, height, std::move(rgba)};
    };
    // Error texts are copied into the result inside decode(), before tjDestroy() ends the handle
    // they are read from.
    Result<DecodedImage> out = decode();
    tjDestroy(tj);
    return out;
}

} // namespace

// Only the signature is compared here, so a file holding little more than that is refused by its
// decoder as damaged. One shorter than the signature matches neither format.
Result<DecodedImage> decodeImage(std::string_view bytes, int maxSide) {
    if (bytes.empty()) return fail("the image file is empty");
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, maxSide);
    if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, maxSide);
    return fail("the file is not a PNG or JPEG image");
}

} // namespace rr
