/*
 * Sends requests over a TCP socket and parses the replies just far enough for a test to check
 * status and body. get() runs the whole path: it connects if needed, writes with send_all() and
 * hands over to read_reply(), which pulls bytes through fill() into buffer_. For raw traffic a
 * test calls connect(), send_all() and read_reply() itself. buffer_ belongs to the current
 * connection and may hold bytes beyond the reply just read, so close() empties it. Failures come
 * back as status 0 or false.
 */
#pragma once
// A blocking HTTP/1.1 client for loopback only, one keep-alive connection, optionally from a
// chosen 127.x.y.z source address (the server limits connections per address). Raw bytes can be
// sent too, to play a broken or hostile client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

struct HttpReply {
    int status = 0;  // 0: no reply (refused, closed or timed out)
    std::string body;
};

class HttpClient {
public:
    explicit HttpClient(int port, std::string source = "127.0.0.1", int timeout_ms = 10000)
        : port_(port), source_(std::move(source)), timeout_ms_(timeout_ms) {}
    ~HttpClient() { close(); }
    // The object owns the descriptor, and a copy would close the same number a second time.
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    bool connect() {
        close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500000 us. The
        // limit holds for one blocking call, so a reply arriving in pieces may take longer in
        // total.
        timeval tv{timeout_ms_ / 1000, (timeout_ms_ % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        // The port in from stays 0, so the kernel picks a free one and only the source address is
        // fixed.
        if (inet_pton(AF_INET, source_.c_str(), &from.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            close();
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close();
            return false;
        }
        served_ = 0;
        return true;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // With -1 here a repeated close() does nothing, so connect(), fail() and the destructor
        // can call it freely.
        fd_ = -1;
        buffer_.clear();
    }
    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // One GET on the kept connection; when the server has closed a kept connection meanwhile, the
    // request goes once more on a new one.
    HttpReply get(std::string_view target) {
        std::string request = "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // Taken before connect(), which sets served_ back to 0. A failure on a fresh connection is
        // therefore not retried.
        bool kept = connected() && served_ > 0;
        if (!connected() && !connect()) return {};
        HttpReply r = send_all(request) ? read_reply() : fail();
        if (r.status == 0 && kept) {
            if (!connect()) return {};
            r = send_all(request) ? read_reply() : fail();
        }
        if (r.status != 0) ++served_;
        return r;
    }

    bool send_all(std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would end the test program.
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads one reply; the connection is closed when the server said so or on a failure.
    HttpReply read_reply() {
        std::size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) return fail();
        }
        // A view into buffer_, valid only until the buffer changes, so status and headers are
        // parsed before the erase below.
        std::string_view head(buffer_.data(), end);
        HttpReply r;
        if (head.substr(0, 9) != "HTTP/1.1 " && head.substr(0, 9) != "HTTP/1.0 ") return fail();
        std::from_chars(head.data() + 9, head.data() + head.size(), r.status);
        std::size_t length = 0;
        // HTTP/1.1 keeps the connection by default and 1.0 does not; a Connection header overrides
        // either.
        bool keep = head.substr(0, 9) == "HTTP/1.1 ";
        for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;) {
            std::size_t next = head.find("\r\n", at + 2);
            // For "HTTP/1.1 200 OK" followed by "Content-Length: 5", at is 15 and next is 34 if
            // more headers follow, so the line starts at 17 and has 34 - 15 - 2 = 17 characters.
            // For the last header npos takes the rest.
            std::string_view line =
                head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
            if (auto v = header(line, "content-length"))
                std::from_chars(v->data(), v->data() + v->size(), length);
            if (auto v = header(line, "connection")) keep = !equal_nocase(*v, "close");
            at = next;
        }
        buffer_.erase(0, end + 4);
        // Without a Content-Length the length stays 0 and the reply has an empty body.
        while (buffer_.size() < length) {
            if (!fill()) return fail();
        }
        r.body = buffer_.substr(0, length);
        // Bytes after the body stay for the next read_reply(). The body is copied out first
        // because close() clears the buffer.
        buffer_.erase(0, length);
        if (!keep) close();
        return r;
    }

    // True when the server has closed the connection (read end of stream) within the time-out.
    bool closed_by_server() {
        char c;
        // Waits up to the receive time-out; running into it means still open. A byte that arrives
        // is consumed without reaching buffer_, and the result is then false.
        ssize_t n = ::recv(fd_, &c, 1, 0);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    static bool equal_nocase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    }
    // The name must match everything before the colon, in either case. The returned value points
    // into line and loses its leading spaces only.
    static std::optional<std::string_view> header(std::string_view line, std::string_view name) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !equal_nocase(line.substr(0, colon), name))
            return std::nullopt;
        std::string_view v = line.substr(colon + 1);
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        return v;
    }
    bool fill() {
        char chunk[16384];
        ssize_t n;
        do {
            n = ::recv(fd_, chunk, sizeof chunk, 0);
        } while (n < 0 && errno == EINTR);
        // 0 is the end of the stream, and a negative count a time-out or error; callers treat both
        // as a failed reply.
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    HttpReply fail() {
        close();
        return {};
    }

    int port_;
    std::string source_;
    int timeout_ms_;
    int fd_ = -1;
    int served_ = 0;  // replies on this connection
    std::string buffer_;
};

}  // namespace test_support
