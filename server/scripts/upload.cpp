#include "server/scripts/upload.hpp"

#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/base/log.hpp"
#include "common/account/login_record.hpp"

namespace server {

namespace {

constexpr std::string_view kScript = "zelk_item_update_ver_s5.php";

struct Kind {
    const char* word;
    const char* list_key;  // the query key of its copy counts
    int grades;
};
constexpr Kind kKinds[] = {
    {"helmet", "item_helmet", 30},       {"jjokki", "item_jjokki", 30}, {"gun", "item_gun", 40},
    {"hand", "item_hand", 30},           {"foot", "item_foot", 30},     {"knife", "item_knife", 30},
    {"small_gun", "item_small_gun", 30},
};

std::vector<std::string> numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix = "") {
    std::vector<std::string> keys;
    for (int k = from; k <= to; ++k) keys.push_back(prefix + std::to_string(k) + suffix);
    return keys;
}

// Reads the query into game keys, stopping at the first value that does not fit.
class Reader {
public:
    explicit Reader(const Query& q) : q_(q) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Values take() { return std::move(out_); }

    // A 32-bit integer under `key`.
    void integer(std::string_view query_key, const std::string& key) {
        if (!ok()) return;
        auto v = rules::parse_int32(value(query_key));
        if (!v) return fail(query_key, "not a 32-bit integer");
        out_[key] = std::to_string(*v);
    }

    // A decimal big integer (gold, rubies, lifetime totals); a never-written one arrives empty.
    void big(std::string_view query_key, const std::string& key) {
        if (!ok()) return;
        const std::string& text = value(query_key);
        if (text.empty()) {
            out_[key] = "0";
            return;
        }
        auto v = engine::BigInt::parse(text);
        if (!v) return fail(query_key, "not a decimal integer");
        out_[key] = v->str();
    }

    // Exactly keys.size() integers split on `sep` (blanks around each tolerated).
    void list(std::string_view query_key, std::string_view sep, const std::vector<std::string>& keys) {
        if (!ok()) return;
        list_text(query_key, value(query_key), sep, keys);
    }

    // Seven lists split on ".", each of its kind's grade count, split on ",".
    void owned(std::string_view query_key) {
        if (!ok()) return;
        auto lists = rules::split(value(query_key), ".");
        if (lists.size() != std::size(kKinds))
            return fail(query_key, "has " + std::to_string(lists.size()) + " lists, not 7");
        for (std::size_t k = 0; k < lists.size() && ok(); ++k) {
            const Kind& kind = kKinds[k];
            list_text(query_key, lists[k], ",", numbered(std::string("has_") + kind.word, 1, kind.grades));
        }
    }

private:
    const std::string& value(std::string_view query_key) {
        if (!q_.has(query_key)) fail(query_key, "missing");
        return q_.value(query_key);
    }
    void list_text(std::string_view query_key, std::string_view text, std::string_view sep,
                   const std::vector<std::string>& keys) {
        if (!ok()) return;
        auto entries = rules::split(text, sep);
        if (entries.size() != keys.size())
            return fail(query_key, "has " + std::to_string(entries.size()) + " entries, not " +
                                       std::to_string(keys.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto v = rules::parse_int32(entries[i]);
            if (!v) return fail(query_key, "entry " + std::to_string(i + 1) + " is not a 32-bit integer");
            out_[keys[i]] = std::to_string(*v);
        }
    }
    void fail(std::string_view query_key, const std::string& why) {
        if (ok()) error_ = "\"" + std::string(query_key) + "\" " + why;
    }

    const Query& q_;
    Values out_;
    std::string error_;
};

std::string refused() { return std::string(kReplyRefused); }

// The ban and the maintenance come before anything is stored; then every value in one transaction.
ScriptHandler upload(const Settings& settings) {
    const bool maintenance = settings.maintenance != 0;
    const std::string notice = "1," + settings.maintenance_message + "," + settings.maintenance_time;
    return [maintenance, notice](const Query& q, Store& store) -> std::string {
        const std::string& gid = q.value("gid");
        // The session check runs on the login code, so an upload must carry one.
        if (!valid_gid(gid) || !q.has("login_code")) return refused();
        std::string error;
        auto values = upload_values(q, &error);

        std::string reply;
        std::string why;
        bool ok = store.write(
            [&](Tx& tx) {
                auto account = tx.find_account(gid);
                if (!account) {
                    reply = refused();
                } else if (account->black != 0) {
                    reply = std::string(kReplyBlack);
                } else if (maintenance) {
                    reply = notice;
                } else if (!values) {
                    engine::log("server: upload refused: " + error);
                    reply = refused();
                } else {
                    tx.put_values(account->id, *values);
                    reply = "ok";
                }
            },
            &why);
        if (!ok) {
            engine::log("server: database failure: " + why);
            return std::string(kReplyDbFailure);
        }
        return reply;
    };
}

}  // namespace

std::optional<Values> upload_values(const Query& q, std::string* error) {
    Reader r(q);
    for (const Kind& k : kKinds) r.list(k.list_key, ",", numbered(std::string("cnt_") + k.word, 1, k.grades));
    std::vector<std::string> equipped;
    for (const Kind& k : kKinds) equipped.push_back(std::string("e_") + k.word);
    r.list("item_equip", ",", equipped);
    r.owned("item_has");
    r.list("item_enhence", ",", numbered("enhence", 1, 7, "_lv"));
    r.big("gold", "gold");
    r.big("ruby", "ruby");
    r.integer("step", "step");
    r.list("item_collection", ",", numbered("collect_", 1, 90));
    r.list("achievement", ",", numbered("mission_", 1, 8));
    r.integer("version", "versionCode");
    r.integer("guide", "guide");
    r.integer("guide_amount", "guide_amount");
    r.integer("kills", "kills");
    // The rubies that the last guide step and the missions paid, as the game reports them.
    r.integer("guide_ruby", "guide_ruby");
    r.integer("ruby_achievement", "ruby_achievement");
    r.list("item_order", ",", numbered("order_num", 1, 10));
    r.list("item_order4", ",", numbered("order_num", 16, 20));
    for (const char* key :
         {"total_kills", "total_boss_kills", "total_dunclear", "total_worldclear", "total_kills_mis_now",
          "total_boss_kills_mis_now", "total_dunclear_mis_now", "total_worldclear_mis_now"})
        r.big(key, key);
    r.list("item_enhence2", ",", numbered("enhence", 8, 9, "_lv"));
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return r.take();
}

void register_upload_scripts(Routes& routes, const Settings& settings) {
    routes.add(std::string(kScript), upload(settings));
}

}  // namespace server
