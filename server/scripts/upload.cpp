#include "server/scripts/upload.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <ctime>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/base/log.hpp"
#include "common/account/login_record.hpp"
#include "server/scripts/shop_rewards.hpp"

namespace server {

namespace {

constexpr std::string_view kScript = "zelk_item_update_ver_s5.php";
constexpr int kInt32Max = 2147483647;

struct Kind {
    const char* word;
    const char* list_key;  // the query key of its copy counts
    int grades;            // grades that are drawn and combined, and uploaded
    int highest;           // the highest grade, crafted ones included: the equipped grade's limit
};
constexpr Kind kKinds[] = {
    {"helmet", "item_helmet", 30, 38},
    {"jjokki", "item_jjokki", 30, 30},
    {"gun", "item_gun", 40, 48},
    {"hand", "item_hand", 30, 30},
    {"foot", "item_foot", 30, 30},
    {"knife", "item_knife", 30, 38},
    {"small_gun", "item_small_gun", 30, 38},
};

// The caps of the gold stats 1 to 9; a level runs from 1 to its cap.
constexpr int kGoldStatCaps[9] = {35000, 18000, 10000, 8000, 1000, 1000, 1000, 6000, 1000};
constexpr int kLastStep = 1900;
constexpr int kGuideFinished = 13;  // the guide chain's steps run 0 to 12
// The signature's random numbers: strR1 and strR2 from 10,000,000 up to 1,500,000,000 (excluded);
// the two of strSubKey from 0 up to 2,000,000,000 (excluded).
constexpr std::int64_t kPairLow = 10000000, kPairEnd = 1500000000;
constexpr std::int64_t kSubKeyEnd = 2000000000;

// The keys a whole upload fills (some 590), with room to spare.
constexpr std::size_t kUploadKeys = 640;

struct Range {
    int lo, hi;
};
constexpr Range kCount{0, kInt32Max};
constexpr Range kFlag{0, 1};

std::vector<std::string> numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix = "") {
    std::vector<std::string> keys;
    for (int k = from; k <= to; ++k) keys.push_back(prefix + std::to_string(k) + suffix);
    return keys;
}

// The game keys an upload's lists fill, built once.
struct Keys {
    std::vector<std::string> counts[std::size(kKinds)];
    std::vector<std::string> owned[std::size(kKinds)];
    std::vector<std::string> equipped;
    std::vector<Range> equipped_ranges;
    std::vector<std::string> stats_1_7, stats_8_9;
    std::vector<Range> stat_ranges_1_7, stat_ranges_8_9;
    std::vector<std::string> collection = numbered("collect_", 1, 90);
    std::vector<std::string> missions = numbered("mission_", 1, 8);
    std::vector<std::string> medals_1_10 = numbered("order_num", 1, 10);
    std::vector<std::string> medals_16_20 = numbered("order_num", 16, 20);

    Keys() {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            counts[k] = numbered(std::string("cnt_") + kKinds[k].word, 1, kKinds[k].grades);
            owned[k] = numbered(std::string("has_") + kKinds[k].word, 1, kKinds[k].grades);
            equipped.push_back(std::string("e_") + kKinds[k].word);
            equipped_ranges.push_back({0, kKinds[k].highest - 1});
        }
        for (int s = 1; s <= 9; ++s) {
            // Stats 8 and 9 came at 0 to accounts older than them; the login raises them to 1.
            Range r{s >= 8 ? 0 : 1, kGoldStatCaps[s - 1]};
            (s <= 7 ? stats_1_7 : stats_8_9).push_back("enhence" + std::to_string(s) + "_lv");
            (s <= 7 ? stat_ranges_1_7 : stat_ranges_8_9).push_back(r);
        }
    }
};

const Keys& keys() {
    static const Keys k;
    return k;
}

// Strict decimal digits, no sign, no blanks, no leading zero: the text of a drawn number.
std::optional<std::int64_t> drawn_number(std::string_view text) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// strSubKey after the gid: the decimal texts of two numbers below 2,000,000,000, back to back.
bool valid_sub_key_tail(std::string_view digits) {
    for (std::size_t split = 1; split < digits.size(); ++split) {
        auto a = drawn_number(digits.substr(0, split));
        auto b = drawn_number(digits.substr(split));
        if (a && b && *a < kSubKeyEnd && *b < kSubKeyEnd) return true;
    }
    return false;
}

// A non-negative 32-bit integer in the text the server stores for it (digits, no leading zero):
// nearly every value of an upload, read without the general parse. Nothing otherwise.
std::optional<int> plain_int(std::string_view text) {
    auto v = drawn_number(text);
    if (!v || *v > kInt32Max) return std::nullopt;
    return static_cast<int>(*v);
}

