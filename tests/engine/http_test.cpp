/*
 * Tests the HTTP client twice over: first with a scripted transport whose replies fall due on the
 * scene clock, then with the curl transport against a small server thread on loopback. In the
 * first half a routine awaits a request and logs script name, scene time and text when it is
 * resumed, so comparing one list checks order, timing and content together. In the second half
 * real time passes, so the client must be polled until its futures are ready, and the server's
 * list of request targets shows what went over the wire.
 */
#include "engine/http.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.hpp"
#include "engine/http_curl.hpp"

using namespace engine;
using Fake = FakeHttpTransport;

namespace {

// ---- the fake transport, on the scene clock ----

struct Caller : Component {
    // Grows only when a reply has resumed a routine, so an empty log proves that no caller has
    // been resumed yet.
    std::vector<std::string> log;
    // The url is taken by value because the coroutine frame must own it: the tests pass
    // temporaries, which are gone long before the reply comes and the log line is built.
    Routine fetch(HttpClient& http, std::string url) {
        std::string reply = co_await http.get(url);
        log.push_back(script_name(url) + "@" + std::to_string(app().now()) + "=" + reply);
    }
    Routine fetch_timed(HttpClient& http, std::string url) {
        HttpResult r = co_await http.get_timed(url);
        log.push_back(script_name(url) + "@" + std::to_string(app().now()) + "=" + r.text +
                      (r.network_error ? " net" : "") + (r.http_error ? " http" : ""));
    }
};

// The order of the members matters: the fake and the client are given the engine's scheduler, so
// the engine is built first and destroyed last.
struct FakeFixture : ::testing::Test {
    Engine eng;
    // Ownership goes to the unique_ptr on the next line. This raw pointer stays only to script
    // replies and read the recorded requests, and must not be deleted here.
    Fake* fake = new Fake(eng.scheduler);
    HttpClient http{eng.scheduler, std::unique_ptr<HttpTransport>(fake), HttpOptions{30.0}};
    Caller& caller = eng.scenes.root().add_child("caller").add_component<Caller>();
    const std::string base = "http://127.0.0.1:9/zelk/";
};

}  // namespace

TEST(Http, ScriptNameIsTheLastSegmentBeforeTheQuery) {
    // The query has to be cut off before the last slash is looked for; the other way round,
    // gid=a/b would give "b&x=1".
    EXPECT_EQ(script_name("http://h/zelk/zelk_login_ver30_v8.php?gid=a/b&x=1"), "zelk_login_ver30_v8.php");
    EXPECT_EQ(script_name("http://h:8080/chk_version.php"), "chk_version.php");
    EXPECT_EQ(script_name("chk_version.php?"), "chk_version.php");
    EXPECT_EQ(script_name("http://h/zelk/"), "");
}

TEST(Http, WireUrlEncodesBlanksAndLeavesTheRestAlone) {
    // The percent signs must pass untouched: encoding them again would turn %EA into %25EA, and
    // the server would read different text.
    EXPECT_EQ(HttpClient::wire_url("http://h/zelk/s.php?supply_cnt=0. 0. 0&n=%EA%B0%80&k=a+b"),
              "http://h/zelk/s.php?supply_cnt=0.%200.%200&n=%EA%B0%80&k=a+b");
    EXPECT_EQ(HttpClient::wire_url("http://h/s.php?dp=150(4211) [3-50]"),
              "http://h/s.php?dp=150(4211)%20[3-50]");
    // Bytes that must never travel raw: line ends, tabs, raw UTF-8.
    EXPECT_EQ(HttpClient::wire_url("a\r\nb\tc가"), "a%0D%0Ab%09c%EA%B0%80");
}

TEST_F(FakeFixture, TwoPendingRepliesArriveInTheirChosenOrder) {
    // Both requests are made at scene time 0, so the second one, due at 0.75, overtakes the first,
    // due at 2.0.
    fake->reply("first.php", Fake::body_at("one", 2.0));
    fake->reply("second.php", Fake::body("two", 0.75));
    caller.start_routine(caller.fetch(http, base + "first.php?a=1"));
    caller.start_routine(caller.fetch(http, base + "second.php?b=2"));
    // Starting a routine runs it up to its co_await at once, so both requests are counted before
    // the clock has moved.
    EXPECT_EQ(http.pending(), 2u);
    EXPECT_TRUE(caller.log.empty());
    eng.advance(5.0);
    EXPECT_EQ(caller.log, (std::vector<std::string>{"second.php@0.750000=two", "first.php@2.000000=one"}));
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_EQ(fake->requests(), (std::vector<std::string>{base + "first.php?a=1", base + "second.php?b=2"}));
}

