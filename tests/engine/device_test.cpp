/*
 * Checks Device over temporary folders and the local clock types over a clock moved by hand.
 * Options are given by name, so each test sets only the ones it needs and the others keep their
 * defaults. The files a Device reads are planted first, and a new Device is then built to see
 * them; the id test also reads back what was written. The date tests rest on turning a local time
 * into seconds and back.
 */
#include "engine/device.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include "support/temp_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::TempDir;

// Replaces the whole file. The folders are made first because a stream does not create them, and
// the temporary stream closes at the end of its statement, so the text is on file when the caller
// goes on.
void spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
// Returns the bytes as they are, final newline included. A file that cannot be opened gives an
// empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Device, IdIsMadeOnceAndKeptInTheDataFolder) {
    TempDir tmp;
    std::string first;
    {
        Device d({.data_dir = tmp.dir.string()});
        first = d.unique_id();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(d.unique_id(), first);
    }
    // The newline belongs to the file and not to the id, so the next Device must drop it when
    // reading to get the same id.
    EXPECT_EQ(slurp(tmp.dir / "device_id"), first + "\n");
    Device again({.data_dir = tmp.dir.string()});
    EXPECT_EQ(again.unique_id(), first);

    // A file that holds no plain id gets a fresh one.
    spit(tmp.dir / "device_id", "bad id; rm -rf /\n");
    Device fresh({.data_dir = tmp.dir.string()});
    EXPECT_NE(fresh.unique_id(), first);
    EXPECT_EQ(fresh.unique_id().size(), 32u);

    // Without a data folder the id is at least stable for the run.
    Device nowhere;
    EXPECT_EQ(nowhere.unique_id(), nowhere.unique_id());
    EXPECT_FALSE(nowhere.unique_id().empty());
}

TEST(Device, BatteryFromThePowerSupplyFolder) {
    TempDir tmp;
    // Builds a new Device for each reading, so a check sees the folder as it is at that moment and
    // does not depend on whether a Device remembers earlier values.
    auto dev = [&] { return Device({.power_supply_dir = tmp.dir.string()}); };

    // Nothing there: unknown, with a negative level.
    Battery none = dev().battery();
    // Unknown must be negative, because 0 would mean an empty battery.
    EXPECT_LT(none.level, 0.0f);
    EXPECT_EQ(none.status, BatteryStatus::unknown);
    EXPECT_LT(Device({.power_supply_dir = (tmp.dir / "missing").string()}).battery().level, 0.0f);

    spit(tmp.dir / "AC" / "type", "Mains\n");
    spit(tmp.dir / "AC" / "online", "1\n");
    EXPECT_LT(dev().battery().level, 0.0f);  // a charger is not a battery

    spit(tmp.dir / "BAT0" / "type", "Battery\n");
    spit(tmp.dir / "BAT0" / "capacity", "57\n");
    const struct {
        const char* text;
        BatteryStatus status;
    } statuses[] = {
        {"Charging", BatteryStatus::charging},         {"Discharging", BatteryStatus::discharging},
        {"Not charging", BatteryStatus::not_charging}, {"Full", BatteryStatus::full},
        {"Unknown", BatteryStatus::unknown},           {"something new", BatteryStatus::unknown},
    };
    // A status text that is not recognised changes only the status; the level still comes from
    // capacity, 57 giving 0.57.
    for (const auto& s : statuses) {
        spit(tmp.dir / "BAT0" / "status", std::string(s.text) + "\n");
        Battery b = dev().battery();
        EXPECT_FLOAT_EQ(b.level, 0.57f);
        EXPECT_EQ(b.status, s.status) << s.text;
    }

    // Without "capacity" the level comes from the energy counters.
    fs::remove(tmp.dir / "BAT0" / "capacity");
    spit(tmp.dir / "BAT0" / "energy_now", "25000000\n");
    spit(tmp.dir / "BAT0" / "energy_full", "50000000\n");
    EXPECT_FLOAT_EQ(dev().battery().level, 0.5f);

    // A battery that is not present does not count; garbage neither.
    spit(tmp.dir / "BAT0" / "present", "0\n");
    EXPECT_LT(dev().battery().level, 0.0f);
    spit(tmp.dir / "BAT0" / "present", "1\n");
    spit(tmp.dir / "BAT0" / "energy_full", "zero\n");
    // energy_now is still readable here, but without a usable full value there is no ratio to
    // give.
    EXPECT_LT(dev().battery().level, 0.0f);
}

