#pragma once
// The platform services of a running engine: device, HTTP, sign-in, audio, local clock and the
// preference store's file. An Engine starts with stand-ins fit for tests (fake HTTP transport,
// fake clock, a private temporary data folder, nothing written to disk); the program installs the
// real ones from its settings.
#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/prefs_file.hpp"
#include "engine/rewarded_ads.hpp"
#include "engine/purchases.hpp"
#include "engine/signin.hpp"

namespace engine {

struct Services {
    std::string data_dir;
    std::unique_ptr<LocalClock> clock;
    std::unique_ptr<Device> device;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<SignIn> signin;
    std::unique_ptr<PurchaseService> purchases;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<RewardedAds> ads;
    StandInAds* stand_in_ads = nullptr;  // the stand-in behind `ads` (there is no other yet)
    std::unique_ptr<PrefsFile> prefs_file;
    std::unique_ptr<PrefsWriter> prefs_writer;  // declared after the file: it goes first
    FakeHttpTransport* fake_http = nullptr;  // set while the fake transport is in use
    FakeClock* fake_clock = nullptr;
    std::size_t http_hook = 0;
    bool temp_dir = false;
    ~Services();
};

struct RealServicesResult {
    bool ok = true;
    std::string message;  // for the operator: a store that was moved aside, a bad key setting
};

// Real services from the settings: data folder, libcurl, the system clock, the encrypted store
// (opened into eng.prefs, written at the end of each frame when dirty), sign-in, audio.
RealServicesResult install_real_services(Engine& eng, bool headless);

}  // namespace engine
