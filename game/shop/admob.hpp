#pragma once
// The ad driver: the one component that talks to the rewarded-ad service. It shows an ad for the
// pending ad kind ("adKind": 1 to 3 the battle's buffs, 4 roulette tickets) and grants the kind when
// the ad was watched to the end. Five attempts in a row without a ready ad grant the kind without
// one. Roulette tickets are granted by the server ("rullet_ad_result.php").
//
// The stand-in service shows no picture of its own: while it holds an ad on the screen for the
// player, this component draws it, with the seconds left and a close button.
#include <string>

#include "engine/component.hpp"
#include "engine/rewarded_ads.hpp"

namespace game {

class admob : public engine::Component, public engine::Single<admob> {
public:
    static constexpr int kStandInSeconds = 5;  // the stand-in ad's length on the screen

    engine::GameObject* win_rullet_result = nullptr;  // reports granted roulette tickets
    engine::GameObject* txt_rullet_result = nullptr;
    engine::GameObject* win_ad_redayMsg = nullptr;  // no ad was ready
    engine::GameObject* txt_ad_redayMsg = nullptr;
    engine::GameObject* win_ad_standin = nullptr;  // the stand-in ad on the screen
    engine::GameObject* txt_ad_standin = nullptr;
    int load_fail_cnt = 0;

    // The component and its windows under `parent`, hidden.
    static admob& create(engine::GameObject& parent);

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

    void showRwdVideo();
    void RewardedAdCompletedHandler();
    void RewardedAdSkippedHandler();
    void showRulletAdwin(const std::string& msg);
    void closeRulletAdwin();
    void closeAdLoadFailwin();
    // The stand-in ad's close button: closed early, nothing granted.
    void closeStandInAd();

    // The roulette-ticket request and its reply.
    engine::Routine rullet_ad4_shwon();

private:
    void grant(int kind);
    void show_stand_in();
    engine::Routine stand_in_ad();

    engine::RewardedAds::HandlerId completed_ = 0;
    engine::RewardedAds::HandlerId skipped_ = 0;
    engine::RoutineId stand_in_ = 0;
};

}  // namespace game
