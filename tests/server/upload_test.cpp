// The upload of the user state over loopback HTTP against the real server.
#include "server/scripts/upload.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/server.hpp"
#include "common/account/login_record.hpp"
#include "support.hpp"

namespace {

using namespace server_test;
using server::Tx;

const char* const kKinds[] = {"helmet", "jjokki", "gun", "hand", "foot", "knife", "small_gun"};
int grades(int kind) { return kind == 2 ? 40 : 30; }

std::string list(int n, const std::function<std::string(int)>& entry, const std::string& sep) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? sep : "") + entry(i);
    return out;
}

// One upload as the game builds it: the 40 keys in order, the lists as built (their blanks on the
// wire as %20), every other value escaped, and the signed Key.
struct Upload {
    std::vector<std::pair<std::string, std::string>> pairs;

    Upload(const std::string& gid, const std::string& code, int scale = 1) {
        auto counts = [scale](int kind) {
            return list(
                grades(kind), [=](int g) { return std::to_string(((g * 7 + kind) % 50) * scale); }, ", ");
        };
        std::string has;
        for (int k = 0; k < 7; ++k)
            has += (k ? "." : "") + list(
                                        grades(k), [k](int g) { return std::to_string((g + k) % 2); }, ", ");
        const std::string r1 = "123", r2 = "456", ruby = "4321";
        pairs = {
            {"gid", gid},
            {"ruby", ruby},
            {"Key", engine::md5_hex(ruby + gid + r1 + r2)},
            {"item_helmet", counts(0)},
            {"item_jjokki", counts(1)},
            {"item_gun", counts(2)},
            {"item_hand", counts(3)},
            {"item_foot", counts(4)},
            {"item_knife", counts(5)},
            {"item_small_gun", counts(6)},
            {"item_equip", "1, 2, 3, 4, 5, 6, 7"},
            {"item_has", has},
            {"item_enhence", list(
                                 7, [](int i) { return std::to_string(10 + i); }, ",")},
            {"gold", "98765432109876543210"},
            {"step", "137"},
            {"item_collection", list(
                                    90, [](int i) { return i % 3 == 0 ? "1" : "0"; }, ",")},
            {"ruby_achievement", "0"},
            {"achievement", list(
                                8, [](int i) { return std::to_string(i); }, ",")},
            {"version", "315"},
            {"guide", "5"},
            {"guide_amount", "2"},
            {"guide_ruby", "300"},
            {"kills", "17"},
            {"black", "1"},  // the client's word on its ban counts for nothing
            {"black_code", "9"},
            {"login_code", code},
            {"item_order", list(
                               10, [](int i) { return std::to_string(i); }, ",")},
            {"total_kills", "9000000000000000000001"},
            {"total_boss_kills", "9000000000000000000002"},
            {"total_dunclear", "3"},
            {"total_worldclear", "4"},
            {"total_kills_mis_now", "5"},
            {"total_boss_kills_mis_now", "6"},
            {"total_dunclear_mis_now", "7"},
            {"total_worldclear_mis_now", ""},  // never written on the device
            {"item_enhence2", "21,22"},
            {"strR1", "10000001"},
            {"strR2", "10000002"},
            {"item_order4", list(
                                5, [](int i) { return std::to_string(100 + i); }, ",")},
            {"strSubKey", gid + r1 + r2},
        };
    }

    std::string& operator[](const std::string& key) {
        for (auto& [k, v] : pairs)
            if (k == key) return v;
        pairs.emplace_back(key, "");
        return pairs.back().second;
    }
    void erase(const std::string& key) {
        std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
    }
    std::string target() const {
        std::string out = "/zelk/zelk_item_update_ver_s5.php";
        char sep = '?';
        for (const auto& [k, v] : pairs) {
            out += sep;
            out += k + "=";
            if (k.rfind("item_", 0) == 0 || k == "achievement") {
                for (char c : v) out += c == ' ' ? std::string("%20") : std::string(1, c);
            } else if (k == "Key") {
                out += v;
            } else {
                out += escape(v);
            }
            sep = '&';
        }
        return out;
    }
};

class UploadScript : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(server::Settings settings = {}) {
        std::string error;
        embedded_ = server::EmbeddedServer::start(dir_.file("server.db"), settings, error);
        ASSERT_TRUE(embedded_) << error;
    }
    server::Server& srv() { return embedded_->server(); }
    Got call(const std::string& path) { return get(srv().port(), path); }

    // Logs in and returns the login code.
    std::string login(const std::string& gid) {
        Got got = call(login_target(gid));
        auto fields = rules::split(got.body, ".");
        EXPECT_EQ(fields.size(), 79u) << got.body.substr(0, 80);
        return fields.size() == 79 ? std::string(fields[24]) : std::string();
    }
    server::Values stored(const std::string& gid) {
        server::Values v;
        EXPECT_TRUE(srv().store().read([&](Tx& tx) { v = tx.load_values(*tx.find_account(gid)); }));
        return v;
    }
    // What a refused upload must have left: the first-run record.
    void expect_nothing_stored(const std::string& gid) {
        auto v = stored(gid);
        EXPECT_EQ(v["gold"], "0");
        EXPECT_EQ(v["step"], "1");
        EXPECT_EQ(v["cnt_helmet2"], "0");
    }

    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> embedded_;
};