TEST_F(FakeFixture, RepliesAreUsedInOrderPerScriptAndRequestsAreRecordedAsSent) {
    fake->reply("s.php", Fake::body("a"));
    fake->reply("s.php", Fake::body("b"));
    // This reply serves only once the queued ones are used up: requests 0, 1 and 2 get "a", "b"
    // and "again".
    fake->reply_always("s.php", Fake::body("again"));
    for (int i = 0; i < 3; ++i)
        caller.start_routine(caller.fetch(http, base + "s.php?nickname=a b&i=" + std::to_string(i)));
    eng.advance(1.0);
    EXPECT_EQ(caller.log,
              (std::vector<std::string>{"s.php@0.000000=a", "s.php@0.000000=b", "s.php@0.000000=again"}));
    ASSERT_EQ(fake->requests_to("s.php").size(), 3u);
    // The record holds the encoded form, not the text the caller passed: the blank in the nickname
    // has become %20.
    EXPECT_EQ(fake->requests_to("s.php")[0], base + "s.php?nickname=a%20b&i=0");
    EXPECT_TRUE(fake->requests_to("other.php").empty());
}

TEST_F(FakeFixture, ReplyNeverResumesTheCallerFromInsideTheRequest) {
    fake->reply("now.php", Fake::body("x"));
    caller.start_routine(caller.fetch(http, base + "now.php"));
    EXPECT_TRUE(caller.log.empty());  // not even for a reply due at once
    // Advancing by zero still runs whatever is due now, so the reply arrives with the time
    // unchanged.
    eng.advance(0.0);
    EXPECT_EQ(caller.log, std::vector<std::string>{"now.php@0.000000=x"});
}

TEST_F(FakeFixture, FailuresTimeOutsAndFlags) {
    fake->reply("down.php", Fake::failure(0.5));
    // Scripted twice because one request uses up one reply, and both the plain and the timed form
    // ask for this script.
    fake->reply("error.php", Fake::status(500, "DB 선택 실패", 0.25));
    fake->reply("error.php", Fake::status(500, "DB 선택 실패", 0.25));
    fake->reply("late.php", Fake::body("too late", 4.0));  // after the 3 s limit
    caller.start_routine(caller.fetch(http, base + "down.php"));
    caller.start_routine(caller.fetch(http, base + "error.php"));
    caller.start_routine(caller.fetch_timed(http, base + "error.php"));
    caller.start_routine(caller.fetch_timed(http, base + "late.php"));
    caller.start_routine(caller.fetch_timed(http, base + "silent.php"));
    caller.start_routine(caller.fetch(http, base + "silent.php"));  // no reply scripted at all
    // Has to go past 30 s, the limit set in the fixture, or the last plain request would still be
    // waiting.
    eng.advance(40.0);
    // Entries stand in the order the requests ended, and those ending at the same moment keep the
    // order in which they were made.
    EXPECT_EQ(caller.log, (std::vector<std::string>{
                              "error.php@0.250000=",  // plain form: empty text on an error status
                              "error.php@0.250000=DB 선택 실패 http",  // timed form: body and flag
                              "down.php@0.500000=", "late.php@3.000000= net", "silent.php@3.000000= net",
                              "silent.php@30.000000=",  // the transport limit of the plain form
                          }));
}

