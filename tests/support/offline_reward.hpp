#pragma once
// The offline reward asks the server at every start of "MainScene" and opens its window over the
// screen. A test about something else answers it with nothing due, then closes the window and
// forgets the request, so its presses reach the screen and its request counts are its own.
#include "engine/engine.hpp"
#include "engine/http.hpp"

namespace test_support {

inline constexpr const char* kOfflineReward = "get_offline_rwd_v2.php";

// Before the scene starts.
inline void answer_offline_reward(engine::FakeHttpTransport& fake) {
    fake.reply_always(kOfflineReward, engine::FakeHttpTransport::body("ok,0,0,0"));
}

// Once the scene started (its reply is in at the same scene time).
inline void settle_offline_reward(engine::Engine& eng) {
    eng.advance(0);
    if (auto* win = eng.scenes.find("Canvas/off_line_rwd/win_obj")) win->set_active(false);
    if (auto* fake = eng.fake_http()) fake->forget_requests_to(kOfflineReward);
}

}  // namespace test_support
