#pragma once
// The browser's download transport (download_transport.h): the page's fetch, on the main thread,
// beneath the game's own checks in download.cpp, which hold also for where its redirects end.
#include <memory>

#include "platform/net/download_transport.h"

namespace rr::web {

std::unique_ptr<DownloadTransport> makeFetchTransport(DownloadPosts& posts);

} // namespace rr::web
