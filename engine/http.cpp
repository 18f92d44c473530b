/*
 * Turns HTTP GET requests into futures: both public forms go through one send path, which encodes
 * the address, numbers the request and hands it to a transport together with a completion
 * callback. That callback updates the pending count and then fulfils the caller's promise. When
 * the reachability check says no, a scheduled event takes the transport's place. The scripted
 * transport answers from the scheduler's clock, so a reply or a time-out arrives as an event.
 */
#include "engine/http.hpp"

#include <algorithm>

namespace engine {

std::string script_name(std::string_view url) {
    auto cut = url.find_first_of("?#");
    // Cutting the query first keeps a slash inside it from being taken for a path separator:
    // "a/b.php?x=/c" gives "b.php". With neither mark, cut is npos and the whole address stays.
    std::string_view path = url.substr(0, cut);
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string HttpClient::wire_url(std::string_view url) {
    static constexpr char hex[] = "0123456789ABCDEF";
    auto escaped = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b >= 0x7F;
    };
    std::size_t extra = 0;
    for (char c : url) extra += escaped(c) ? 2 : 0;
    // The size must match the loop below exactly, as it writes through a bare pointer: three bytes
    // for an escaped character, one for any other. "a b" has extra 2 and becomes the five bytes
    // "a%20b".
    std::string out(url.size() + extra, '\0');
    char* w = out.data();
    for (char c : url) {
        if (escaped(c)) {
            const auto b = static_cast<unsigned char>(c);
            *w++ = '%';
            *w++ = hex[b >> 4];
            *w++ = hex[b & 15];
        } else {
            *w++ = c;
        }
    }
    return out;
}

HttpClient::HttpClient(Scheduler& scheduler, std::unique_ptr<HttpTransport> transport, HttpOptions options)
    : scheduler_(scheduler),
      transport_(std::move(transport)),
      options_(options),
      alive_(std::make_shared<bool>(true)) {}

HttpClient::~HttpClient() {
    *alive_ = false;
    for (EventId id : offline_events_) scheduler_.cancel(id);
    transport_.reset();
}

void HttpClient::send(std::string_view url, double timeout, std::function<void(const HttpResponse&)> done) {
    ++pending_;
    auto finish = [this, alive = alive_, done = std::move(done)](HttpResponse r) {
        // The flag is shared, so it can still be read after the client is gone; it must be tested
        // before any member is touched.
        if (!*alive) return;
        --pending_;
        done(r);
    };
    if (reachable_ && !reachable_()) {
        // Offline: fail like a network error, but later, as a real one would.
        auto slot = std::make_shared<EventId>(0);
        *slot = scheduler_.schedule_after(0.0, [this, slot, finish] {
            // The id is known only once schedule_after returns, so the event reads it through the
            // shared slot. Removing it leaves the destructor only events yet to run.
            std::erase(offline_events_, *slot);
            HttpResponse r;
            r.network_error = true;
            finish(std::move(r));
        });
        offline_events_.push_back(*slot);
        return;
    }
    HttpRequest req;
    req.id = next_id_++;
    req.url = wire_url(url);
    req.timeout_seconds = timeout > 0 ? timeout : options_.plain_timeout_seconds;
    transport_->start(req, std::move(finish));
}

Future<std::string> HttpClient::get(std::string_view url) {
    Promise<std::string> promise;
    Future<std::string> future = promise.get_future();
    send(url, options_.plain_timeout_seconds, [promise](const HttpResponse& r) mutable {
        // A genuine empty body looks the same as a failure here; get_timed tells them apart.
        promise.set_value(!r.network_error && r.status < 400 ? r.body : std::string());
    });
    return future;
}

Future<HttpResult> HttpClient::get_timed(std::string_view url, double timeout_seconds) {
    Promise<HttpResult> promise;
    Future<HttpResult> future = promise.get_future();
    send(url, timeout_seconds, [promise](const HttpResponse& r) mutable {
        HttpResult out;
        out.network_error = r.network_error;
        out.http_error = !r.network_error && r.status >= 400;
        // An error status keeps its body, so a 500 reply sets http_error and still fills text.
        if (!r.network_error) out.text = r.body;
        promise.set_value(std::move(out));
    });
    return future;
}

bool HttpClient::poll() { return transport_->poll(); }

// ---- fake transport -------------------------------------------------------------------------

FakeHttpTransport::~FakeHttpTransport() {
    for (auto& [id, ev] : events_) scheduler_.cancel(ev);
}

std::vector<std::string> FakeHttpTransport::requests_to(std::string_view script) const {
    std::vector<std::string> out;
    for (const auto& u : requests_)
        if (script_name(u) == script) out.push_back(u);
    return out;
}

void FakeHttpTransport::forget_requests_to(std::string_view script) {
    std::erase_if(requests_, [script](const std::string& u) { return script_name(u) == script; });
}

void FakeHttpTransport::start(const HttpRequest& request, Done done) {
    // Trimming happens before the new address is added: at 10000 entries 5001 go, and the log then
    // holds 5000. Zero turns trimming off.
    if (keep_requests > 0 && requests_.size() >= keep_requests)
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(requests_.size() / 2 + 1));
    requests_.push_back(request.url);
    const double now = scheduler_.now();
    const double limit = now + request.timeout_seconds;

    HttpResponse response;
    response.network_error = true;  // the time-out, unless a reply comes first
    double due = limit;
    std::string script = script_name(request.url);
    const Reply* r = nullptr;
    Reply taken;
    if (auto q = queued_.find(script); q != queued_.end() && !q->second.empty()) {
        taken = std::move(q->second.front());
        q->second.pop_front();
        r = &taken;
    } else if (auto a = always_.find(script); a != always_.end()) {
        r = &a->second;
    }
    if (r) {
        double t = r->at >= 0 ? std::max(r->at, now) : now + std::max(r->delay, 0.0);
        // A reply due after the limit is dropped, though already taken from its queue: sent at 10
        // with a time-out of 3, a delay of 5 gives 15, past 13, so a network error arrives at 13.
        if (t <= limit) {
            due = t;
            response.network_error = r->network_error;
            response.status = r->network_error ? 0 : r->status;
            if (!r->network_error) response.body = r->body;
        }
    }
    std::uint64_t id = request.id;
    events_[id] =
        scheduler_.schedule_at(due, [this, id, response = std::move(response), done = std::move(done)] {
            // Erased before the callback, so unanswered() no longer counts this request while done
            // runs.
            events_.erase(id);
            done(response);
        });
}

}  // namespace engine
