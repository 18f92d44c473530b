#pragma once
// The real transport: libcurl's multi interface, driven by poll() on the main thread. Transfers
// and their callbacks never run on another thread.
#include <cstddef>
#include <memory>

#include "engine/http.hpp"

namespace engine {

struct CurlOptions {
    std::size_t max_body_bytes = 16u << 20;  // a longer reply is cut off as a network error
    long max_redirects = 5;
};

std::unique_ptr<HttpTransport> make_curl_transport(CurlOptions options = {});

}  // namespace engine
