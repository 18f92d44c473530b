#pragma once
// The rewarded-video ad service. A phone has an ad network behind it; this machine has none, so the
// engine's services hold the stand-in below, which behaves like one as a setting or a test says.
//
//   ads.initialise();                                   // once; loads the first ad
//   id = ads.on_completed([this] { ... });              // while enabled; remove_handler(id) after
//   if (ads.is_ready()) { ads.show(); ads.load(); }     // the completed or the skipped event follows
//
// Events are raised through the scheduler, never from inside a call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/handlers.hpp"
#include "engine/scheduler.hpp"

namespace engine {

class RewardedAds {
public:
    using Handler = HandlerList<>::Handler;
    using HandlerId = engine::HandlerId;

    virtual ~RewardedAds() = default;

    virtual void initialise() = 0;
    virtual bool is_initialised() const = 0;
    virtual void grant_consent() = 0;
    // A rewarded ad is loaded and may be shown.
    virtual bool is_ready() const = 0;
    // Asks for the next ad; no result (is_ready tells later).
    virtual void load() = 0;
    // Shows the loaded ad; the player watches it to the end (completed) or closes it (skipped).
    // Without a loaded ad it does nothing.
    virtual void show() = 0;

    HandlerId on_completed(Handler h) { return completed_.add(next_id_, std::move(h)); }
    HandlerId on_skipped(Handler h) { return skipped_.add(next_id_, std::move(h)); }
    void remove_handler(HandlerId id);

protected:
    void raise_completed() { completed_.raise(); }
    void raise_skipped() { skipped_.raise(); }

private:

    HandlerId next_id_ = 1;
    HandlerList<> completed_, skipped_;
};

// What the stand-in does: whether ads load, and how a shown ad ends.
struct StandInAdsOptions {
    enum class Fill { loads, fails };
    // watched / closed: a shown ad ends by itself after `ad_seconds`; person: it waits for the
    // player (finish(), called by the game's picture of the ad), who may close it early.
    enum class Ending { watched, closed, person };
    Fill fill = Fill::loads;
    Ending ending = Ending::watched;
    double load_seconds = 0.0;  // from a load to a ready ad
    double ad_seconds = 0.0;    // length of a shown ad that ends by itself
};

// The options of the setting "ads": "watched", "closed", "person", "no_fill".
bool stand_in_ads_options(const std::string& setting, StandInAdsOptions& out);

class StandInAds final : public RewardedAds {
public:
    StandInAds(Scheduler& scheduler, StandInAdsOptions options);
    ~StandInAds() override;
    StandInAds(const StandInAds&) = delete;
    StandInAds& operator=(const StandInAds&) = delete;

    void initialise() override;
    bool is_initialised() const override { return initialised_; }
    void grant_consent() override { consent_ = true; }
    bool is_ready() const override { return ready_; }
    void load() override;
    void show() override;

    // An ad on the screen, waiting for the player (Ending::person).
    bool showing() const { return showing_; }
    // The player watched it to the end (true) or closed it (false).
    void finish(bool watched);

    bool consent_granted() const { return consent_; }
    int shown_count() const { return shown_; }
    // Tests and the settings: what the next loads and shows do. A fill switched off also drops
    // the ad that is loaded.
    void set_fill(StandInAdsOptions::Fill fill);
    void set_ending(StandInAdsOptions::Ending ending) { options_.ending = ending; }
    const StandInAdsOptions& options() const { return options_; }

private:
    Scheduler& scheduler_;
    StandInAdsOptions options_;
    bool initialised_ = false;
    bool consent_ = false;
    bool ready_ = false;
    bool showing_ = false;
    int shown_ = 0;
    EventId loading_ = 0;
    EventId ending_ = 0;
    EventId raising_ = 0;
};

}  // namespace engine
