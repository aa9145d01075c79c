#pragma once
// Decoding of a downloaded image file into pixels: PNG and JPEG, told apart by their first bytes
// (never by the address or the server's word). A file that is neither, is damaged or cut short, or
// is larger in pixels than the cap is refused with the reason; the cap is checked from the file's
// header, before any pixel memory is taken.
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/net/download.h"

namespace rr {

// A thumbnail larger than this on either side is refused: 2048 x 2048 RGBA is already 16 MB.
constexpr int kMaxImageSide = 2048;

// The pixels of the image file `bytes`, or why they are no image it can show.
Result<DecodedImage> decodeImage(std::string_view bytes, int maxSide = kMaxImageSide);

} // namespace rr