TEST_F(FakeFixture, OfflineRequestsFailWithoutBeingSent) {
    bool online = false;
    // The lambda captures the local flag by reference and is asked again for the second request,
    // so setting the flag is enough to go online.
    http.set_reachability([&] { return online; });
    fake->reply_always("s.php", Fake::body("ok"));
    caller.start_routine(caller.fetch_timed(http, base + "s.php"));
    // Even a failure known at once is not delivered from inside the request; it waits for the
    // clock to run.
    EXPECT_TRUE(caller.log.empty());
    eng.advance(0.1);
    online = true;
    caller.start_routine(caller.fetch_timed(http, base + "s.php"));
    eng.advance(0.1);
    EXPECT_EQ(caller.log, (std::vector<std::string>{"s.php@0.000000= net", "s.php@0.100000=ok"}));
    EXPECT_EQ(fake->requests().size(), 1u);
}

TEST_F(FakeFixture, StoppedRoutineIsNotResumedByItsReply) {
    fake->reply("s.php", Fake::body("ok", 1.0));
    caller.start_routine("req", caller.fetch(http, base + "s.php"));
    caller.stop_routine("req");
    eng.advance(2.0);
    EXPECT_TRUE(caller.log.empty());
    // Stopping the waiting routine must not leave its request counted as pending.
    EXPECT_EQ(http.pending(), 0u);
}

// ---- the real client against a loopback server ----

namespace {

// A tiny HTTP/1.1 server on 127.0.0.1: "/zelk/body.php" answers 200, "/zelk/error.php" 500,
// "/zelk/silent.php" reads the request and never answers, "/zelk/moved.php" redirects to
// body.php, "/zelk/loop.php" to itself, "/zelk/away.php" to an ftp address.
class LoopbackServer {
public:
    // The socket listens before the thread starts, so a request made right after construction is
    // queued by the kernel even if run() has not begun yet.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The zeroed port asks the system for any free one, so test runs side by side do not fight
        // over a number.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Goes in as the size of the buffer; the call then fills in the address with the port the
        // system picked.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { run(); });
    }
    // The thread is joined before anything is closed, because run() and serve() use fd_ and
    // parked_ without a lock. An idle thread notices stop_ within about 20 ms.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int c : parked_) ::close(c);
        ::close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/zelk/"; }
    // Returns a copy made under the lock, so a test can search it while the server thread goes on
    // appending.
    std::vector<std::string> targets() {
        std::lock_guard lock(mu_);
        return targets_;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // A time-out or an error leads back to the stop_ check. Blocking in accept() instead
            // would leave the destructor's join waiting for a connection that never comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            // Connections are served one after another on this thread; those arriving meanwhile
            // wait in the listen queue.
            if (c >= 0) serve(c);
        }
    }
    void serve(int c) {
        std::string req;
        char buf[4096];
        // TCP may deliver the request in pieces, so reading goes on until the blank line that ends
        // the header. A GET has no body after it.
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<std::size_t>(n));
        }
        // For "GET /zelk/body.php HTTP/1.1" the next blank is at 18, so 18 - 4 = 14 characters are
        // taken.
        std::string target = req.substr(4, req.find(' ', 4) - 4);  // "GET <target> HTTP/1.1"
        {
            std::lock_guard lock(mu_);
            // Recorded before the answer is sent, so a test that has its reply is sure to find the
            // target in the list.
            targets_.push_back(target);
        }
        std::string path = target.substr(0, target.find('?'));
        std::string status, body;
        if (path == "/zelk/body.php") {
            status = "200 OK", body = "ok.1234.닉네임";
        } else if (path == "/zelk/error.php") {
            status = "500 Internal Server Error", body = "DB 선택 실패";
        } else if (path == "/zelk/silent.php") {
            // The socket stays open on purpose: closing it would end the request at once, and the
            // client's time limit would never be reached.
            parked_.push_back(c);
            return;
        } else if (path == "/zelk/moved.php") {
            // The Location header rides along in the status text, since a line end follows it in
            // the reply. The relative address resolves against /zelk/moved.php to /zelk/body.php.
            status = "302 Found\r\nLocation: body.php?from=moved", body = "moved";
        } else if (path == "/zelk/loop.php") {
            // The changed query tells the redirected requests from the first one when the targets
            // are counted.
            status = "301 Moved Permanently\r\nLocation: /zelk/loop.php?again=1", body = "loop";
        } else if (path == "/zelk/away.php") {
            status = "302 Found\r\nLocation: ftp://127.0.0.1/zelk/body.php", body = "away";
        } else {
            status = "404 Not Found", body = "nothing here";
        }
        // The length is in bytes, so each Hangul syllable counts three. MSG_NOSIGNAL below keeps a
        // client that has already hung up from ending the test process with SIGPIPE.
        std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards targets_, which the server thread appends to while the test reads it.
    std::mutex mu_;
    std::vector<std::string> targets_;
    std::vector<int> parked_;  // touched by the server thread only until it stops
};

