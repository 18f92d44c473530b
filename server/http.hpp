#pragma once
// The HTTP layer: GNU libmicrohttpd with a few epoll event loops, so a connection costs a socket
// and a small buffer, not a thread. A request whose reply comes later (a write waiting for its
// commit) is set aside until the reply is there, holding no thread meanwhile.
//
// Bounds on what a client may take: connections at once, per address and in all; the request
// (request line and headers) must arrive whole within a deadline, however slowly it trickles in;
// the header block is capped in bytes and in count; an idle keep-alive connection is closed after
// a time-out; the memory of a connection is capped by the library.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/routes.hpp"

namespace server {

// Filled from the server's settings.
struct HttpLimits {
    int threads = 1;
    int max_connections = 1;
    int max_per_address = 0;   // 0: no limit
    int idle_timeout = 1;      // seconds
    int request_deadline = 1;  // seconds
    std::size_t max_header_bytes = 8192;
    std::size_t max_headers = 64;
};

class HttpHost {
public:
    // Gets the raw request target of each GET; `respond` must be called exactly once, from any thread.
    using Handler = std::function<void(std::string_view target, Respond respond)>;

    // Listens on `address` (a numeric IPv4 or IPv6 address) at `port` (0: a free one) and serves
    // on threads of its own until stop().
    static std::unique_ptr<HttpHost> start(const std::string& address, int port, const HttpLimits& limits,
                                           Handler handler, Counters& counters, std::string& error);
    ~HttpHost();
    HttpHost(const HttpHost&) = delete;
    HttpHost& operator=(const HttpHost&) = delete;

    // Stops listening, answers what is under way, closes every connection, joins the threads.
    // Safe to call twice.
    void stop();
    int port() const;

    struct Impl;

private:
    explicit HttpHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
