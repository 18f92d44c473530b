#pragma once
// Many loopback HTTP/1.1 keep-alive connections on one epoll loop, for the server's load
// benchmarks: each connection comes from a 127.x.y.z source address of its own group (the server
// limits connections per address, as it would for players), sends requests when told and hears
// of each reply with its latency. Timers run on the same loop.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

class Swarm {
public:
    // status 0: the connection closed or failed before a whole reply.
    using OnReply = std::function<void(int conn, int status, std::string_view body, double latency_ms)>;

    explicit Swarm(int port) : port_(port), epoll_(epoll_create1(EPOLL_CLOEXEC)) {}
    ~Swarm() {
        for (auto& c : conns_)
            if (c.fd >= 0) ::close(c.fd);
        ::close(epoll_);
    }

    // The source address of the n-th connection when `per_address` share one.
    static std::string source(int n, int per_address) {
        int a = n / per_address;
        return "127.1." + std::to_string(a / 250) + "." + std::to_string(a % 250 + 1);
    }

    // Room for n connections: open() is not to be called from a callback beyond it.
    void reserve(std::size_t n) { conns_.reserve(n); }

    // A new connection, not yet connected through; its index.
    int open(const std::string& from) {
        Conn c;
        c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in src{};
        src.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &src.sin_addr);
        ::bind(c.fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int rc = ::connect(c.fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (rc != 0 && errno != EINPROGRESS) {
            ::close(c.fd);
            c.fd = -1;
        }
        int n = static_cast<int>(conns_.size());
        if (c.fd >= 0) {
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;  // both sides drained to EAGAIN
            ev.data.u32 = static_cast<std::uint32_t>(n);
            epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
        }
        conns_.push_back(std::move(c));
        return n;
    }

    // Sends `request` (raw bytes, a whole request or a part) on connection n; a reply is expected
    // when `expect_reply`.
    void send(int n, std::string request, bool expect_reply = true) {
        Conn& c = conns_[n];
        if (c.fd < 0) return;
        if (expect_reply) {
            c.waiting = true;
            c.since = Clock::now();
        }
        c.out.append(request);
        flush(n);
    }
    void get(int n, const std::string& target) {
        send(n, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    // Sends `head`, then `filler` bytes of header text as fast as the server takes them, from one
    // small buffer (a flood costs the client nothing).
    void stream(int n, std::string head, std::size_t filler) {
        conns_[n].stream_left = filler;
        send(n, std::move(head));
    }

    void at(Clock::time_point when, std::function<void()> fn) {
        timers_.push(Timer{when, seq_++, std::move(fn)});
    }
    void on_reply(OnReply fn) { on_reply_ = std::move(fn); }

    bool is_open(int n) const { return conns_[n].fd >= 0; }
    std::size_t open_count() const {
        std::size_t k = 0;
        for (const auto& c : conns_) k += c.fd >= 0;
        return k;
    }
    std::size_t size() const { return conns_.size(); }
    // Bytes of connection n that the server has taken so far.
    std::size_t bytes_sent(int n) const { return conns_[n].total_sent; }

    // Runs the loop until `until` or until `done` says so.
    void run(Clock::time_point until, const std::function<bool()>& done = nullptr) {
        epoll_event events[512];
        while (Clock::now() < until && !(done && done())) {
            auto now = Clock::now();
            while (!timers_.empty() && timers_.top().when <= now) {
                auto fn = timers_.top().fn;
                timers_.pop();
                fn();
            }
            auto next = timers_.empty() ? until : std::min(until, timers_.top().when);
            // Rounded up: a timer fires up to a millisecond late rather than the loop spinning.
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count();
            int wait_ms = static_cast<int>(std::clamp<long>((left + 999) / 1000, 0, 50));
            int n = epoll_wait(epoll_, events, 512, wait_ms);
            for (int i = 0; i < n; ++i) {
                int k = static_cast<int>(events[i].data.u32);
                if (events[i].events & EPOLLOUT) flush(k);
                if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) receive(k);
            }
        }
    }

private:
    struct Conn {
        int fd = -1;
        std::string out;
        std::string in;
        std::size_t total_sent = 0;
        std::size_t stream_left = 0;
        bool waiting = false;
        Clock::time_point since;
    };
    struct Timer {
        Clock::time_point when;
        std::uint64_t seq;
        std::function<void()> fn;
        bool operator>(const Timer& o) const { return when != o.when ? when > o.when : seq > o.seq; }
    };

    void flush(int n) {
        static const std::string filler(65536, 'a');
        Conn& c = conns_[n];
        while (c.fd >= 0 && (!c.out.empty() || c.stream_left > 0)) {
            bool streaming = c.out.empty();
            std::string_view chunk =
                streaming ? std::string_view(filler).substr(0, std::min(filler.size(), c.stream_left))
                          : std::string_view(c.out);
            ssize_t k = ::send(c.fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (k > 0) {
                if (streaming)
                    c.stream_left -= static_cast<std::size_t>(k);
                else
                    c.out.erase(0, static_cast<std::size_t>(k));
                c.total_sent += static_cast<std::size_t>(k);
                continue;
            }
            if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)) return;
            close(n);
        }
    }

    void receive(int n) {
        Conn& c = conns_[n];
        char buf[16384];
        while (c.fd >= 0) {
            ssize_t k = ::recv(c.fd, buf, sizeof buf, 0);
            if (k > 0) {
                c.in.append(buf, static_cast<std::size_t>(k));
                continue;
            }
            if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            close(n);
            return;
        }
        // Whole replies: status line, headers with Content-Length, body.
        for (;;) {
            std::size_t end = c.in.find("\r\n\r\n");
            if (end == std::string::npos) return;
            std::size_t length = 0;
            std::size_t at = c.in.find("Content-Length: ");
            if (at != std::string::npos && at < end)
                std::from_chars(c.in.data() + at + 16, c.in.data() + end, length);
            if (c.in.size() < end + 4 + length) return;
            int status = 0;
            if (c.in.size() > 12) std::from_chars(c.in.data() + 9, c.in.data() + 12, status);
            std::string body = c.in.substr(end + 4, length);
            c.in.erase(0, end + 4 + length);
            c.waiting = false;
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.since).count();
            if (on_reply_) on_reply_(n, status, body, ms);
            if (c.fd < 0) return;
        }
    }

    void close(int n) {
        Conn& c = conns_[n];
        if (c.fd < 0) return;
        epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
        ::close(c.fd);
        c.fd = -1;
        c.out.clear();
        if (c.waiting && on_reply_) {
            c.waiting = false;
            on_reply_(n, 0, {}, std::chrono::duration<double, std::milli>(Clock::now() - c.since).count());
        }
    }

    int port_;
    int epoll_;
    std::vector<Conn> conns_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    std::uint64_t seq_ = 0;
    OnReply on_reply_;
};

// The p-th percentile (0 to 100) of `values`, which it sorts.
inline double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

}  // namespace bench_support
