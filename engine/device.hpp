#pragma once
// Device and application services of the phone, as stand-ins on the desktop: network
// reachability, the device id, battery, platform kind, links, quit, clipboard, screen sleep, and
// the local clock. Nothing here knows about scenes.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---- local clock ----------------------------------------------------------------------------

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;   // calendar date, month and day from 1
    int hour = 0, minute = 0, second = 0;  // 24-hour time of day
    int millisecond = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Seconds from 1970-01-01 00:00:00 of the same wall calendar (time zone already applied), and back.
std::int64_t to_local_seconds(const LocalDateTime& t);
LocalDateTime from_local_seconds(std::int64_t seconds, int millisecond = 0);

// The date as "yyyy/MM/dd" (four-digit year, two-digit month and day).
std::string format_date(const LocalDateTime& t);
// A date-time text "yyyy-MM-dd HH:mm:ss" ("/" between the date's parts works too; the seconds, or
// the whole time, may be left out). Nothing for any other text or a date that does not exist.
std::optional<LocalDateTime> parse_date_time(std::string_view text);

// The local date and time and a monotonic count of seconds. Game code asks this, never the system.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime now() const = 0;
    // Seconds from an arbitrary origin; never goes back.
    virtual double monotonic() const = 0;
};

// Reads the system's clock and time zone.
class SystemClock final : public LocalClock {
public:
    LocalDateTime now() const override;
    double monotonic() const override;
};

// A clock that tests set by hand.
class FakeClock final : public LocalClock {
public:
    explicit FakeClock(LocalDateTime start = {2024, 1, 1, 12, 0, 0}) : local_(to_local_seconds(start)) {}
    LocalDateTime now() const override;
    double monotonic() const override { return mono_; }
    void set(const LocalDateTime& t);
    // Moves the date, the time and the monotonic count forward together.
    void advance(double seconds);

private:
    double local_;  // local seconds, fraction included
    double mono_ = 0.0;
};

// Elapsed time on a clock's monotonic count; starts stopped.
class Stopwatch {
public:
    explicit Stopwatch(const LocalClock& clock) : clock_(&clock) {}
    void start();
    void stop();
    void reset();
    void restart() {
        reset();
        start();
    }
    bool running() const { return running_; }
    double elapsed_seconds() const;
    std::int64_t elapsed_ms() const;

private:
    const LocalClock* clock_;
    bool running_ = false;
    double started_ = 0.0;
    double banked_ = 0.0;
};

// ---- device ---------------------------------------------------------------------------------

enum class BatteryStatus { unknown, charging, discharging, not_charging, full };

struct Battery {
    float level = -1.0f;  // 0 to 1; negative when the system cannot tell
    BatteryStatus status = BatteryStatus::unknown;
};

// phone: the game takes the phone's road (platform sign-in and the rest through these stand-ins);
// development: the development road of the title scene.
enum class PlatformKind { phone, development };

struct DeviceOptions {
    std::string data_dir = {};  // where the device id is kept
    std::string power_supply_dir = "/sys/class/power_supply";
    bool headless = true;  // links are only recorded
    bool reachable = true;
    PlatformKind platform = PlatformKind::phone;
    const LocalClock* clock = nullptr;  // the system clock when not given
};

class Device {
public:
    explicit Device(DeviceOptions options = {});
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Network reachability: a switch (tests, the offline setting).
    bool network_reachable() const { return reachable_; }
    void set_network_reachable(bool on) { reachable_ = on; }

    // The device's unique id: generated once, then read from the data folder.
    const std::string& unique_id();

    // Read from the power-supply folder each time; "unknown" with a negative level when no
    // battery tells.
    Battery battery() const;

    PlatformKind platform() const { return platform_; }
    void set_platform(PlatformKind kind) { platform_ = kind; }

    // Opens a web or store address with the desktop's opener, passed as one argument with no
    // shell; headless it is only recorded. False for a text that is not a plain "scheme:" address.
    bool open_url(std::string_view url);
    const std::vector<std::string>& opened_urls() const { return opened_; }

    void request_quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }

    // Kept in memory; the window backend may hand it to the desktop.
    void copy_to_clipboard(std::string_view text) {
        clipboard_ = text;
        if (on_copy) on_copy(text);
    }
    // Hands copies on to the desktop (the window backend sets it).
    std::function<void(std::string_view)> on_copy;
    const std::string& clipboard() const { return clipboard_; }

    // Screen sleep time-out "never".
    void set_screen_never_sleep(bool on) { never_sleep_ = on; }
    bool screen_never_sleep() const { return never_sleep_; }

    const LocalClock& clock() const { return *clock_; }
    void set_clock(const LocalClock& clock) { clock_ = &clock; }

private:
    void reap_children();

    DeviceOptions options_;
    bool reachable_;
    PlatformKind platform_;
    std::string id_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
    bool quit_ = false;
    std::string clipboard_;
    bool never_sleep_ = false;
    SystemClock system_clock_;
    const LocalClock* clock_;
};

// Reads a one-line id from `path`; when there is none (or it is not a plain id of letters, digits,
// "-" and "_"), makes one with `make` and writes it there atomically. A file that cannot be written
// leaves the id in memory for this run; `error` then says why.
std::string read_or_create_id(const std::string& path, std::string (*make)(), std::string& error);
// `bytes` random bytes as lower-case hex.
std::string random_hex(std::size_t bytes);

}  // namespace engine
