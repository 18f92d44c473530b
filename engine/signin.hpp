#pragma once
// Stand-in for the phone's game-services sign-in. The result of a sign-in arrives later as one of
// two events, raised through the scheduler (never from inside initialise or authenticate).
//
//   id = signin.on_signed_in([this] { OnUserLoginSucceeded(); });   // while enabled
//   signin.remove_handler(id);                                       // when disabled
//   if (!signin.is_initialised()) signin.initialise();
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/handlers.hpp"
#include "engine/scheduler.hpp"

namespace engine {

struct SignInOptions {
    std::string data_dir = {};   // where a generated player id is kept
    std::string player_id = {};  // the setting; empty: generated once into the data folder
    double result_delay = 0.0;   // seconds from a sign-in to its event
};

class SignIn {
public:
    using Handler = HandlerList<>::Handler;
    using HandlerId = engine::HandlerId;

    SignIn(Scheduler& scheduler, SignInOptions options);
    ~SignIn();
    SignIn(const SignIn&) = delete;
    SignIn& operator=(const SignIn&) = delete;

    // Initialises the services and starts a sign-in.
    void initialise();
    bool is_initialised() const { return initialised_; }
    // Starts a sign-in (again); its result is one of the events. A sign-in already under way is
    // not started twice.
    void authenticate();
    bool is_signed_in() const { return signed_in_; }

    HandlerId on_signed_in(Handler h) { return signed_in_handlers_.add(next_id_, std::move(h)); }
    HandlerId on_sign_in_failed(Handler h) { return failed_handlers_.add(next_id_, std::move(h)); }
    void remove_handler(HandlerId id);

    // The local player's id once signed in; empty before.
    std::string local_player_id() const { return signed_in_ ? player_id() : std::string(); }

    // Tests: make the next sign-ins fail (or succeed again).
    void set_fail(bool fail) { fail_ = fail; }

private:
    void finish();
    const std::string& player_id() const;

    Scheduler& scheduler_;
    SignInOptions options_;
    bool initialised_ = false;
    bool signed_in_ = false;
    bool fail_ = false;
    EventId pending_ = 0;
    HandlerId next_id_ = 1;
    HandlerList<> signed_in_handlers_, failed_handlers_;
    mutable std::string id_;
};

}  // namespace engine