TEST_F(UploadScript, EveryValueIsStoredAndTheNextLoginHandsItBack) {
    const std::string code = login("g1");
    Upload up("g1", code);
    const std::string t = up.target();
    EXPECT_GT(t.size(), 2500u);  // the upload's address is some 3 KB
    Got got = call(t);
    EXPECT_EQ(got.status, 200);
    ASSERT_EQ(got.body, "ok");

    auto v = stored("g1");
    for (int k = 0; k < 7; ++k) {
        for (int g = 1; g <= grades(k); ++g) {
            const std::string grade = kKinds[k] + std::to_string(g);
            EXPECT_EQ(v["cnt_" + grade], std::to_string((g * 7 + k) % 50)) << grade;
            EXPECT_EQ(v["has_" + grade], std::to_string((g + k) % 2)) << grade;
        }
        EXPECT_EQ(v[std::string("e_") + kKinds[k]], std::to_string(k + 1));
    }
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(v["enhence" + std::to_string(i) + "_lv"], std::to_string(10 + i));
    EXPECT_EQ(v["enhence8_lv"], "21");
    EXPECT_EQ(v["enhence9_lv"], "22");
    EXPECT_EQ(v["collect_90"], "1");
    EXPECT_EQ(v["collect_89"], "0");
    EXPECT_EQ(v["mission_8"], "8");
    EXPECT_EQ(v["order_num10"], "10");
    EXPECT_EQ(v["order_num16"], "101");
    EXPECT_EQ(v["order_num20"], "105");
    EXPECT_EQ(v["order_num11"], "0") << "medals 11 to 15 are not uploaded";
    EXPECT_EQ(v["gold"], "98765432109876543210");
    EXPECT_EQ(v["ruby"], "4321");
    EXPECT_EQ(v["step"], "137");
    EXPECT_EQ(v["guide"], "5");
    EXPECT_EQ(v["guide_amount"], "2");
    EXPECT_EQ(v["kills"], "17");
    EXPECT_EQ(v["total_kills"], "9000000000000000000001");
    EXPECT_EQ(v["total_worldclear_mis_now"], "0");
    EXPECT_EQ(v["guide_ruby"], "300");
    EXPECT_EQ(v["versionCode"], "315");
    EXPECT_EQ(v["black"], "0");
    EXPECT_EQ(v["blackCode"], "0");

    Got again = call(login_target("g1"));
    std::string error;
    ASSERT_TRUE(rules::check_login_record(again.body, &error)) << error;
    auto fields = rules::split(again.body, ".");
    EXPECT_EQ(fields[0], "98765432109876543210");
    EXPECT_EQ(fields[1], "4321");
    EXPECT_EQ(fields[15], "137");
    EXPECT_EQ(fields[21], "0");  // not banned by its own upload
}

TEST_F(UploadScript, ABadSignatureIsRefusedAndStoresNothing) {
    const std::string code = login("g1");
    login("g2");
    std::vector<std::pair<const char*, Upload>> cases;
    {
        Upload up("g1", code);
        up["Key"] = engine::md5_hex(
            "9999"
            "g1"
            "123"
            "456");  // the Key of another ruby balance
        cases.emplace_back("tampered Key", up);
    }
    {
        Upload up("g1", code);
        up["strSubKey"] = "g2123456";  // signed for another account
        up["Key"] = engine::md5_hex(
            "4321"
            "g2123456");
        cases.emplace_back("sub key of another gid", up);
    }
    {
        Upload up("g1", code);
        up.erase("Key");
        cases.emplace_back("no Key", up);
    }
    for (auto& [what, up] : cases) EXPECT_EQ(call(up.target()).body, "refused") << what;
    expect_nothing_stored("g1");
    expect_nothing_stored("g2");
}

