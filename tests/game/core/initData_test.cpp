/*
 * Checks which default prefs the title writes at its start, by creating the component over a store
 * in a chosen state and reading the store afterwards. The writing is done when create returns, so
 * no test advances the clock. Defaults come in groups with one guard key: a missing guard has the
 * group written, a present one leaves it alone, gaps included. Raising levels 8 and 9 and deriving
 * the stage pair from the step happen on later starts too. Tests that start more than once destroy
 * the earlier object first.
 */
#include "game/core/initData.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/engine.hpp"
#include "common/account/login_record.hpp"

using game::initData;

namespace {

// Parts of key names: a kind has cnt_ and has_ keys for grades 1 to 50, and one e_ key for the
// equipped grade, which counts from 0.
const char* const kKinds[] = {"helmet", "jjokki", "gun", "hand", "foot", "knife", "small_gun"};

// The stored value as the login record writes it.
std::string as_text(const engine::Prefs::Value& v) {
    // Tries the two integer kinds first, so that std::get is reached only by a value that has to
    // be text. The 64-bit branch is needed for chatting_idx.
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return std::to_string(*u);
    return std::get<std::string>(v);
}

class InitDataTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // Bound to a member of eng, so eng has to be declared before it.
    engine::Prefs& prefs = eng.prefs;

    void start_title() { initData::create(eng.scenes.root()); }
};

TEST_F(InitDataTest, AFreshInstallationGetsACompleteState) {
    start_title();
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("step"), 1);
    EXPECT_EQ(prefs.get_int("stage"), 1);
    EXPECT_EQ(prefs.get_int("substage"), 1);
    for (const char* kind : kKinds) {
        std::string k = kind;
        EXPECT_EQ(prefs.get_int("cnt_" + k + "1"), 1) << k;
        EXPECT_EQ(prefs.get_int("has_" + k + "1"), 1) << k;
        // Grades 2, 30 and 50 stand for the whole range, and the missing 51 below marks its end.
        // The has_key checks matter because a key that was never written also reads as 0.
        for (const char* g : {"2", "30", "50"}) {
            EXPECT_TRUE(prefs.has_key("cnt_" + k + g)) << k << g;
            EXPECT_EQ(prefs.get_int("cnt_" + k + g), 0) << k << g;
            EXPECT_EQ(prefs.get_int("has_" + k + g), 0) << k << g;
        }
        EXPECT_FALSE(prefs.has_key("cnt_" + k + "51"));
        EXPECT_TRUE(prefs.has_key("e_" + k));
        EXPECT_EQ(prefs.get_int("e_" + k), 0) << k;  // grade 1 equipped
    }
    for (const char* k : {"gold", "ruby", "mile"}) EXPECT_EQ(prefs.get_text(k), "0") << k;
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(prefs.get_int("enhence" + std::to_string(k) + "_lv"), 1) << k;
    EXPECT_EQ(prefs.get_int("bgm_on"), 1);
    EXPECT_EQ(prefs.get_int("efs_on"), 1);
    EXPECT_EQ(prefs.get_text("atd_rwd_date"), "0");
    EXPECT_EQ(prefs.get_text("atd_rwd_date2"), "0");
    EXPECT_TRUE(prefs.has_key("chatting_idx"));
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 0u);  // stored as the 64-bit kind
    EXPECT_TRUE(prefs.has_key("collect_90"));
    EXPECT_FALSE(prefs.has_key("collect_91"));
    EXPECT_TRUE(prefs.has_key("mission_10"));
    EXPECT_FALSE(prefs.has_key("mission_11"));
    EXPECT_TRUE(prefs.has_key("order_num10"));
    EXPECT_FALSE(prefs.has_key("order_num11"));
    EXPECT_TRUE(prefs.has_key("supply10_cnt"));
    EXPECT_FALSE(prefs.has_key("ability_super"));
    for (const char* k :
         {"game_term", "package_step", "dun_auto", "dun_auto_cnt", "week_dun_auto", "char_lv",
          "chatting_wear_cnt", "enhence_pieace", "jjam_tiger2", "blackCode", "guide_amount"}) {
        EXPECT_TRUE(prefs.has_key(k)) << k;
        EXPECT_EQ(prefs.get_int(k), 0) << k;
    }
}

TEST_F(InitDataTest, AgreesWithTheServersNewAccount) {
    start_title();
    // Goes through the server's keys only, so a default that exists just on the client is not
    // reported here. Values are compared as text because the server's side is text, while prefs
    // keep typed ones.
    for (const auto& [key, value] : rules::first_run_login_values()) {
        auto it = prefs.entries().find(key);
        if (it == prefs.entries().end()) {
            // A key the defaults leave out reads 0 (or empty) here, as the new account holds it.
            EXPECT_FALSE(rules::fresh_install_values().count(key)) << key;
            EXPECT_TRUE(value == "0" || value.empty()) << key;
            continue;
        }
        EXPECT_EQ(as_text(it->second), value) << key;
    }
}