// Reads the query into game keys, stopping at the first value that does not fit.
class Reader {
public:
    // Room for a whole upload's keys at once: grown entry by entry, the list was moved some ten times.
    explicit Reader(const Query& q) : q_(q) { out_.reserve(kUploadKeys); }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // In key order. Every upload that reads whole fills the same keys in the same order, so the
    // order is worked out once, from the first, and only applied after that.
    ValueList take() {
        static const std::vector<std::uint32_t> order = [this] {
            std::vector<std::uint32_t> o(out_.size());
            for (std::uint32_t i = 0; i < o.size(); ++i) o[i] = i;
            std::sort(o.begin(), o.end(), [this](auto a, auto b) { return out_[a].first < out_[b].first; });
            return o;
        }();
        ValueList sorted(out_.size());
        for (std::size_t i = 0; i < order.size() && i < out_.size(); ++i)
            sorted[i] = std::move(out_[order[i]]);
        return sorted;
    }

    // A 32-bit integer within `r`, under `key` (none: checked, not kept).
    void integer(std::string_view query_key, const std::string& key, Range r) {
        if (!ok()) return;
        const std::string& text = value(query_key);
        std::optional<int> v = plain_int(text);
        const bool plain = v.has_value();
        if (!plain) v = rules::parse_int32(text);
        if (!v) return fail(query_key, "not a 32-bit integer");
        if (*v < r.lo || *v > r.hi) return fail(query_key, "out of range");
        if (!key.empty()) out_.emplace_back(key, plain ? text : std::to_string(*v));
    }

    // A non-negative decimal big integer (gold, rubies, lifetime totals); a never-written one
    // arrives empty.
    void big(std::string_view query_key, const std::string& key) {
        if (!ok()) return;
        const std::string& text = value(query_key);
        if (text.empty()) {
            out_.emplace_back(key, "0");
            return;
        }
        auto v = engine::BigInt::parse(text);
        if (!v) return fail(query_key, "not a decimal integer");
        if (v->sign() < 0) return fail(query_key, "negative");
        out_.emplace_back(key, v->str());
    }

    // Exactly keys.size() integers split on `sep` (blanks around each tolerated), each in `r`.
    void list(std::string_view query_key, std::string_view sep, const std::vector<std::string>& keys,
              Range r) {
        if (!ok()) return;
        list_text(query_key, value(query_key), sep, keys, [r](std::size_t) { return r; });
    }
    // The same with a range per entry.
    void list(std::string_view query_key, std::string_view sep, const std::vector<std::string>& keys,
              const std::vector<Range>& ranges) {
        if (!ok()) return;
        list_text(query_key, value(query_key), sep, keys, [&ranges](std::size_t i) { return ranges[i]; });
    }

    // Seven lists of 0 or 1 split on ".", each of its kind's grade count, split on ",".
    void owned(std::string_view query_key) {
        if (!ok()) return;
        auto lists = rules::split(value(query_key), ".");
        if (lists.size() != std::size(kKinds))
            return fail(query_key, "has " + std::to_string(lists.size()) + " lists, not 7");
        for (std::size_t k = 0; k < lists.size() && ok(); ++k)
            list_text(query_key, lists[k], ",", keys().owned[k], [](std::size_t) { return kFlag; });
    }

    // One of the signature's random numbers (strR1, strR2).
    void pair_number(std::string_view query_key) {
        if (!ok()) return;
        auto v = drawn_number(value(query_key));
        if (!v || *v < kPairLow || *v >= kPairEnd) fail(query_key, "out of range");
    }

    void sub_key(const std::string& gid) {
        if (!ok()) return;
        std::string_view sub = value("strSubKey");
        if (sub.substr(0, gid.size()) != gid || !valid_sub_key_tail(sub.substr(gid.size())))
            fail("strSubKey", "is not the gid and two numbers");
    }

private:
    const std::string& value(std::string_view query_key) {
        if (!q_.has(query_key)) fail(query_key, "missing");
        return q_.value(query_key);
    }
    template <typename RangeOf>
    void list_text(std::string_view query_key, std::string_view text, std::string_view sep,
                   const std::vector<std::string>& keys, RangeOf range_of) {
        if (!ok()) return;
        std::size_t entries = 1;
        for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, at + sep.size()))
            ++entries;
        if (entries != keys.size())
            return fail(query_key, "has " + std::to_string(entries) + " entries, not " +
                                       std::to_string(keys.size()));
        std::size_t start = 0;
        for (std::size_t i = 0; i < entries; ++i) {
            std::size_t end = i + 1 < entries ? text.find(sep, start) : text.size();
            std::string_view entry = text.substr(start, end - start);
            start = end + sep.size();
            std::optional<int> v = plain_int(entry);
            const bool plain = v.has_value();
            if (!plain) v = rules::parse_int32(entry);
            if (!v) return fail(query_key, "entry " + std::to_string(i + 1) + " is not a 32-bit integer");
            Range r = range_of(i);
            if (*v < r.lo || *v > r.hi)
                return fail(query_key, "entry " + std::to_string(i + 1) + " is out of range");
            out_.emplace_back(keys[i], plain ? std::string(entry) : std::to_string(*v));
        }
    }
    void fail(std::string_view query_key, const std::string& why) {
        if (ok()) error_ = "\"" + std::string(query_key) + "\" " + why;
    }

    const Query& q_;
    ValueList out_;  // each key once: every reader call fills keys of its own
    std::string error_;
};

