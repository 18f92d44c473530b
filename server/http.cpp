#include "server/http.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "engine/base/log.hpp"

namespace server {

namespace {

constexpr std::size_t kConnectionMemory = 16 * 1024;  // the request line and headers fit in it
constexpr unsigned kListenBacklog = 4096;             // room for a burst of connections
constexpr const char* kContentType = "text/plain; charset=utf-8";

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the host knows of one connection, for the request deadline. The first request is due
// from the opening; a later one from its request line, and before that line, from the end of the
// last request with the idle time-out added, so a request line trickling in is bounded too.
struct ConnectionState {
    int fd = -1;
    std::atomic<std::int64_t> since{0};  // 0 while a request is being served, not received
    std::atomic<bool> between_requests{false};
    bool cut = false;  // under the registry's lock
};

// One request, from its request line to its reply.
struct RequestState {
    std::string target;  // raw, as sent: the road parses the query itself
    std::mutex m;
    enum class Phase {
        fresh,
        headers,
        dispatching,
        answered_inline,
        set_aside,
        answered
    } phase = Phase::fresh;
    std::optional<Reply> reply;
};

}  // namespace

struct HttpHost::Impl {
    Handler handler;
    Counters* counters = nullptr;
    HttpLimits limits;
    MHD_Daemon* daemon = nullptr;
    int port = 0;

    std::atomic<bool> stopping{false};
    std::atomic<long> in_flight{0};  // requests handed to the handler and not yet answered

    std::mutex registry_m;
    std::unordered_set<ConnectionState*> registry;
    std::mutex sweeper_m;
    std::condition_variable sweeper_cv;
    bool sweeper_stop = false;
    std::thread sweeper;

    static ConnectionState* state_of(MHD_Connection* c) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<ConnectionState*>(info->socket_context) : nullptr;
    }

