#pragma once
// The desktop's download transport: libcurl (loaded at the first download, curl_library.h) driven
// by one worker thread of its own, which follows redirects itself so that each passes the game's
// check.
#include <memory>

#include "platform/net/download_transport.h"

namespace rr {

std::unique_ptr<DownloadTransport> makeCurlTransport(DownloadPosts& posts);

} // namespace rr
