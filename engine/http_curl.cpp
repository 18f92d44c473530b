#include "engine/http_curl.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {

namespace {

struct Transfer {
    CURL* easy = nullptr;
    HttpTransport::Done done;
    std::string body;
    std::size_t limit = 0;
    bool too_long = false;
    long redirects_left = 0;
    std::chrono::steady_clock::time_point deadline;  // the whole request's, redirects included
};

bool starts_with_scheme(std::string_view url) {
    auto lower_prefix = [url](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return lower_prefix("http://") || lower_prefix("https://");
}

// The game's requests carry their whole state in a long query. Handed the full address, libcurl
// parses, checks and rebuilds that query at every transfer, which costs more than the transfer
// itself on loopback. An address that needs none of that work goes in two halves: libcurl parses
// only "scheme://host/path", and the request line carries "/path?query" as it stands. Anything
// else (no query, a fragment, dot segments, a byte outside the printable ASCII range) goes whole.
struct SplitUrl {
    std::string address;  // up to the query
    std::string target;   // the path and the query
};

std::optional<SplitUrl> split_url(std::string_view url) {
    if (!starts_with_scheme(url)) return std::nullopt;
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    const std::size_t path = url.find('/', url.find("//") + 2);
    if (path == std::string_view::npos || path > query) return std::nullopt;
    for (char c : url.substr(path)) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F || c == '#') return std::nullopt;
    }
    const std::string_view p = url.substr(path, query - path);
    if (p.find("/./") != std::string_view::npos || p.find("/../") != std::string_view::npos ||
        p.ends_with("/.") || p.ends_with("/.."))
        return std::nullopt;
    return SplitUrl{std::string(url.substr(0, query)), std::string(url.substr(path))};
}

bool set_url(CURL* easy, const std::string& url) {
    if (auto split = split_url(url))
        return curl_easy_setopt(easy, CURLOPT_URL, split->address.c_str()) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, split->target.c_str()) == CURLE_OK;
    return curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, nullptr) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
}

long remaining_ms(const Transfer& t) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    return std::max<long>(1, static_cast<long>(left.count()));
}

std::size_t on_data(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t bytes = size * n;
    if (t->body.size() + bytes > t->limit) {
        t->too_long = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, bytes);
    return bytes;
}

class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CurlOptions options) : options_(options) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }

    ~CurlTransport() override {
        for (Transfer* t : live_) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
            delete t;
        }
        for (auto& [t, r] : finished_) delete t;
        for (Transfer* t : failed_) delete t;
        for (CURL* easy : spare_) curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
    }

    void start(const HttpRequest& request, Done done) override {
        auto* t = new Transfer;
        t->done = std::move(done);
        t->limit = options_.max_body_bytes;
        t->easy = take_handle();
        long timeout_ms = std::max(1L, static_cast<long>(std::ceil(request.timeout_seconds * 1000.0)));
        t->redirects_left = options_.max_redirects;
        t->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        bool ok =
            t->easy && multi_ && set_url(t->easy, request.url) &&
            curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, timeout_ms) == CURLE_OK &&
            curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t) == CURLE_OK &&
            curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t) == CURLE_OK &&
            curl_multi_add_handle(multi_, t->easy) == CURLM_OK;
        if (!ok) {
            // Reported on the next poll, never from inside start().
            if (t->easy) curl_easy_cleanup(t->easy);
            t->easy = nullptr;
            failed_.push_back(t);
            return;
        }
        live_.push_back(t);
    }

    bool poll() override {
        for (Transfer* t : std::exchange(failed_, {})) {
            HttpResponse r;
            r.network_error = true;
            finished_.emplace_back(t, std::move(r));
        }
        collect();
        // Callbacks last: they may start new requests.
        for (auto& [t, r] : std::exchange(finished_, {})) {
            Done done = std::move(t->done);
            delete t;
            done(std::move(r));
        }
        return !live_.empty() || !failed_.empty();
    }

    void settle(double max_seconds) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                 std::chrono::duration<double>(max_seconds));
        collect();
        while (!live_.empty() && std::chrono::steady_clock::now() < end) {
            curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
            collect();
        }
    }

private:
    // Handles of ended transfers are kept for the next ones: a fresh handle costs its setup and
    // its buffers every time. The options every transfer shares stay set on a kept one.
    static constexpr std::size_t kSpareHandles = 8;

    CURL* take_handle() {
        if (!spare_.empty()) {
            CURL* easy = spare_.back();
            spare_.pop_back();
            return easy;
        }
        CURL* easy = curl_easy_init();
        bool ok = easy && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                  // Redirects are followed here (follow()): libcurl would send the split
                  // address's request line again to the new place.
                  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_data) == CURLE_OK;
        if (!ok && easy) curl_easy_cleanup(easy);
        return ok ? easy : nullptr;
    }

    void give_back(CURL* easy) {
        if (spare_.size() < kSpareHandles)
            spare_.push_back(easy);
        else
            curl_easy_cleanup(easy);
    }

    // Drives the transfers and moves the ended ones to finished_.
    void collect() {
        std::vector<std::pair<Transfer*, HttpResponse>>& finished = finished_;
        if (!live_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                HttpResponse r;
                if (msg->data.result == CURLE_OK) {
                    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &r.status);
                    switch (follow(*t, r.status)) {
                        case Follow::again: continue;
                        case Follow::failed: r.network_error = true; break;
                        case Follow::no: r.body = std::move(t->body); break;
                    }
                } else {
                    r.network_error = true;
                    if (t->too_long) log("http: a reply longer than the limit was cut off");
                }
                finished.emplace_back(t, std::move(r));
            }
            for (auto& [t, r] : finished) {
                if (!t->easy) continue;
                curl_multi_remove_handle(multi_, t->easy);
                give_back(t->easy);
                t->easy = nullptr;
                std::erase(live_, t);
            }
        }
    }

    enum class Follow { no, again, failed };

    // A redirect to an http(s) address is sent again from the same handle, within the request's
    // own time-out; past the limit, or when it cannot be sent, the request fails.
    Follow follow(Transfer& t, long status) {
        if (status < 300 || status >= 400 || status == 304) return Follow::no;
        char* to = nullptr;
        if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &to) != CURLE_OK || !to) return Follow::no;
        if (!starts_with_scheme(to)) return Follow::no;
        if (t.redirects_left <= 0) return Follow::failed;
        --t.redirects_left;
        const std::string next = to;  // `to` belongs to the handle
        t.body.clear();
        t.too_long = false;
        curl_multi_remove_handle(multi_, t.easy);
        const bool again = set_url(t.easy, next) &&
                           curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, remaining_ms(t)) == CURLE_OK &&
                           curl_multi_add_handle(multi_, t.easy) == CURLM_OK;
        return again ? Follow::again : Follow::failed;  // a handle left out is given back all the same
    }

    CurlOptions options_;
    std::vector<std::pair<Transfer*, HttpResponse>> finished_;
    CURLM* multi_ = nullptr;
    std::vector<Transfer*> live_;
    std::vector<Transfer*> failed_;
    std::vector<CURL*> spare_;
};

}  // namespace

std::unique_ptr<HttpTransport> make_curl_transport(CurlOptions options) {
    return std::make_unique<CurlTransport>(options);
}

}  // namespace engine