    static void on_connection(void* cls, MHD_Connection* c, void** socket_context,
                              MHD_ConnectionNotificationCode code) {
        auto* self = static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* s = new ConnectionState();
            const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
            s->fd = info ? info->connect_fd : -1;
            s->since = now_ns();
            std::lock_guard lock(self->registry_m);
            self->registry.insert(s);
            *socket_context = s;
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* s = static_cast<ConnectionState*>(*socket_context);
            if (!s) return;
            {
                // The library closes the socket only after this, so the sweeper never cuts a
                // descriptor that another connection has been given since.
                std::lock_guard lock(self->registry_m);
                self->registry.erase(s);
            }
            delete s;
            *socket_context = nullptr;
        }
    }

    static void* on_request_line(void* cls, const char* uri, MHD_Connection* c) {
        if (ConnectionState* s = state_of(c); s && s->between_requests.exchange(false)) s->since = now_ns();
        auto* r = new RequestState();
        r->target = uri ? uri : "";
        return r;
    }

    static void on_completed(void*, MHD_Connection* c, void** req_cls, MHD_RequestTerminationCode) {
        delete static_cast<RequestState*>(*req_cls);
        *req_cls = nullptr;
        if (ConnectionState* s = state_of(c)) {
            s->between_requests = true;
            s->since = now_ns();
        }
    }

    static MHD_Result send(MHD_Connection* c, const Reply& reply) {
        MHD_Response* res = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
        if (!res) return MHD_NO;
        MHD_add_response_header(res, MHD_HTTP_HEADER_CONTENT_TYPE, kContentType);
        MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(reply.status), res);
        MHD_destroy_response(res);
        return ok;
    }

    Reply refuse(int status, const char* why) {
        counters->malformed.fetch_add(1, std::memory_order_relaxed);
        engine::log(std::string("server: refused a request: ") + why);
        return Reply{status, std::string(kReplyRefused)};
    }

    // The header block within its caps, counted in bytes as sent ("name: value\r\n").
    bool headers_fit(MHD_Connection* c) {
        struct Tally {
            std::size_t count = 0, bytes = 0;
        } tally;
        MHD_get_connection_values_n(
            c, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char*, size_t key_size, const char*, size_t value_size) {
                auto* t = static_cast<Tally*>(cls);
                t->count += 1;
                t->bytes += key_size + value_size + 4;
                return MHD_YES;
            },
            &tally);
        return tally.count <= limits.max_headers && tally.bytes <= limits.max_header_bytes;
    }

    // The library calls this first when the headers are in, then once the request is whole (a
    // reply queued on the first call would close the connection), then, for a request set aside,
    // once more when its reply has come.
    static MHD_Result on_access(void* cls, MHD_Connection* c, const char*, const char* method, const char*,
                                const char*, size_t* upload_size, void** req_cls) {
        auto* self = static_cast<Impl*>(cls);
        auto* r = static_cast<RequestState*>(*req_cls);
        if (!r) {  // the request line callback always runs first; a guard all the same
            r = new RequestState();
            *req_cls = r;
        }
        std::unique_lock lock(r->m);
        switch (r->phase) {
            case RequestState::Phase::fresh:
                lock.unlock();
                // The headers are in: the deadline has been met.
                if (ConnectionState* s = state_of(c)) s->since = 0;
                // A refusal here closes the connection, which suits a client that breaks the rules.
                if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0) {
                    r->phase = RequestState::Phase::answered_inline;
                    return send(c, self->refuse(405, "not a GET"));
                }
                if (!self->headers_fit(c)) {
                    r->phase = RequestState::Phase::answered_inline;
                    return send(c, self->refuse(431, "header block over its limits"));
                }
                r->phase = RequestState::Phase::headers;
                return MHD_YES;
            case RequestState::Phase::headers:
                if (*upload_size != 0) {  // a body on a GET means nothing: dropped
                    *upload_size = 0;
                    return MHD_YES;
                }
                lock.unlock();
                return self->dispatch(c, r);
            case RequestState::Phase::answered:
                lock.unlock();
                return send(c, *r->reply);
            default:
                return MHD_YES;
        }
    }

    MHD_Result dispatch(MHD_Connection* c, RequestState* r) {
        in_flight.fetch_add(1);
        if (stopping.load()) {
            in_flight.fetch_sub(1);
            r->phase = RequestState::Phase::answered_inline;
            return send(c, Reply{503, std::string(kReplyRefused)});
        }
        r->phase = RequestState::Phase::dispatching;
        handler(r->target, [this, r, c](Reply reply) {
            std::unique_lock lock(r->m);
            // Only the first reply counts: a second must not resume a connection not set aside.
            if (r->phase == RequestState::Phase::answered_inline || r->phase == RequestState::Phase::answered)
                return;
            r->reply = std::move(reply);
            if (r->phase == RequestState::Phase::dispatching) {
                r->phase = RequestState::Phase::answered_inline;
                return;
            }
            r->phase = RequestState::Phase::answered;
            lock.unlock();
            // The library calls on_access again for this request, which sends the reply.
            MHD_resume_connection(c);
            in_flight.fetch_sub(1);
        });
        std::unique_lock lock(r->m);
        if (r->phase == RequestState::Phase::answered_inline) {
            lock.unlock();
            in_flight.fetch_sub(1);
            return send(c, *r->reply);
        }
        // Set aside under the request's lock, so that its reply cannot resume it before it is.
        MHD_suspend_connection(c);
        r->phase = RequestState::Phase::set_aside;
        return MHD_YES;
    }

    // Cuts the connections whose request has not arrived whole by the deadline.
    void sweep() {
        const std::int64_t second = 1000000000;
        const std::int64_t deadline = limits.request_deadline * second;
        const std::int64_t after_idle = (limits.idle_timeout + limits.request_deadline) * second;
        const auto period = std::chrono::milliseconds(std::clamp(limits.request_deadline * 250, 50, 1000));
        std::unique_lock wait_lock(sweeper_m);
        while (!sweeper_cv.wait_for(wait_lock, period, [&] { return sweeper_stop; })) {
            std::int64_t now = now_ns();
            std::lock_guard lock(registry_m);
            for (ConnectionState* s : registry) {
                std::int64_t since = s->since.load();
                std::int64_t allowed = s->between_requests.load() ? after_idle : deadline;
                if (s->cut || since == 0 || now - since < allowed || s->fd < 0) continue;
                // The event loop sees the end of the stream and closes the connection itself.
                ::shutdown(s->fd, SHUT_RDWR);
                s->cut = true;
                counters->timed_out.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }
};

HttpHost::HttpHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpHost::~HttpHost() { stop(); }

std::unique_ptr<HttpHost> HttpHost::start(const std::string& address, int port, const HttpLimits& limits,
                                          Handler handler, Counters& counters, std::string& error) {
    sockaddr_storage where{};
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&where);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&where);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        flags |= MHD_USE_IPv6;
    } else {
        error = "cannot listen on \"" + address + "\": not a numeric address";
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->handler = std::move(handler);
    impl->counters = &counters;
    impl->limits = limits;
    Impl* raw = impl.get();

    MHD_OptionItem options[] = {
        {MHD_OPTION_SOCK_ADDR, 0, &where},
        {MHD_OPTION_THREAD_POOL_SIZE, limits.threads > 1 ? limits.threads : 0, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, std::max(limits.max_connections, 1), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, std::max(limits.max_per_address, 0), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, std::max(limits.idle_timeout, 1), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(kConnectionMemory), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, kListenBacklog, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Impl::on_connection), raw},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&Impl::on_request_line), raw},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Impl::on_completed), raw},
        {MHD_OPTION_END, 0, nullptr},
    };
    raw->daemon = MHD_start_daemon(flags, static_cast<std::uint16_t>(port), nullptr, nullptr,
                                   &Impl::on_access, raw, MHD_OPTION_ARRAY, options, MHD_OPTION_END);
    if (!raw->daemon) {
        error = "cannot listen on " + address + (port ? ":" + std::to_string(port) : " at a free port");
        return nullptr;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(raw->daemon, MHD_DAEMON_INFO_BIND_PORT);
    raw->port = info ? info->port : port;
    raw->sweeper = std::thread([raw] { raw->sweep(); });
    return std::unique_ptr<HttpHost>(new HttpHost(std::move(impl)));
}

void HttpHost::stop() {
    if (!impl_ || !impl_->daemon) return;
    impl_->stopping = true;
    // The library must not stop with a request set aside: let the writes under way answer.
    while (impl_->in_flight.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
    {
        std::lock_guard lock(impl_->sweeper_m);
        impl_->sweeper_stop = true;
    }
    impl_->sweeper_cv.notify_all();
    if (impl_->sweeper.joinable()) impl_->sweeper.join();
}

int HttpHost::port() const { return impl_ ? impl_->port : 0; }

}  // namespace server
