#include "platform/net/image_decode.h"

#include <png.h>
#include <turbojpeg.h>

namespace rr {
namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

std::string sizeProblem(long width, long height, int maxSide) {
    if (width <= 0 || height <= 0) return "the image has no pixels";
    if (width > maxSide || height > maxSide)
        return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(maxSide) + " on a side";
    return {};
}

std::string decodePng(std::string_view bytes, DecodedImage& out, int maxSide) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = image.message;
        png_image_free(&image);
        return "the PNG file is damaged (" + why + ")";
    }
    if (std::string why = sizeProblem(image.width, image.height, maxSide); !why.empty()) {
        png_image_free(&image);
        return why;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return "the PNG file is damaged (" + why + ")";
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return {};
}

std::string decodeJpeg(std::string_view bytes, DecodedImage& out, int maxSide) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return "the JPEG decoder could not start";
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    std::string why;
    if (tjDecompressHeader3(tj, data, size, &width, &height, &subsampling, &colorspace) != 0) {
        why = std::string("the JPEG file is damaged (") + tjGetErrorStr2(tj) + ")";
    } else if (why = sizeProblem(width, height, maxSide); why.empty()) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        // A warning is a file cut short or corrupt: better no picture than a half-grey one. The scan
        // limit keeps a crafted progressive file from taking seconds of the worker.
        int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
        if (tjDecompress2(tj, data, size, rgba.data(), width, 0, height, TJPF_RGBA, flags) != 0) {
            why = std::string("the JPEG file is damaged (") + tjGetErrorStr2(tj) + ")";
        } else {
            out.width = width;
            out.height = height;
            out.rgba = std::move(rgba);
        }
    }
    tjDestroy(tj);
    return why;
}

} // namespace

std::string decodeImage(std::string_view bytes, DecodedImage& out, int maxSide) {
    out = {};
    if (bytes.empty()) return "the image file is empty";
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, out, maxSide);
    if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, out, maxSide);
    return "the file is not a PNG or JPEG image";
}

} // namespace rr
