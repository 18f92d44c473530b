#pragma once
// HTTP GET for the game's requests. Replies come back as futures that a routine awaits:
//
//   std::string reply = co_await http.get(url);               // "" on any failure
//   HttpResult r = co_await http.get_timed(url, 3.0);          // with the error flags
//
// Everything runs on the main thread: the engine calls poll() once a frame, and the transport
// completes requests from there (the real one) or from scheduled events (the fake one). Several
// requests may be pending at once.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scheduler.hpp"
#include "engine/task.hpp"

namespace engine {

struct HttpResult {
    std::string text;
    bool network_error = false;  // no answer: refused, unreachable, timed out, cut off
    bool http_error = false;     // an answer with a status of 400 or more
};

struct HttpResponse {
    bool network_error = false;
    long status = 0;
    std::string body;
};

struct HttpRequest {
    std::uint64_t id = 0;
    std::string url;
    double timeout_seconds = 30.0;  // the whole exchange, connection included
};

// Moves requests over the wire. `done` must be called exactly once per request, on the main
// thread, and never from inside start().
class HttpTransport {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void start(const HttpRequest& request, Done done) = 0;
    // Drives transfers; true while some still need polling.
    virtual bool poll() = 0;
    // Blocks until every transfer on the wire has ended or `max_seconds` of real time pass,
    // delivering nothing: the next poll does. For transports that answer through the clock,
    // nothing to wait for.
    virtual void settle(double /*max_seconds*/) {}
};

struct HttpOptions {
    double plain_timeout_seconds = 30.0;  // the transport limit of the plain form (a setting)
};

class HttpClient {
public:
    HttpClient(Scheduler& scheduler, std::unique_ptr<HttpTransport> transport, HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Plain form: the body, or the empty text on a network failure, an error status or when
    // the transport limit runs out.
    Future<std::string> get(std::string_view url);
    // The upload's form: its own time-out and the two error flags.
    Future<HttpResult> get_timed(std::string_view url, double timeout_seconds = 3.0);

    // Called once a frame by the engine; true while requests are in flight on the wire.
    bool poll();
    std::size_t pending() const { return pending_; }
    // See HttpTransport::settle.
    void settle(double max_seconds) { transport_->settle(max_seconds); }

    // When set and false, requests fail at once as network errors without being sent.
    void set_reachability(std::function<bool()> reachable) { reachable_ = std::move(reachable); }

    HttpTransport& transport() { return *transport_; }

    // The address as it goes on the wire: blanks as %20, and control and non-ASCII bytes
    // percent-encoded too; everything else (the caller's own escapes included) unchanged.
    static std::string wire_url(std::string_view url);

private:
    void send(std::string_view url, double timeout, std::function<void(const HttpResponse&)> done);

    Scheduler& scheduler_;
    std::unique_ptr<HttpTransport> transport_;
    HttpOptions options_;
    std::function<bool()> reachable_;
    std::uint64_t next_id_ = 1;
    std::size_t pending_ = 0;
    std::shared_ptr<bool> alive_;
    std::vector<EventId> offline_events_;
};

// The script name of an address: the last path segment before "?" ("zelk_login_ver30_v8.php").
std::string script_name(std::string_view url);

// Scripted replies for tests, delivered at chosen scene times; every request is recorded.
class FakeHttpTransport final : public HttpTransport {
public:
    struct Reply {
        std::string body;
        long status = 200;
        bool network_error = false;
        double delay = 0.0;  // seconds after the request...
        double at = -1.0;    // ...or at this scene time when not negative (not before the request)
    };
    static Reply body(std::string text, double delay = 0.0) {
        return Reply{std::move(text), 200, false, delay, -1.0};
    }
    static Reply body_at(std::string text, double at) { return Reply{std::move(text), 200, false, 0.0, at}; }
    static Reply failure(double delay = 0.0) { return Reply{{}, 0, true, delay, -1.0}; }
    static Reply status(long code, std::string text = {}, double delay = 0.0) {
        return Reply{std::move(text), code, false, delay, -1.0};
    }

    explicit FakeHttpTransport(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~FakeHttpTransport() override;

    // Queues a reply for the next request to `script`; queued replies are used in order.
    void reply(const std::string& script, Reply r) { queued_[script].push_back(std::move(r)); }
    // The reply for `script` whenever its queue is empty.
    void reply_always(const std::string& script, Reply r) { always_[script] = std::move(r); }

    // Every request address as it was sent, in order; past `keep_requests` the oldest half goes,
    // so a long run (a benchmark) stays small.
    const std::vector<std::string>& requests() const { return requests_; }
    std::size_t keep_requests = 10000;
    std::vector<std::string> requests_to(std::string_view script) const;
    void clear_requests() { requests_.clear(); }
    // Drops the logged requests to one script (a start-up request a test is not about).
    void forget_requests_to(std::string_view script);
    // Requests sent but not answered yet.
    std::size_t unanswered() const { return events_.size(); }

    // A request with no reply scripted stays unanswered until its time-out, like a silent server.
    void start(const HttpRequest& request, Done done) override;
    bool poll() override { return false; }

private:
    Scheduler& scheduler_;
    std::map<std::string, std::deque<Reply>, std::less<>> queued_;
    std::map<std::string, Reply, std::less<>> always_;
    std::vector<std::string> requests_;
    std::map<std::uint64_t, EventId> events_;
};

}  // namespace engine
