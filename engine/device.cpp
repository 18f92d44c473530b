#include "engine/base/text.hpp"
#include "engine/device.hpp"

#include <dirent.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

#include "engine/base/log.hpp"
#include "engine/prefs_file.hpp"

extern char** environ;

namespace engine {

// ---- local clock ----------------------------------------------------------------------------

std::int64_t to_local_seconds(const LocalDateTime& t) {
    using namespace std::chrono;
    sys_days d = year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
    return static_cast<std::int64_t>(d.time_since_epoch().count()) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

LocalDateTime from_local_seconds(std::int64_t seconds, int millisecond) {
    using namespace std::chrono;
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t rest = seconds - days * 86400;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    t.millisecond = millisecond;
    return t;
}

std::string format_date(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
    return buf;
}

std::optional<LocalDateTime> parse_date_time(std::string_view text) {
    std::size_t at = 0;
    // Exactly `digits` digits (1 to 4 for the year's width), then one of `seps` or the end.
    auto number = [&](std::size_t min_digits, std::size_t max_digits, std::optional<int>& out) {
        std::size_t n = 0;
        int v = 0;
        while (at < text.size() && n < max_digits && text[at] >= '0' && text[at] <= '9') {
            v = v * 10 + (text[at] - '0');
            ++at;
            ++n;
        }
        if (n >= min_digits) out = v;
    };
    auto sep = [&](char a, char b = '\0') {
        if (at < text.size() && (text[at] == a || (b != '\0' && text[at] == b))) {
            ++at;
            return true;
        }
        return false;
    };
    std::optional<int> y, mo, d, h, mi, se;
    number(4, 4, y);
    if (!y || !sep('-', '/')) return std::nullopt;
    number(1, 2, mo);
    if (!mo || !sep('-', '/')) return std::nullopt;
    number(1, 2, d);
    if (!d) return std::nullopt;
    LocalDateTime t{*y, *mo, *d, 0, 0, 0, 0};
    if (at < text.size()) {
        if (!sep(' ', 'T')) return std::nullopt;
        number(1, 2, h);
        if (!h || !sep(':')) return std::nullopt;
        number(1, 2, mi);
        if (!mi) return std::nullopt;
        if (sep(':')) {
            number(1, 2, se);
            if (!se) return std::nullopt;
        }
        if (at != text.size()) return std::nullopt;
        t.hour = *h;
        t.minute = *mi;
        t.second = se.value_or(0);
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    // A day past its month's end comes back as another date.
    if (from_local_seconds(to_local_seconds(t)) != t) return std::nullopt;
    return t;
}

LocalDateTime SystemClock::now() const {
    auto tp = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
    t.millisecond = static_cast<int>(ms - static_cast<long long>(secs) * 1000);
    return t;
}

double SystemClock::monotonic() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LocalDateTime FakeClock::now() const {
    double whole = std::floor(local_);
    int ms = static_cast<int>(std::floor((local_ - whole) * 1000.0 + 1e-6));
    return from_local_seconds(static_cast<std::int64_t>(whole), std::min(ms, 999));
}

void FakeClock::set(const LocalDateTime& t) {
    local_ = static_cast<double>(to_local_seconds(t)) + t.millisecond / 1000.0;
}

void FakeClock::advance(double seconds) {
    if (seconds <= 0) return;
    local_ += seconds;
    mono_ += seconds;
}

void Stopwatch::start() {
    if (running_) return;
    started_ = clock_->monotonic();
    running_ = true;
}

void Stopwatch::stop() {
    if (!running_) return;
    banked_ += clock_->monotonic() - started_;
    running_ = false;
}

void Stopwatch::reset() {
    banked_ = 0.0;
    started_ = clock_->monotonic();
}

double Stopwatch::elapsed_seconds() const {
    double e = banked_ + (running_ ? clock_->monotonic() - started_ : 0.0);
    return e > 0 ? e : 0.0;
}

std::int64_t Stopwatch::elapsed_ms() const {
    return static_cast<std::int64_t>(std::floor(elapsed_seconds() * 1000.0 + 1e-6));
}

// ---- ids ------------------------------------------------------------------------------------

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(bytes)) != 1) {
        std::random_device rd;
        for (auto& b : buf) b = static_cast<unsigned char>(rd());
    }
    return hex_lower(std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size()));
}