TEST(Device, HeadlessLinksAreRecordedAndOnlyPlainAddressesPass) {
    // A default Device is headless: it keeps the addresses in opened_urls() and starts no program.
    Device d;
    EXPECT_TRUE(d.open_url("https://community.idlefire.example/"));
    EXPECT_TRUE(d.open_url("market://details?id=idlefire"));
    // The accepted form is a scheme that starts with a letter, a colon and something after it,
    // with no blanks or line breaks. Texts with a leading dash are refused too, since a program
    // handed one could take it for an option.
    for (const char* bad : {"-h", "--help", "/etc/passwd", "file name", "https://a b", "ftp", ":x", "1x:y",
                            "http:", "https://x\n"}) {
        EXPECT_FALSE(d.open_url(bad)) << bad;
    }
    // Refused addresses must leave no entry, so only the two accepted ones are listed, in call
    // order.
    EXPECT_EQ(d.opened_urls(), (std::vector<std::string>{"https://community.idlefire.example/",
                                                         "market://details?id=idlefire"}));
}

TEST(Device, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir tmp;
    const fs::path out = tmp.dir / "args";
    // The script writes its argument count and first argument to a .part file and then renames it.
    // The rename makes the final name appear with its full content, so the loop below, which only
    // asks whether it exists, cannot read half a file.
    spit(tmp.dir / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                           ".part'\nmv '" + out.string() + ".part' '" + out.string() + "'\n");
    fs::permissions(tmp.dir / "bin" / "xdg-open", fs::perms::owner_all);
    // getenv may return null, which must not reach std::string. The folder with the script then
    // goes in front of the old path, so this xdg-open is found before an installed one.
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((tmp.dir / "bin").string() + ":" + old_path).c_str(), 1);

    // Holds characters a shell would act on: a semicolon, an ampersand, quotes and two kinds of
    // expansion. If one interpreted the text, the argument would arrive changed or a file named
    // pwned would appear in the current folder.
    const std::string url = "https://x.example/a?b=1;touch${IFS}pwned&c='$(id)'";
    {
        Device d({.headless = false});
        EXPECT_TRUE(d.open_url(url));
        // Polls for up to 5 seconds, 500 times 10 ms, so the test does not need the opener to be
        // finished when open_url returns.
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::setenv("PATH", old_path.c_str(), 1);
    EXPECT_EQ(slurp(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(Device, SwitchesAndFlags) {
    // The option sets only the starting state; the setter below overrides it on the same Device.
    Device d({.reachable = false, .platform = PlatformKind::development});
    EXPECT_FALSE(d.network_reachable());
    d.set_network_reachable(true);
    EXPECT_TRUE(d.network_reachable());
    EXPECT_EQ(d.platform(), PlatformKind::development);
    EXPECT_FALSE(d.quit_requested());
    d.request_quit();
    EXPECT_TRUE(d.quit_requested());
    d.copy_to_clipboard("support@idlefire.example");
    EXPECT_EQ(d.clipboard(), "support@idlefire.example");
    EXPECT_FALSE(d.screen_never_sleep());
    d.set_screen_never_sleep(true);
    EXPECT_TRUE(d.screen_never_sleep());
}

TEST(LocalClock, FakeClockCrossesDaysMonthsAndYears) {
    FakeClock c({2024, 2, 28, 23, 59, 30});
    EXPECT_EQ(c.now(), (LocalDateTime{2024, 2, 28, 23, 59, 30}));
    // 23:59:30 plus 45.25 s passes midnight by 15.25 s; the quarter second shows up as 250 in the
    // last field.
    c.advance(45.25);
    EXPECT_EQ(c.now(), (LocalDateTime{2024, 2, 29, 0, 0, 15, 250}));  // a leap year
    c.advance(86400);
    EXPECT_EQ(c.now(), (LocalDateTime{2024, 3, 1, 0, 0, 15, 250}));
    // set() must also clear the 250 ms carried so far, because the time expected after the next
    // step has none.
    c.set({2023, 12, 31, 23, 0, 0});
    c.advance(3600);
    EXPECT_EQ(c.now(), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(c.monotonic(), 45.25 + 86400 + 3600);  // set() does not move it

    // Covers a time before 1970, the leap day of a century year divisible by 400, and 1 March
    // 2100, in a century year without a leap day.
    for (LocalDateTime t : {LocalDateTime{1969, 12, 31, 23, 59, 59}, LocalDateTime{2000, 2, 29, 12, 0, 0},
                            LocalDateTime{2100, 3, 1, 0, 0, 1}}) {
        EXPECT_EQ(from_local_seconds(to_local_seconds(t)), t);
    }
}

TEST(LocalClock, DateTextsAreParsedStrictlyAndTheDateIsWrittenWithSlashes) {
    EXPECT_EQ(engine::format_date({2024, 3, 7, 23, 59, 59}), "2024/03/07");
    struct Case {
        const char* text;
        bool ok;
        engine::LocalDateTime want;
    };
    // Either separator, unpadded months and days, and a missing time or missing seconds are
    // accepted. The year needs four digits, the day must exist in that month, and nothing may
    // follow the time.
    const Case cases[] = {
        {"2024-01-04 05:00:00", true, {2024, 1, 4, 5, 0, 0}},
        {"2024/1/4 5:07", true, {2024, 1, 4, 5, 7, 0}},
        {"2024-02-29", true, {2024, 2, 29, 0, 0, 0}},
        {"2023-02-29 00:00:00", false, {}},
        {"2024-13-01 00:00:00", false, {}},
        {"2024-01-01 24:00:00", false, {}},
        {"2024-01-01 12:00:00x", false, {}},
        {"24-01-01", false, {}},
        {"", false, {}},
        {"2024-01-01T12:30:00", true, {2024, 1, 1, 12, 30, 0}},
    };
    for (const Case& c : cases) {
        auto t = engine::parse_date_time(c.text);
        EXPECT_EQ(t.has_value(), c.ok) << c.text;
        // A wrong outcome is already reported above. This guard keeps an empty result from being
        // read and skips want where it holds only defaults.
        if (t && c.ok) {
            EXPECT_EQ(*t, c.want) << c.text;
        }
    }
    // The span of two texts is what the mailbox shows as remaining.
    auto a = engine::parse_date_time("2024-01-01 00:00:00"), b = engine::parse_date_time("2024-01-04 05:00:00");
    EXPECT_EQ(engine::to_local_seconds(*b) - engine::to_local_seconds(*a), 3 * 86400 + 5 * 3600);
}

TEST(LocalClock, StopwatchRunsOnTheClock) {
    FakeClock c;
    Stopwatch sw(c);
    c.advance(5);
    EXPECT_EQ(sw.elapsed_ms(), 0);  // not started
    sw.start();
    c.advance(1.5);
    EXPECT_EQ(sw.elapsed_ms(), 1500);
    sw.stop();
    c.advance(10);
    EXPECT_EQ(sw.elapsed_ms(), 1500);
    // Starting again after a stop adds to the earlier time: 1500 plus 250 gives 1750. Only
    // restart() goes back to zero, and it runs at once without a start().
    sw.start();
    c.advance(0.25);
    EXPECT_EQ(sw.elapsed_ms(), 1750);
    sw.restart();
    c.advance(0.001);
    EXPECT_EQ(sw.elapsed_ms(), 1);
}

TEST(LocalClock, SystemClockReadsTheSystem) {
    SystemClock c;
    LocalDateTime t = c.now();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour < 24 && t.minute < 60);
    double a = c.monotonic(), b = c.monotonic();
    // Two readings in a row may be equal, so the clock is only required not to go back.
    EXPECT_LE(a, b);
    // A device without a clock of its own reads the system clock.
    EXPECT_GE(Device().clock().now().year, 2024);
}
