#include "engine/services.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/http_curl.hpp"

namespace engine {

Services::~Services() {
    // The HTTP client goes before the clock and the device it may use; the store's writer ends
    // its write before the file goes.
    http.reset();
    ads.reset();
    prefs_writer.reset();
    signin.reset();
    purchases.reset();
    if (temp_dir && !data_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
    }
}

namespace {
constexpr double kWindowStoreWriteSeconds = 3.0;

std::string make_temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data())) return d;
    return {};
}
}  // namespace

void Engine::ServicesDeleter::operator()(Services* s) const { delete s; }

Services& Engine::services() {
    if (!services_) {
        // Stand-ins for tests and tools: nothing reaches the network or the player's files.
        auto s = std::make_unique<Services>();
        s->data_dir = make_temp_dir();
        s->temp_dir = true;
        auto fc = std::make_unique<FakeClock>();
        s->fake_clock = fc.get();
        s->clock = std::move(fc);
        DeviceOptions dopt;
        dopt.data_dir = s->data_dir;
        dopt.headless = true;
        dopt.clock = s->clock.get();
        s->device = std::make_unique<Device>(dopt);
        auto fake = std::make_unique<FakeHttpTransport>(scheduler);
        s->fake_http = fake.get();
        s->http = std::make_unique<HttpClient>(scheduler, std::move(fake));
        Device* dev = s->device.get();
        s->http->set_reachability([dev] { return dev->network_reachable(); });
        SignInOptions sopt;
        sopt.data_dir = s->data_dir;
        s->signin = std::make_unique<SignIn>(scheduler, sopt);
        // Tests sign receipts with a key of the run's own, which they hand to their server.
        s->purchases = std::make_unique<PurchaseService>(scheduler, PurchaseOptions{random_hex(32)});
        s->audio = std::make_unique<Audio>();
        // Ads load at once and are watched to the end, unless a test says otherwise.
        auto ads = std::make_unique<StandInAds>(scheduler, StandInAdsOptions{});
        s->stand_in_ads = ads.get();
        s->ads = std::move(ads);
        services_.reset(s.release());
    }
    return *services_;
}

Device& Engine::device() { return *services().device; }
HttpClient& Engine::http() { return *services().http; }
SignIn& Engine::signin() { return *services().signin; }
PurchaseService& Engine::purchases() { return *services().purchases; }
Audio& Engine::audio() { return *services().audio; }
RewardedAds& Engine::ads() { return *services().ads; }
StandInAds* Engine::stand_in_ads() { return services().stand_in_ads; }
const LocalClock& Engine::clock() { return *services().clock; }
FakeHttpTransport* Engine::fake_http() { return services().fake_http; }
FakeClock* Engine::fake_clock() { return services().fake_clock; }
const std::string& Engine::data_dir() { return services().data_dir; }

void Engine::reset_services() { services_.reset(); }

RealServicesResult install_real_services(Engine& eng, bool headless) {
    RealServicesResult result;
    if (eng.services_) eng.reset_services();
    auto s = std::make_unique<Services>();
    s->data_dir = eng.settings.data_dir();
    s->clock = std::make_unique<SystemClock>();
    DeviceOptions dopt;
    dopt.data_dir = s->data_dir;
    dopt.headless = headless;
    dopt.reachable = !eng.settings.get_bool("offline");
    dopt.platform = eng.settings.get_bool("pc_test") ? PlatformKind::development : PlatformKind::phone;
    dopt.clock = s->clock.get();
    s->device = std::make_unique<Device>(dopt);
    HttpOptions hopt;
    hopt.plain_timeout_seconds = eng.settings.get_double("http_timeout");
    s->http = std::make_unique<HttpClient>(eng.scheduler, make_curl_transport(), hopt);
    Device* dev = s->device.get();
    s->http->set_reachability([dev] { return dev->network_reachable(); });
    SignInOptions sopt;
    sopt.data_dir = s->data_dir;
    sopt.player_id = eng.settings.get_string("player_id");
    s->signin = std::make_unique<SignIn>(eng.scheduler, sopt);
    {
        PurchaseOptions popt;
        popt.receipt_key = eng.settings.get_string("store_receipt_key");
        if (!parse_purchase_outcome(eng.settings.get_string("store_purchase"), popt.outcome)) {
            result.message = "store_purchase must be complete, cancel or fail; purchases complete";
        }
        popt.result_delay = eng.settings.get_double("store_purchase_delay");
        s->purchases = std::make_unique<PurchaseService>(eng.scheduler, popt);
    }
    s->audio = std::make_unique<Audio>();
    // The stand-in ads as the setting says; with no one at the screen an ad cannot wait for a
    // player, so it is watched by itself.
    StandInAdsOptions ad_options;
    if (!stand_in_ads_options(eng.settings.get_string("ads"), ad_options)) {
        result.message = "the setting ads is not one of person, watched, closed, no_fill: ads are watched";
        stand_in_ads_options("watched", ad_options);
    }
    if (headless && ad_options.ending == StandInAdsOptions::Ending::person)
        ad_options.ending = StandInAdsOptions::Ending::watched;
    auto ads = std::make_unique<StandInAds>(eng.scheduler, ad_options);
    s->stand_in_ads = ads.get();
    s->ads = std::move(ads);

    s->prefs_file = std::make_unique<PrefsFile>((std::filesystem::path(s->data_dir) / "prefs.dat").string());
    auto opened = s->prefs_file->open(eng.settings.get_string("store_key"), eng.prefs);
    if (opened.status == PrefsFile::Opened::Status::recovered || opened.status == PrefsFile::Opened::Status::failed) {
        result.ok = opened.status != PrefsFile::Opened::Status::failed;
        result.message = opened.message;
    }
    // Written off the main thread (a frame never waits for the disk); a failed write makes the
    // store dirty again, so a later frame tries again (the file logs it once). At quit the store
    // is written if anything changed since it was read or last written, saved or not, as the
    // phone's store does.
    // Written behind: in a window at most every few seconds, headless only at the checkpoints
    // (a scene change, an upload about to go) and at quit.
    s->prefs_writer = std::make_unique<PrefsWriter>(
        *s->prefs_file, headless ? PrefsWriter::kAtCheckpoints : kWindowStoreWriteSeconds);
    PrefsWriter* writer = s->prefs_writer.get();
    Prefs* prefs = &eng.prefs;
    auto read_at = std::make_shared<std::uint64_t>(eng.prefs.revision());
    eng.on_frame_end = [writer, prefs] { writer->frame_end(*prefs); };
    eng.on_shutdown = [writer, prefs, read_at] {
        std::uint64_t last = writer->written_revision() ? writer->written_revision() : *read_at;
        if (prefs->revision() != last) prefs->save();
        writer->finish(*prefs);
    };
    eng.services_.reset(s.release());
    return result;
}

}  // namespace engine