namespace {

bool plain_id(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_';
    });
}

std::string make_device_id() { return random_hex(16); }

}  // namespace

std::string read_or_create_id(const std::string& path, std::string (*make)(), std::string& error) {
    error.clear();
    FileLayer& files = posix_file_layer();
    std::string text, read_error;
    auto got = path.empty() ? FileLayer::Read::missing : files.read_all(path, text, read_error);
    if (got == FileLayer::Read::ok) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (plain_id(text)) return text;
        error = path + " does not hold a plain id; a new one was made";
    } else if (got == FileLayer::Read::error) {
        // Do not replace an id that may be fine but unreadable just now.
        error = path + " cannot be read (" + read_error + "); this run uses a new id";
        return make();
    }
    std::string id = make();
    if (path.empty()) {
        error = "no data folder; this run uses a new id";
        return id;
    }
    std::string write_error;
    if (!write_file_atomic(files, path, id + "\n", 0600, write_error)) {
        error = (error.empty() ? std::string() : error + "; ") + write_error;
    }
    return id;
}

// ---- device ---------------------------------------------------------------------------------

Device::Device(DeviceOptions options)
    : options_(std::move(options)),
      reachable_(options_.reachable),
      platform_(options_.platform),
      clock_(options_.clock ? options_.clock : &system_clock_) {}

Device::~Device() { reap_children(); }

const std::string& Device::unique_id() {
    if (id_.empty()) {
        std::string path = options_.data_dir.empty() ? std::string() : options_.data_dir + "/device_id";
        std::string error;
        id_ = read_or_create_id(path, make_device_id, error);
        if (!error.empty()) log("device id: " + error);
    }
    return id_;
}

namespace {

std::string read_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool read_number(const std::string& path, double& out) {
    std::string s = read_line(path);
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

BatteryStatus parse_status(const std::string& s) {
    if (s == "Charging") return BatteryStatus::charging;
    if (s == "Discharging") return BatteryStatus::discharging;
    if (s == "Not charging") return BatteryStatus::not_charging;
    if (s == "Full") return BatteryStatus::full;
    return BatteryStatus::unknown;
}

}  // namespace

Battery Device::battery() const {
    Battery result;
    DIR* dir = ::opendir(options_.power_supply_dir.c_str());
    if (!dir) return result;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    // The first battery (by name) that tells its charge.
    for (const auto& n : names) {
        std::string base = options_.power_supply_dir + "/" + n + "/";
        if (read_line(base + "type") != "Battery") continue;
        double present = 1;
        if (read_number(base + "present", present) && present == 0) continue;
        double level = -1, now = 0, full = 0;
        if (read_number(base + "capacity", level)) {
            level /= 100.0;
        } else if ((read_number(base + "energy_now", now) && read_number(base + "energy_full", full) &&
                    full > 0) ||
                   (read_number(base + "charge_now", now) && read_number(base + "charge_full", full) &&
                    full > 0)) {
            level = now / full;
        } else {
            continue;
        }
        result.level = static_cast<float>(std::clamp(level, 0.0, 1.0));
        result.status = parse_status(read_line(base + "status"));
        return result;
    }
    return result;
}

namespace {

// "scheme:rest" with a scheme of letters, digits, "+", "-", "." starting with a letter, and no
// blanks or control characters: the opener never sees an option or a file name.
bool plain_address(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 >= url.size()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

}  // namespace

bool Device::open_url(std::string_view url) {
    if (!plain_address(url)) {
        log("open_url: refused an address that is not a plain scheme:address");
        return false;
    }
    opened_.emplace_back(url);
    if (options_.headless) return true;
    reap_children();
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("open_url: the desktop opener could not be started");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void Device::reap_children() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

}  // namespace engine
