#pragma once
// "MainScene" as the game builds it, for the rewarded ads, the roulette and the offline reward:
// the fake transport, the stand-in ad service and the scene clock.
#include <string>

#include "engine/rewarded_ads.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/shop/ADcooltime.hpp"
#include "game/shop/ADcooltime_rullet.hpp"
#include "game/shop/admob.hpp"
#include "game/shop/game_rullet.hpp"
#include "game/shop/win_advertise.hpp"
#include "game/ui/kit.hpp"

namespace shop_test {

using Fake = engine::FakeHttpTransport;
using Ads = engine::StandInAdsOptions;

inline constexpr const char* kAdScript = "rullet_ad_result.php";
inline constexpr const char* kSpinScript = "rullet_result_ver5.php";
inline constexpr const char* kTimeScript = "rullet_time_chk.php";

class ShopScene : public meta_test::MetaScene {
protected:
    engine::StandInAds& ads = *eng.stand_in_ads();

    ShopScene() { prefs.set_int("versionCode", 315); }

    game::admob& ad() { return *game::admob::Instance(); }
    game::game_rullet& rl() { return *game::game_rullet::Instance(); }
    game::ADcooltime_rullet& ad_cool() { return *game::ADcooltime_rullet::Instance(); }
    // A press of a button by its path under the canvas; true when it took the press.
    bool tap(const std::string& path) {
        eng.advance(0.2);  // the button sounds re-arm
        return eng.input.press("Canvas/" + path);
    }
    bool tap_buff(int n) { return tap("grp_battle/game_scene1/adButton" + std::to_string(n)); }
    bool tap_watch() { return tap("win_advertise/win_ADpopup/panel/bt_watch"); }
};

}  // namespace shop_test