// A port with nothing listening: bound, then closed.
int closed_port() {
    // On loopback a connect to such a port is refused at once, so the tests get a network error
    // without waiting for a time limit.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Polls the client as the engine's frames would until `done` holds (bounded, for a broken build).
template <class Pred>
void poll_until(HttpClient& http, Pred done) {
    // Giving up is silent, so callers check ready() afterwards. 20 s lies well above the 3 s limit
    // of the timed form.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        // The engine is not advanced here: poll() alone makes the futures ready. A routine
        // awaiting one needs the engine's frames as well.
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Each test makes its own client as a local, so the client is gone before the server and the
// engine are torn down.
struct RealFixture : ::testing::Test {
    Engine eng;
    LoopbackServer server;
};

}  // namespace

TEST_F(RealFixture, SeveralPendingRequestsComplete) {
    HttpClient http(eng.scheduler, make_curl_transport());
    auto body = http.get(server.base() + "body.php?nickname=a b&x=%EA%B0%80");
    auto plain_error = http.get(server.base() + "error.php");
    auto timed_error = http.get_timed(server.base() + "error.php");
    auto timed_ok = http.get_timed(server.base() + "body.php");
    auto refused = http.get("http://127.0.0.1:" + std::to_string(closed_port()) + "/zelk/body.php");
    auto refused_timed =
        http.get_timed("http://127.0.0.1:" + std::to_string(closed_port()) + "/zelk/body.php");
    // Even the refused connections still count, because no request ends before poll() is called.
    EXPECT_EQ(http.pending(), 6u);
    poll_until(http, [&] { return http.pending() == 0; });

    ASSERT_TRUE(body.ready());
    EXPECT_EQ(body.value(), "ok.1234.닉네임");
    EXPECT_EQ(plain_error.value(), "");
    EXPECT_EQ(timed_error.value().text, "DB 선택 실패");
    EXPECT_TRUE(timed_error.value().http_error);
    EXPECT_FALSE(timed_error.value().network_error);
    EXPECT_EQ(timed_ok.value().text, "ok.1234.닉네임");
    EXPECT_FALSE(timed_ok.value().http_error || timed_ok.value().network_error);
    EXPECT_EQ(refused.value(), "");
    // No status line ever came back, so this is a network error only; the 500 above is the
    // opposite case.
    EXPECT_TRUE(refused_timed.value().network_error);
    EXPECT_FALSE(refused_timed.value().http_error);
    EXPECT_FALSE(http.poll());  // nothing left on the wire

    auto targets = server.targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/zelk/body.php?nickname=a%20b&x=%EA%B0%80"),
              targets.end());
}

TEST_F(RealFixture, TimedRequestGivesUpAfterThreeSeconds) {
    HttpClient http(eng.scheduler, make_curl_transport());
    auto r = http.get_timed(server.base() + "silent.php");
    poll_until(http, [&] { return r.ready(); });
    ASSERT_TRUE(r.ready());
    EXPECT_TRUE(r.value().network_error);
    EXPECT_FALSE(r.value().http_error);
    EXPECT_EQ(r.value().text, "");
}

TEST_F(RealFixture, PlainRequestEndsAtTheTransportLimit) {
    // The short limit keeps the test quick. The plain form carries no flags, so a time-out shows
    // only as empty text.
    HttpClient http(eng.scheduler, make_curl_transport(), HttpOptions{0.5});
    auto r = http.get(server.base() + "silent.php");
    poll_until(http, [&] { return r.ready(); });
    ASSERT_TRUE(r.ready());
    EXPECT_EQ(r.value(), "");
}

