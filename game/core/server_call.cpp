/*
 * Sends one request and turns its outcome into a CallResult for the awaiting routine. call either
 * fills refused_, when nothing is sent, or starts one of the two futures. await_ready and
 * await_resume look at refused_ first and then let timed_.valid() tell which future is running.
 * Both forms end in finish, which hides the overlay that call showed.
 */
#include "game/core/server_call.hpp"

#include <span>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/loading_server.hpp"

namespace game {

namespace {

void set_overlay(Overlay overlay, bool on) {
    auto* l = loading_server::Instance();
    if (!l) return;
    if (overlay == Overlay::loading) on ? l->showLoading() : l->hidenLoading();
    if (overlay == Overlay::pvp) on ? l->showPvpLoading() : l->hidenPvpLoading();
}

}  // namespace

PendingCall call(std::string Communicator::*endpoint, const Args& args, CallOptions options) {
    PendingCall pending(options);
    auto* com = Communicator::Instance();
    if (!com) {
        engine::log("request not built: no server link in this scene");
        pending.refused_.emplace(CallFailure::not_built, std::string(), options.sep);
        return pending;
    }
    if (options.check && com->chkInternet() == 0) {
        pending.refused_.emplace(CallFailure::offline, std::string(), options.sep);
        return pending;
    }
    const std::string url =
        com->request_url(com->*endpoint, std::span<const Arg>(args.list), options.signature);
    if (url.empty()) {
        pending.refused_.emplace(CallFailure::not_built, std::string(), options.sep);
        return pending;
    }
    // Shown only past the last refusal: a refused call leaves await_resume without passing through
    // finish, so nothing would hide the overlay again.
    set_overlay(options.overlay, true);
    auto& http = engine::app().http();
    if (options.timeout)
        pending.timed_ = http.get_timed(url, *options.timeout);
    else
        pending.plain_ = http.get(url);
    return pending;
}

bool PendingCall::await_ready() const noexcept {
    return refused_ || (timed_.valid() ? timed_.ready() : plain_.ready());
}

void PendingCall::await_suspend(std::coroutine_handle<> routine) {
    // The awaiter is kept in a member because await_resume needs the same one after this function
    // has returned.
    if (timed_.valid())
        timed_wait_.emplace(timed_.operator co_await()).await_suspend(routine);
    else
        plain_wait_.emplace(plain_.operator co_await()).await_suspend(routine);
}

CallResult PendingCall::await_resume() {
    if (refused_) return std::move(*refused_);
    if (timed_.valid()) {
        // The awaiter exists only if the routine was suspended; a reply that was already in is
        // taken from the future itself.
        engine::HttpResult r = timed_wait_ ? timed_wait_->await_resume() : timed_.value();
        return finish(std::move(r.text), r.network_error || r.http_error);
    }
    std::string text = plain_wait_ ? plain_wait_->await_resume() : plain_.value();
    // The plain form yields the empty text for every failure.
    const bool failed = text.empty();
    return finish(std::move(text), failed);
}

CallResult PendingCall::finish(std::string text, bool transport_error) {
    set_overlay(overlay_, false);
    if (transport_error) return CallResult(CallFailure::no_reply, std::move(text), sep_);
    // With Dup::reply the test stops before handle_dup, so a text of "dup" reaches the caller as
    // an ordinary reply.
    if (dup_ != Dup::reply && Communicator::handle_dup(text, dup_ == Dup::scene))
        return CallResult(CallFailure::dup, std::move(text), sep_);
    return CallResult(CallFailure::none, std::move(text), sep_);
}

}  // namespace game
