#include "engine/signin.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "support/temp_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SignInFixture : ::testing::Test {
    test_support::TempDir tmp;
    fs::path dir = tmp.dir;
    Scheduler sched;
    std::string events;


    void run_until(double t) {
        while (sched.run_next(t)) {
        }
        sched.set_now(t);
    }
    void listen(SignIn& s) {
        s.on_signed_in([this] { events += "in "; });
        s.on_sign_in_failed([this] { events += "failed "; });
    }
};

}  // namespace

TEST_F(SignInFixture, InitialiseSignsInLaterThroughTheEvent) {
    SignIn s(sched, {.data_dir = dir.string(), .result_delay = 0.5});
    listen(s);
    EXPECT_FALSE(s.is_initialised());
    s.initialise();
    EXPECT_TRUE(s.is_initialised());
    EXPECT_EQ(events, "");  // never from inside the call
    EXPECT_EQ(s.local_player_id(), "");
    run_until(0.4);
    EXPECT_EQ(events, "");
    run_until(0.5);
    EXPECT_EQ(events, "in ");
    EXPECT_TRUE(s.is_signed_in());

    // The generated id has the platform's shape and is kept for the next start.
    std::string id = s.local_player_id();
    ASSERT_EQ(id.size(), 21u);
    EXPECT_EQ(id[0], 'g');
    EXPECT_EQ(id.find_first_not_of("0123456789", 1), std::string::npos);
    SignIn next(sched, {.data_dir = dir.string()});
    next.initialise();
    run_until(1.0);
    EXPECT_EQ(next.local_player_id(), id);
}

TEST_F(SignInFixture, PlayerIdFromTheSetting) {
    SignIn s(sched, {.data_dir = dir.string(), .player_id = "g777"});
    s.initialise();
    run_until(0.0);
    EXPECT_EQ(s.local_player_id(), "g777");
    EXPECT_FALSE(fs::exists(dir / "player_id"));
}

TEST_F(SignInFixture, FailureSwitchAndRetry) {
    SignIn s(sched, {.data_dir = dir.string()});
    listen(s);
    s.set_fail(true);
    s.initialise();
    s.authenticate();  // one sign-in at a time
    run_until(1.0);
    EXPECT_EQ(events, "failed ");
    EXPECT_FALSE(s.is_signed_in());
    EXPECT_EQ(s.local_player_id(), "");
    s.set_fail(false);
    s.authenticate();  // the retry signs in
    run_until(2.0);
    EXPECT_EQ(events, "failed in ");
}

TEST_F(SignInFixture, HandlersRemovedWhileDisabledHearNothing) {
    SignIn s(sched, {.data_dir = dir.string()});
    int heard = 0;
    SignIn::HandlerId self = 0;
    self = s.on_signed_in([&] {
        ++heard;
        s.remove_handler(self);  // a handler may unregister during the event
    });
    auto other = s.on_signed_in([&] { heard += 10; });
    s.remove_handler(other);
    s.initialise();
    run_until(0.0);
    s.authenticate();
    run_until(1.0);
    EXPECT_EQ(heard, 1);
}

TEST_F(SignInFixture, DestroyedBeforeTheResultRaisesNothing) {
    {
        SignIn s(sched, {.data_dir = dir.string(), .result_delay = 1.0});
        listen(s);
        s.initialise();
    }
    run_until(2.0);
    EXPECT_EQ(events, "");
}
