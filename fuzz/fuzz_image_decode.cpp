// Thumbnails: any bytes decoded as a downloaded picture is. Each must give pixels of the size it
// says, within the cap, or a reason; never a crash, and never the memory of a picture larger than
// the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A small cap as well as the real one: the size check runs from the header on every input.
    for (int maxSide : {rr::kMaxImageSide, 16}) {
        const rr::Result<rr::DecodedImage> decoded = rr::decodeImage(bytes, maxSide);
        if (decoded) {
            const rr::DecodedImage& image = *decoded;
            if (image.width <= 0 || image.height <= 0 || image.width > maxSide || image.height > maxSide ||
                image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
                std::abort();
        } else if (decoded.error().empty()) {
            std::abort();
        }
    }
    return 0;
}