std::string refused() { return std::string(kReplyRefused); }

// The values are checked before any transaction. Then, with the session checked, the ban and the
// maintenance come before anything is stored; the values are merged with the stored ones in a
// read, and the write (the session checked again, the replay check, the merged rows) is short.
Preparer upload(const Settings& settings) {
    const bool maintenance = settings.maintenance != 0;
    const std::string notice = "1," + settings.maintenance_message + "," + settings.maintenance_time;
    return [maintenance, notice](const Query& q) -> Prepared {
        std::string error;
        auto values = upload_values(q, &error);
        if (!values) {
            engine::log("server: upload refused: " + error);
            return refused();
        }
        // The offline reward counts the time away from the last upload.
        const std::pair<std::string, std::string> seen{std::string(kSeenAtKey), std::to_string(std::time(nullptr))};
        values->insert(std::lower_bound(values->begin(), values->end(), seen), seen);
        // Checked above: two drawn numbers.
        std::pair<std::int64_t, std::int64_t> pair{*drawn_number(q.value("strR1")),
                                                   *drawn_number(q.value("strR2"))};
        // Shared by the read and the write, never copied: some 590 pairs of texts.
        auto shared = std::make_shared<const ValueList>(std::move(*values));
        return [maintenance, notice, values = std::move(shared), pair](Call& c) -> std::string {
            if (c.account->black != 0) return std::string(kReplyBlack);
            if (maintenance) return notice;
            c.then_write = [staged = c.tx.stage_values(c.account->id, *values), values,
                            pair](Call& w) -> std::string {
                const Account& account = *w.account;
                if (account.black != 0) return std::string(kReplyBlack);
                if (!w.tx.use_upload_pair(account.id, pair.first, pair.second)) {
                    engine::log("server: upload refused: its signature was used before");
                    return refused();
                }
                // The account changed since the read: merge again, here.
                if (!w.tx.put_staged_values(staged)) w.tx.put_sorted_values(account.id, *values);
                return "ok";
            };
            return {};
        };
    };
}

}  // namespace

std::optional<ValueList> upload_values(const Query& q, std::string* error) {
    const Keys& k = keys();
    Reader r(q);
    for (std::size_t i = 0; i < std::size(kKinds); ++i) r.list(kKinds[i].list_key, ",", k.counts[i], kCount);
    r.list("item_equip", ",", k.equipped, k.equipped_ranges);
    r.owned("item_has");
    r.list("item_enhence", ",", k.stats_1_7, k.stat_ranges_1_7);
    r.big("gold", "gold");
    r.big("ruby", "ruby");
    r.integer("step", "step", {1, kLastStep});
    r.list("item_collection", ",", k.collection, kCount);
    r.list("achievement", ",", k.missions, kCount);
    r.integer("version", "versionCode", kCount);
    r.integer("guide", "guide", {0, kGuideFinished});
    r.integer("guide_amount", "guide_amount", kCount);
    r.integer("kills", "kills", kCount);
    // The rubies that the last guide step and the missions paid, as the game reports them.
    r.integer("guide_ruby", "guide_ruby", kCount);
    r.integer("ruby_achievement", "ruby_achievement", kCount);
    r.list("item_order", ",", k.medals_1_10, kCount);
    r.list("item_order4", ",", k.medals_16_20, kCount);
    for (const char* key :
         {"total_kills", "total_boss_kills", "total_dunclear", "total_worldclear", "total_kills_mis_now",
          "total_boss_kills_mis_now", "total_dunclear_mis_now", "total_worldclear_mis_now"})
        r.big(key, key);
    r.list("item_enhence2", ",", k.stats_8_9, k.stat_ranges_8_9);
    r.pair_number("strR1");
    r.pair_number("strR2");
    r.sub_key(q.value("gid"));
    // The ban is the server's to keep: the game's copy is checked, not kept.
    r.integer("black", "", kFlag);
    r.integer("black_code", "", {-kInt32Max - 1, kInt32Max});
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return r.take();
}

void register_upload_scripts(Routes& routes, const Settings& settings) {
    routes.add_prepared(kScript, {Access::session, Mode::read}, upload(settings));
}

}  // namespace server