TEST_F(RealFixture, ReplyResumesAnAwaitingRoutineThroughTheClock) {
    HttpClient http(eng.scheduler, make_curl_transport());
    // The hook refers to the local client, so no frame may be stepped after this test body ends.
    eng.add_frame_hook([&] { return http.poll(); });
    auto& caller = eng.scenes.root().add_child("caller").add_component<Caller>();
    caller.start_routine(caller.fetch(http, server.base() + "body.php"));
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (caller.log.empty() && std::chrono::steady_clock::now() < give_up) {
        eng.step_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(caller.log.size(), 1u);
    // Only the end of the entry is compared, as the scene time in it depends on how fast the real
    // reply came.
    EXPECT_NE(caller.log[0].find("=ok.1234.닉네임"), std::string::npos);
}

TEST_F(RealFixture, EachRequestInTurnEndsOnItsOwnTermsAfterOneThatFailed) {
    // One at a time, so every request after the first goes out on the handle the last one left.
    HttpClient http(eng.scheduler, make_curl_transport(CurlOptions{.max_body_bytes = 16}));
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value; an unready
    // future gives a default result instead of being read.
    auto in_turn = [&](Future<HttpResult> f) {
        poll_until(http, [&] { return f.ready(); });
        EXPECT_TRUE(f.ready());
        return f.ready() ? f.value() : HttpResult{};
    };
    // "ok.1234." is 8 bytes and the three syllables 9, one more than allowed, so the reply fails
    // although its status was 200.
    HttpResult cut = in_turn(http.get_timed(server.base() + "body.php"));  // 17 bytes
    EXPECT_TRUE(cut.network_error);
    // Exactly at the limit still passes. It also shows that the failure before it left nothing
    // behind.
    HttpResult fits = in_turn(http.get_timed(server.base() + "error.php"));  // 16 bytes
    EXPECT_EQ(fits.text, "DB 선택 실패");
    EXPECT_TRUE(fits.http_error);
    EXPECT_FALSE(fits.network_error);
    // The 0.3 s limit belongs to this request alone; the next one must not inherit it.
    HttpResult silent = in_turn(http.get_timed(server.base() + "silent.php", 0.3));
    EXPECT_TRUE(silent.network_error);
    HttpResult again = in_turn(http.get_timed(server.base() + "error.php"));
    EXPECT_EQ(again.text, "DB 선택 실패");
    EXPECT_FALSE(again.network_error);
}

TEST_F(RealFixture, RedirectsAreFollowedWithinTheLimit) {
    HttpClient http(eng.scheduler, make_curl_transport(CurlOptions{.max_redirects = 3}));
    auto moved = http.get_timed(server.base() + "moved.php?x=1");
    // Goes out once with x=1 and three times with again=1; the fourth redirect is over the limit
    // and ends it as a network error.
    auto loop = http.get_timed(server.base() + "loop.php?x=1");
    auto away = http.get_timed(server.base() + "away.php");
    poll_until(http, [&] { return http.pending() == 0; });

    ASSERT_TRUE(moved.ready());
    EXPECT_EQ(moved.value().text, "ok.1234.닉네임");
    EXPECT_FALSE(moved.value().network_error || moved.value().http_error);
    ASSERT_TRUE(loop.ready());
    EXPECT_TRUE(loop.value().network_error);  // one request and three redirects, then no more
    ASSERT_TRUE(away.ready());  // not followed: the redirect itself is the reply
    EXPECT_EQ(away.value().text, "away");
    EXPECT_FALSE(away.value().network_error || away.value().http_error);

    auto targets = server.targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/zelk/body.php?from=moved"), targets.end());
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/zelk/loop.php?again=1"), 3);
}

TEST_F(RealFixture, AnAddressLibcurlMustMendStillGoesOutWhole) {
    // Dot segments and a fragment are resolved by libcurl, as before the long queries went in
    // two halves.
    HttpClient http(eng.scheduler, make_curl_transport());
    // The path loses "x/.." and the fragment stays with the client, so the server sees
    // /zelk/body.php?a=1.
    auto dots = http.get_timed(server.base() + "x/../body.php?a=1#frag");
    poll_until(http, [&] { return dots.ready(); });
    ASSERT_TRUE(dots.ready());
    EXPECT_EQ(dots.value().text, "ok.1234.닉네임");
    auto targets = server.targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/zelk/body.php?a=1"), targets.end());
}