TEST_F(InitDataTest, ASecondStartOnlyRaisesLevelsEightAndNineAndRewritesTheStagePair) {
    start_title();
    // The changed values all differ from their defaults, so a second start that reset any of them
    // would show up in the comparison at the end.
    prefs.set_int("step", 75);
    prefs.set_int("enhence8_lv", 0);
    prefs.set_int("enhence9_lv", 4);
    prefs.set_text("gold", "123");
    prefs.set_int("bgm_on", 0);
    prefs.set_int("dun_ticket", 9);
    prefs.delete_key("supply5_cnt");  // the group's guard is there: it stays missing
    prefs.delete_key("guide_amount");
    engine::Prefs::Map before = prefs.entries();

    eng.scenes.root().find_child("initData")->destroy();
    start_title();

    engine::Prefs::Map expected = before;
    // Written as 32-bit integers because the stored value is a variant and a different kind would
    // compare unequal. Level 9 stays at 4, and step 75 is one full stage of 50 plus 25, hence
    // stage 2 and substage 25. Comparing the whole map also shows that the two deleted keys stay
    // missing.
    expected["enhence8_lv"] = std::int32_t{1};
    expected["stage"] = std::int32_t{2};
    expected["substage"] = std::int32_t{25};
    EXPECT_EQ(prefs.entries(), expected);
}

TEST_F(InitDataTest, EachGroupTestsItsOwnGuardOnly) {
    // In the first case cnt_helmet1 holds back cnt_jjokki1 and e_helmet as well, and
    // cnt_small_gun1 holds back its own kind. With cnt_knife1 absent, the knife keys are still
    // written up to grade 50.
    struct Case {
        const char* name;
        std::vector<const char*> present;  // written as 7 before the start
        std::vector<const char*> written;  // must read their default afterwards
        std::vector<const char*> missing;  // must stay missing
    } cases[] = {
        {"knife group only",
         {"cnt_helmet1", "cnt_small_gun1"},
         {"cnt_knife1", "has_knife50", "e_knife"},
         {"cnt_jjokki1", "e_helmet", "cnt_small_gun2", "e_small_gun"}},
        {"each currency guards itself", {"ruby"}, {"gold", "mile"}, {}},
        {"each purchase state guards itself",
         {"item_starter"},
         {"game_term", "item_advertise", "package_step"},
         {}},
        {"levels 8 and 9 by level 8", {"enhence8_lv"}, {"enhence1_lv", "enhence7_lv"}, {}},
        {"guide pair by guide", {"guide"}, {"kills"}, {"guide_amount"}},
        {"ability trio by ability", {"ability"}, {"ability_atk"}, {"garchar_point", "garchar_count"}},
        {"stones by stone", {"enhence_stone"}, {"char_lv"}, {"enhence_pieace"}},
        {"attendance by its date", {"atd_rwd_date"}, {"atd_rwd_date2", "att_cnt2"}, {"att_cnt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by all cases, so it is emptied before the next guards are set.
        prefs.delete_all();
        for (const char* k : c.present) {
            // These two keys are kept as text; the other guards in the table are integers.
            if (std::string(k) == "ruby" || std::string(k) == "atd_rwd_date")
                prefs.set_text(k, "7");
            else
                prefs.set_int(k, 7);
        }
        initData& d = initData::create(eng.scenes.root());
        for (const char* k : c.present) EXPECT_TRUE(prefs.has_key(k)) << k;
        for (const char* k : c.written) EXPECT_TRUE(prefs.has_key(k)) << k;
        for (const char* k : c.missing) EXPECT_FALSE(prefs.has_key(k)) << k;
        d.object().destroy();
    }
    // The present values are kept, not reset.
    EXPECT_EQ(prefs.get_text("atd_rwd_date"), "7");
}

TEST_F(InitDataTest, AutoRunsStartAtTheStoredTickets) {
    // Presets the tickets alone. The missing dun_auto_cnt has to take over the stored 12, whereas
    // on a fresh installation it starts at 0.
    prefs.set_int("dun_ticket", 12);
    start_title();
    EXPECT_EQ(prefs.get_int("dun_ticket"), 12);
    EXPECT_EQ(prefs.get_int("dun_auto_cnt"), 12);
}

TEST_F(InitDataTest, LevelsEightAndNineNeverStayZero) {
    start_title();
    // The keys exist with a value of 0, so their group's guard would skip them, and raising them
    // has to be a step of its own. The second round shows that it runs again on a later start.
    for (int round = 0; round < 2; ++round) {
        prefs.set_int("enhence8_lv", 0);
        prefs.set_int("enhence9_lv", 0);
        prefs.set_int("enhence1_lv", 0);  // only 8 and 9 are raised
        eng.scenes.root().find_child("initData")->destroy();
        start_title();
        EXPECT_EQ(prefs.get_int("enhence8_lv"), 1);
        EXPECT_EQ(prefs.get_int("enhence9_lv"), 1);
        EXPECT_EQ(prefs.get_int("enhence1_lv"), 0);
    }
}

}  // namespace
