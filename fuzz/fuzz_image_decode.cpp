// Thumbnails: any bytes decoded as a downloaded picture is. Each must give pixels of the size it
// says, within the cap, or a reason and no pixels; never a crash, and never the memory of a
// picture larger than the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    rr::DecodedImage image;
    // A small cap as well as the real one: the size check runs from the header on every input.
    for (int maxSide : {rr::kMaxImageSide, 16}) {
        std::string why = rr::decodeImage(bytes, image, maxSide);
        if (why.empty()) {
            if (image.width <= 0 || image.height <= 0 || image.width > maxSide || image.height > maxSide ||
                image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
                std::abort();
        } else if (image.width != 0 || image.height != 0 || !image.rgba.empty()) {
            std::abort();
        }
    }
    return 0;
}