TEST_F(UploadScript, AStaleLoginCodeIsDupAndAnUploadWithoutOneIsRefused) {
    const std::string old_code = login("g1");
    login("g1");  // logged in elsewhere since
    EXPECT_EQ(call(Upload("g1", old_code).target()).body, "dup");
    EXPECT_EQ(call(Upload("g1", "").target()).body, "dup");
    Upload none("g1", "");
    none.erase("login_code");
    EXPECT_EQ(call(none.target()).body, "refused");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, ABannedAccountGetsIsblackAndNothingIsStored) {
    const std::string code = login("g1");
    ASSERT_TRUE(srv().store().write([](Tx& tx) { tx.set_ban(tx.find_account("g1")->id, 1, 3); }));
    EXPECT_EQ(call(Upload("g1", code).target()).body, "isblack");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, DuringMaintenanceTheNoticeIsTheReplyAndNothingIsStored) {
    embedded_.reset();
    server::Settings s;
    s.maintenance = 1;
    s.maintenance_message = "서버 점검 중입니다.<br>잠시만 기다려 주세요.";
    s.maintenance_time = "14:00 ~ 16:00";
    start(s);
    const std::string code = login("g1");
    EXPECT_EQ(call(Upload("g1", code).target()).body,
              "1,서버 점검 중입니다.<br>잠시만 기다려 주세요.,14:00 ~ 16:00");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, AValueThatDoesNotFitRefusesTheWholeUpload) {
    const std::string code = login("g1");
    struct Case {
        const char* key;
        std::string value;  // "<none>": the key left out
    } cases[] = {
        {"item_helmet", list(
                            29, [](int) { return "0"; }, ", ")},
        {"item_gun", list(
                         41, [](int) { return "0"; }, ", ")},
        {"item_has", list(
                         6,
                         [](int) {
                             return list(
                                 30, [](int) { return "0"; }, ", ");
                         },
                         ".")},
        {"item_equip", "1, 2, 3, 4, 5, 6"},
        {"item_enhence", "1,2,3,4,5,6,x"},
        {"item_collection", list(
                                90, [](int) { return "99999999999"; }, ",")},
        {"gold", "12a"},
        {"ruby", "1.5"},
        {"step", "1.5"},
        {"total_kills", "-"},
        {"achievement", list(
                            9, [](int) { return "0"; }, ",")},
        {"item_order4", "<none>"},
        {"kills", ""},
    };
    for (const Case& c : cases) {
        Upload up("g1", code);
        if (c.value == "<none>")
            up.erase(c.key);
        else
            up[c.key] = c.value;
        if (std::string(c.key) == "ruby") up["Key"] = engine::md5_hex(c.value + "g1123456");
        EXPECT_EQ(call(up.target()).body, "refused") << c.key;
    }
    expect_nothing_stored("g1");
}

// Seen from the game: whatever an upload is refused for, the next login hands back the account as
// the last accepted upload left it, nothing of the refused one in it.
TEST_F(UploadScript, ARefusedUploadLeavesWhatTheNextLoginReturns) {
    std::string code = login("g1");
    ASSERT_EQ(call(Upload("g1", code).target()).body, "ok");
    // The record without the login code and the offline time, which every login hands out anew.
    auto record = [&](std::string* login_code) {
        Got got = call(login_target("g1", "4321"));
        auto fields = rules::split(got.body, ".");
        EXPECT_EQ(fields.size(), 79u) << got.body.substr(0, 80);
        std::vector<std::string> out(fields.begin(), fields.end());
        if (out.size() == 79) {
            *login_code = out[24];
            out[24].clear();
            out[61].clear();
        }
        return out;
    };
    const auto accepted = record(&code);
    ASSERT_EQ(accepted.size(), 79u);
    const std::string stale = code;
    record(&code);  // logged in again: the last code is stale now

    // Every value changed, and one that does not fit, read last.
    Upload bad_value("g1", code, 3);
    bad_value["gold"] = "5";
    bad_value["item_enhence2"] = "21,x";
    Upload bad_key("g1", code, 3);
    bad_key["Key"] = engine::md5_hex("1g1123456");
    Upload bad_session("g1", stale, 3);
    struct Case {
        const char* what;
        Upload* up;
        const char* reply;
    } cases[] = {
        {"a value that does not fit", &bad_value, "refused"},
        {"a Key of another ruby balance", &bad_key, "refused"},
        {"a stale login code", &bad_session, "dup"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.up->target()).body, c.reply) << c.what;
    EXPECT_EQ(record(&code), accepted);
    // The same changes, accepted, do show.
    ASSERT_EQ(call(Upload("g1", code, 3).target()).body, "ok");
    EXPECT_NE(record(&code), accepted);
}

TEST_F(UploadScript, TheQueryLimitAdmitsALargeUploadAndStillHoldsALimit) {
    const std::string code = login("g1");
    Upload big("g1", code, 100000);  // counts in the millions
    const std::string t = big.target();
    EXPECT_GT(t.size(), 4000u);
    EXPECT_EQ(call(t).body, "ok");

    Upload huge("g1", code);
    huge["gold"] = std::string(10000, '9');
    EXPECT_EQ(call(huge.target()).body, "refused");
    EXPECT_EQ(stored("g1")["gold"], "98765432109876543210");
}

}  // namespace
