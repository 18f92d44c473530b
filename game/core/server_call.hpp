#pragma once
// One road for every request to the game server, awaited by the routine that sends it:
//
//   auto r = co_await call(&Communicator::fn_chkDunKey, {{"now_sub", sub}, {"now_tab", tab}});
//   if (!r) co_return;             // offline, no reply, or "dup": the feedback is given
//   if (r->first_is("ok")) ...     // the reply, split on "."
//
// In this order: the reachability check of Communicator (offline it gives the refusal sound and
// the no-internet alert itself, and nothing is sent), the loading overlay, the request built from
// the endpoint table with the caller's keys (the head comes from the store), the wait, the overlay
// hidden, and a reply of exactly "dup" loading "dupScene" with the refusal sound. A caller that
// reacts to a failure in its own way matches on it:
//
//   if (r.failure() == CallFailure::no_reply) toast("통신에 실패하였습니다.");
//
// Requests that differ say so in the options, written in this order:
//
//   call(&Communicator::fn_world_rank, {}, {.sep = reply_sep::line})   // rows, then split_at
//   call(&Communicator::fn_chk_pvp_ticket, {}, {.overlay = Overlay::pvp})
//   call(&Communicator::fn_version, {}, CallOptions::title(reply_sep::comma))
//
// A routine stopped while it waits (its component destroyed, its scene unloaded) never resumes;
// the reply is dropped.
#include <coroutine>
#include <optional>
#include <string>
#include <string_view>

#include "common/protocol/reply.hpp"
#include "common/protocol/request.hpp"
#include "engine/http.hpp"
#include "engine/task.hpp"

namespace game {

class Communicator;

enum class Overlay {
    none,
    loading,  // win_loading of loading_server, the usual one
    pvp,      // the duel's own
};

// What a reply of exactly "dup" does.
enum class Dup {
    scene,   // the refusal sound and "dupScene"
    silent,  // "dupScene" without a sound (the upload)
    reply,   // an ordinary reply, for scripts that never answer it (the title scene's)
};

struct CallOptions {
    std::string_view sep = reply_sep::dot;  // one of reply_sep
    Overlay overlay = Overlay::loading;
    bool check = true;  // Communicator's reachability check first
    Dup dup = Dup::scene;
    // The timed form (the upload's): its own time-out in seconds, and a transport or HTTP error is
    // no reply even when a body came with it; an empty body is then a reply like any other.
    std::optional<double> timeout = std::nullopt;
    std::optional<Signature> signature = std::nullopt;  // the signed form's two numbers

    // The title scene's requests: their features check the network and show progress in their own
    // windows beforehand, and none of their scripts answers "dup".
    static CallOptions title(std::string_view sep = reply_sep::dot) {
        return CallOptions{.sep = sep, .overlay = Overlay::none, .check = false, .dup = Dup::reply};
    }
};

enum class CallFailure {
    none,
    offline,    // the reachability check refused; nothing was sent
    not_built,  // no server link in the scene, or the builder refused (it logged why); nothing sent
    no_reply,   // the empty text (any transport failure), or in the timed form an error flag
    dup,        // "dupScene" is on its way; apply nothing
};

class CallResult {
public:
    CallResult(CallFailure failure, std::string text, std::string_view sep)
        : failure_(failure), reply_(std::move(text), sep) {}

    // A reply came back to be applied.
    explicit operator bool() const { return failure_ == CallFailure::none; }
    CallFailure failure() const { return failure_; }
    // The reply split on the separator; on a failure it holds whatever text came (often none).
    const Reply& operator*() const { return reply_; }
    const Reply* operator->() const { return &reply_; }
    const std::string& text() const { return reply_.text(); }

private:
    CallFailure failure_;
    Reply reply_;
};

// The request in flight; co_await it for its result. Everything up to sending has happened when
// call() returns.
class [[nodiscard]] PendingCall {
public:
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> routine);
    CallResult await_resume();

private:
    friend PendingCall call(std::string Communicator::*endpoint, const Args& args, CallOptions options);
    explicit PendingCall(const CallOptions& options)
        : sep_(options.sep), overlay_(options.overlay), dup_(options.dup) {}

    CallResult finish(std::string text, bool transport_error);

    std::string_view sep_;
    Overlay overlay_;
    Dup dup_;
    std::optional<CallResult> refused_;  // ended before anything was sent
    engine::Future<std::string> plain_;
    engine::Future<engine::HttpResult> timed_;
    std::optional<engine::Future<std::string>::Awaiter> plain_wait_;
    std::optional<engine::Future<engine::HttpResult>::Awaiter> timed_wait_;
};

// Sends the request of the script held in `endpoint` (an endpoint field of Communicator) with the
// caller's keys; more than the ten of Args go as `args.list`. The keys are read while the request
// is built, before call() returns.
PendingCall call(std::string Communicator::*endpoint, const Args& args = {}, CallOptions options = {});

}  // namespace game
