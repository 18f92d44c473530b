/*
 * Imitates an ad service on the scheduler: a load makes an ad ready, show uses it up, and finish
 * takes it off the screen and queues the completed or skipped event. Each delayed step keeps its
 * event id, with 0 for none waiting, so that it can be cancelled. Before initialise, load does
 * nothing.
 */
#include "engine/rewarded_ads.hpp"

#include <algorithm>

#include "engine/settings.hpp"

namespace engine {

namespace {
[[maybe_unused]] const bool kDeclared = Settings::declare({
    {"ads", std::string("person"),
     "the stand-in rewarded ads: person (the player watches or closes each ad), watched, closed, no_fill"},
});
}  // namespace

void RewardedAds::remove_handler(HandlerId id) {
    // The id does not tell which event it was added for, so both lists are asked.
    completed_.remove(id);
    skipped_.remove(id);
}

bool stand_in_ads_options(const std::string& setting, StandInAdsOptions& out) {
    using O = StandInAdsOptions;
    // An unknown setting therefore leaves the defaults in `out`, besides returning false.
    out = O{};
    if (setting == "person") {
        out.ending = O::Ending::person;
        out.load_seconds = 1.0;
    } else if (setting == "watched") {
        out.ending = O::Ending::watched;
        out.ad_seconds = 1.0;
    } else if (setting == "closed") {
        out.ending = O::Ending::closed;
        out.ad_seconds = 1.0;
    } else if (setting == "no_fill") {
        out.fill = O::Fill::fails;
    } else {
        return false;
    }
    return true;
}

StandInAds::StandInAds(Scheduler& scheduler, StandInAdsOptions options)
    : scheduler_(scheduler), options_(options) {}

StandInAds::~StandInAds() {
    // The waiting callbacks capture `this`, so none may stay scheduled after the object is gone.
    for (EventId e : {loading_, ending_, raising_})
        if (e) scheduler_.cancel(e);
}

void StandInAds::initialise() {
    if (initialised_) return;
    initialised_ = true;
    load();
}

void StandInAds::load() {
    if (!initialised_ || ready_ || loading_ || options_.fill == StandInAdsOptions::Fill::fails) return;
    if (options_.load_seconds <= 0) {
        ready_ = true;
        return;
    }
    loading_ = scheduler_.schedule_after(options_.load_seconds, [this] {
        loading_ = 0;
        ready_ = options_.fill == StandInAdsOptions::Fill::loads;
    });
}

void StandInAds::show() {
    if (!ready_ || showing_) return;
    // Cleared at once, so the next ad can be loaded while this one is still on the screen.
    ready_ = false;
    showing_ = true;
    ++shown_;
    if (options_.ending == StandInAdsOptions::Ending::person) return;
    const bool watched = options_.ending == StandInAdsOptions::Ending::watched;
    ending_ = scheduler_.schedule_after(options_.ad_seconds, [this, watched] {
        ending_ = 0;
        finish(watched);
    });
}

void StandInAds::finish(bool watched) {
    if (!showing_) return;
    showing_ = false;
    // Still set when finish is called before the ad's own time is up; the timer's callback zeroes
    // it before it calls finish.
    if (ending_) scheduler_.cancel(ending_);
    ending_ = 0;
    // The network's events come after the ad's own screen is gone, on the main thread.
    raising_ = scheduler_.schedule_after(0, [this, watched] {
        raising_ = 0;
        watched ? raise_completed() : raise_skipped();
    });
}

void StandInAds::set_fill(StandInAdsOptions::Fill fill) {
    options_.fill = fill;
    if (fill == StandInAdsOptions::Fill::fails) {
        ready_ = false;
        if (loading_) scheduler_.cancel(loading_);
        loading_ = 0;
    }
}

}  // namespace engine
