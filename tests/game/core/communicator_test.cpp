/*
 * Covers the whole path of a server request: the query built from stored values and caller
 * arguments, its escaping and Key digest, the splitting of the reply, and the reaction to
 * failures. The Link fixture loads a small MainScene with the Communicator, alert window and
 * loading overlays, and a fake transport supplies replies with set delays. Small components run
 * the coroutines, so tests can start a call, move the clock and see what was applied. The endpoint
 * table drives several loops, so a new entry is checked without a new test. The last test feeds
 * the built URLs to the server's own parser and key check.
 */
#include "game/core/Communicator.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/base/md5.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/server_call.hpp"
#include "server/convention.hpp"
#include "server/query.hpp"

using namespace game;
using Fake = engine::FakeHttpTransport;

namespace {

// Server address, the added slash and the script folder joined, as the first test checks through
// urlName and urlFolder.
const std::string kBase = "http://127.0.0.1:9/zelk/";

// The raw (still escaped) value of `key` in the query of `url`; "<none>" when absent.
std::string query_value(const std::string& url, const std::string& key) {
    auto q = url.find('?');
    if (q == std::string::npos) return "<none>";
    for (const std::string& pair : split_reply(url.substr(q + 1), "&")) {
        auto eq = pair.find('=');
        if (pair.substr(0, eq) == key) return eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return "<none>";
}

// The query's keys in order.
std::vector<std::string> query_keys(const std::string& url) {
    // Keeps the order and any repeats, so comparing the list also catches a parameter sent twice.
    // A URL without a query gives an empty list.
    std::vector<std::string> keys;
    auto q = url.find('?');
    if (q == std::string::npos) return keys;
    for (const std::string& pair : split_reply(url.substr(q + 1), "&"))
        keys.push_back(pair.substr(0, pair.find('=')));
    return keys;
}

// Each test gets a new engine with MainScene loaded and started. The stored gid and ruby are short
// fixed texts, so expected digests can be worked out by hand.
struct Link : ::testing::Test {
    engine::Engine eng;
    Communicator* com = nullptr;

    void SetUp() override {
        eng.settings.set("server_address", std::string("http://127.0.0.1:9"));  // "/" is added
        // A "dup" reply loads this scene, so it has to be registered. Its only content is one
        // child, which means there is no Communicator in it.
        eng.scenes.register_scene("dupScene", [](engine::GameObject& root) { root.add_child("dup"); });
        eng.scenes.register_scene("MainScene", [](engine::GameObject& root) {
            alertMessage::create(root);
            Communicator::create(root);
            loading_server::create(root);
        });
        eng.scenes.load("MainScene");
        // Added here and not in the MainScene builder: it survives scene loads, so the many
        // reloads in these tests do not build another one each time.
        Sound::create(eng.scenes.root());  // kept across loads
        eng.prefs.set_int("efs_on", 1);
        eng.advance(0.1);  // the scene starts: setInit
        com = Communicator::Instance();
        ASSERT_NE(com, nullptr);
        // Set after the scene has started, which is enough because requests read the stored values
        // when they are built.
        eng.prefs.set_text("gid", "g123");
        eng.prefs.set_text("ruby", "0");
    }
};

}  // namespace

// ---- the head, the address and the endpoint table -------------------------------------------

TEST_F(Link, QueryHeadForRubyZeroAndGidG123) {
    EXPECT_EQ(com->urlName, "http://127.0.0.1:9/");
    EXPECT_EQ(com->urlFolder, "zelk/");
    // The digest is taken over ruby followed directly by gid, here "0g123".
    EXPECT_EQ(com->request_url(com->fn_rank),
              kBase + "zelk_rank2.php?gid=g123&ruby=0&Key=0e3dd4e71ba38ff8898012a1a0260f8a");

    // A missing ruby sends an empty value, and the Key is the digest of the gid alone.
    eng.prefs.set_text("ruby", "");
    EXPECT_EQ(com->request_url(com->fn_my_rank),
              kBase + "zelk_my_rank.php?gid=g123&ruby=&Key=2ce4b2e3efcc473a6ed2d70b01c4d7e9");
}

TEST_F(Link, HeadAndOwnKeysFollowTheTableOrder) {
    // login_code and nickname are stored although the caller does not pass login_code: the builder
    // fills such head keys itself.
    eng.prefs.set_text("login_code", "c0de");
    eng.prefs.set_text("nickname", "철수");
    // Given out of order, sent in the table's order.
    std::string url = com->request_url(com->fn_chkDunResult,
                                       {{"nickname", "x"}, {"now_tab", 2}, {"dun_num", 7}, {"now_sub", 4}});
    EXPECT_EQ(query_keys(url), (std::vector<std::string>{"gid", "ruby", "Key", "login_code", "dun_num",
                                                         "now_sub", "now_tab", "nickname"}));
    EXPECT_EQ(query_value(url, "login_code"), "c0de");
    EXPECT_EQ(query_value(url, "nickname"), "x");  // the caller's value wins over the store's

    // The draw: its own order, its own Key, no head Key.
    eng.prefs.set_text("login_code", "");
    url = com->request_url(com->fn_garchar, {{"count", 11}, {"tab", 3}, Arg::raw("supply_cnt", "0. 0. 0")});
    // keynum differs from scene to scene, so the expected URL is put together from the live value.
    std::string keynum = std::to_string(com->keyNum);
    // The Key here covers count and keynum, "11" followed by the number, and neither ruby nor gid.
    // An empty login_code is still sent as an empty value, and the raw list keeps its blanks at
    // this stage.
    EXPECT_EQ(url, kBase + "zelk_garchar_ver4.php?count=11&tab=3&keynum=" + keynum +
                       "&Key=" + engine::md5_hex("11" + keynum) +
                       "&ruby=0&gid=g123&login_code=&supply_cnt=0. 0. 0&nickname=%EC%B2%A0%EC%88%98");
    // The blanks of a list go on the wire as %20.
    EXPECT_NE(engine::HttpClient::wire_url(url).find("supply_cnt=0.%200.%200&"), std::string::npos);

    // Two scripts at the short end: one has no query at all, not even a question mark, and the
    // other sends the gid without a Key.
    EXPECT_EQ(com->request_url(com->fn_version), kBase + "chk_version.php");
    EXPECT_EQ(com->request_url(com->fn_ist_chat_refresh), kBase + "zelk_chatting_refreshChk.php?gid=g123");
}

// Ties the table to the Communicator's fields: each row's field name must lead to a member holding
// that row's script, and neither scripts nor field names may repeat. The fixed size makes an added
// or removed row show up here.
TEST_F(Link, EveryEndpointFieldHoldsItsScript) {
    const auto& table = endpoints();
    EXPECT_EQ(table.size(), 56u);
    std::set<std::string_view> scripts, fields;
    for (const Endpoint& e : table) {
        EXPECT_TRUE(scripts.insert(e.script).second) << e.script;
        EXPECT_TRUE(fields.insert(e.field).second) << e.field;
        const std::string* f = com->endpoint_field(e.field);
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(*f, e.script);
        // A set drops repeats, so it is smaller than the list if a key occurs twice.
        std::set<std::string_view> keys(e.keys.begin(), e.keys.end());
        EXPECT_EQ(keys.size(), e.keys.size()) << e.script << ": a key twice";
        // Every caller's keys, and one head value of its own, fit the braced form.
        std::size_t own = 0;
        // Adds 1 for each key that the caller has to supply. The count must stay strictly below
        // kSlots, which leaves one slot for overriding a head value. Signed forms are exempt; they
        // have many keys and are passed as a span.
        for (std::string_view k : e.keys) own += !is_head_key(k);
        if (e.key != KeyRecipe::signed_form) {
            EXPECT_LT(own, Args::kSlots) << e.script;
        }
    }
    EXPECT_EQ(com->fn_garchar, "zelk_garchar_ver4.php");
    EXPECT_EQ(com->fn_jrpoint_make, "zelk_jrpoint_make_ver2.php");
}

TEST_F(Link, PurchaseAndChatScriptsSendTheLoginCodeLast) {
    for (const char* s : {"add_ruby4.php", "buy_inapp_item_ver4.php", "buy_pack_period_ver9.php",
                          "use_mile_v2.php", "zelk_insert_chatting2.php"}) {
        const Endpoint* e = find_endpoint(s);
        ASSERT_NE(e, nullptr) << s;
        // The expected order is fixed in the table, so moving login_code in a row changes the URL
        // and fails here.
        EXPECT_EQ(e->keys.back(), "login_code") << s;
    }
}

// ---- escaping --------------------------------------------------------------------------------

TEST(Escaping, QueryValuesAreStrict) {
    // Letters, digits and the four marks - . _ ~ pass unchanged, while the other characters here
    // become upper-case percent codes byte by byte. A percent sign is escaped too: "%41" turns
    // into "%2541" and so comes back as the same text, not as "A".
    const std::pair<const char*, const char*> cases[] = {
        {"홍길동", "%ED%99%8D%EA%B8%B8%EB%8F%99"},  // upper-case hex
        {"a b", "a%20b"},                           // never "+"
        {"X&gid=evil", "X%26gid%3Devil"},
        {"nick #tag", "nick%20%23tag"},
        {"1+1", "1%2B1"},
        {"why?", "why%3F"},
        {"a/b:c;d,e", "a%2Fb%3Ac%3Bd%2Ce"},
        {"Az09-._~", "Az09-._~"},
        {"%41", "%2541"},
        {"line\n", "line%0A"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(escape_query_value(in), out) << in;
}

TEST(Escaping, ChatMessageKeepsTheFormRule) {
    // Differs from the strict rule in three ways: a blank becomes "+", hex digits are lower case,
    // and parentheses and the asterisk stay as they are. A real plus sign has to become %2b, or it
    // would read back as a blank.
    const std::pair<const char*, const char*> cases[] = {
        {"안녕 하세요", "%ec%95%88%eb%85%95+%ed%95%98%ec%84%b8%ec%9a%94"},
        {"hi!", "hi%21"},
        {"a&b=c?#", "a%26b%3dc%3f%23"},
        {"1+1%", "1%2b1%25"},
        {"(ok)*-._~", "(ok)*-._~"},
        {"tab\t", "tab%09"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(escape_form_value(in), out) << in;
}

TEST_F(Link, KeysAreDigestsOfTheUnescapedValues) {
    eng.prefs.set_text("nickname", "홍 길동");
    eng.prefs.set_text("usertag", "7a");
    eng.prefs.set_text("login_code", "c0de");
    // This script sends the nickname with the user tag, "홍 길동 #7a" before escaping. The # has to
    // be escaped, or the rest of the query would be cut off as a fragment.
    std::string url = com->request_url(com->fn_chk_nick_buy);
    EXPECT_EQ(query_value(url, "nickname"), "%ED%99%8D%20%EA%B8%B8%EB%8F%99%20%237a");  // the tag arrives
    EXPECT_EQ(query_value(url, "Key"), engine::md5_hex("0g123"));

    // Hostile text cannot add or cut parameters.
    url = com->request_url(com->fn_useCoupon, {{"coupon", "A&gid=x#"}});
    EXPECT_EQ(query_keys(url),
              (std::vector<std::string>{"ruby", "Key", "gid", "nickName", "coupon", "login_code"}));
    EXPECT_EQ(query_value(url, "coupon"), "A%26gid%3Dx%23");
    EXPECT_EQ(query_value(url, "nickName"), "%ED%99%8D%20%EA%B8%B8%EB%8F%99");  // no tag here

    url = com->request_url(
        com->fn_ist_chat,
        {{"message", "안 녕!"}, {"rank", 1}, {"grade", 2}, {"chatting_black", 0}, {"dev", "d"}, {"tab", 1}});
    // One URL uses both rules: the message has "+" for its blank and lower-case hex, while the
    // nickname next to it has %20 and upper-case hex.
    EXPECT_EQ(query_value(url, "message"), "%ec%95%88+%eb%85%95%21");
    EXPECT_EQ(query_value(url, "nickname"), "%ED%99%8D%20%EA%B8%B8%EB%8F%99");
}

// ---- the Key recipes -------------------------------------------------------------------------

TEST_F(Link, EachKeyRecipe) {
    eng.prefs.set_text("ruby", "1500");
    eng.prefs.set_text("nickname", "옛이름");
    const std::string kn = std::to_string(com->keyNum);
    // One row per way of forming the Key. digest_of is the plain text before hashing, so a failing
    // row shows which parts were joined.
    struct Case {
        const char* what;
        std::string script;
        std::vector<Arg> args;
        std::optional<Signature> sig;
        std::string digest_of;  // "" : no Key at all
    };
    // The two nickname rows differ on purpose: creation signs the name being requested, while a
    // change signs the stored old name and not chg_nickname. The notice and gacha rows end in the
    // scene's number, and gacha starts with the count instead of ruby.
    const Case cases[] = {
        {"standard", com->fn_chkDunKey, {{"now_sub", 1}, {"now_tab", 2}}, {}, "1500g123"},
        {"login", com->fn_login, {}, {}, "1500g123"},
        {"nickname creation", com->fn_nickname_chk, {{"nickname", "새이름"}}, {}, "g123새이름"},
        {"nickname change", com->fn_nickname_chg, {{"chg_nickname", "새이름"}}, {}, "g123옛이름"},
        {"notice", com->fn_notice, {}, {}, "1500" + kn},
        {"gacha", com->fn_garchar, {{"count", 56}, {"tab", 6}, {"supply_cnt", "0"}}, {}, "56" + kn},
        {"purchase", com->fn_use_mile, {{"add_mile", 500}}, {}, "1500g123"},
        {"chat refresh", com->fn_ist_chat_refresh, {}, {}, ""},
    };
    for (const Case& c : cases) {
        // Uses build instead of request_url, so a failure reports the reason and not just an empty
        // URL.
        BuiltRequest r = com->build(c.script, c.args, c.sig);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_EQ(query_value(r.url, "Key"), c.digest_of.empty() ? "<none>" : engine::md5_hex(c.digest_of))
            << c.what;
    }
    std::string login = com->request_url(com->fn_login);
    // Login sends the device id in Key2, escaped but not hashed.
    EXPECT_EQ(query_value(login, "Key2"), escape_query_value(eng.device().unique_id()));
    EXPECT_FALSE(query_value(login, "Key2").empty());
    std::string notice = com->request_url(com->fn_notice);
    // The notice request carries ruby under the name estrRuby and sends no gid.
    EXPECT_EQ(query_keys(notice), (std::vector<std::string>{"keynum", "estrRuby", "Key"}));
    EXPECT_EQ(query_value(notice, "estrRuby"), "1500");
    EXPECT_EQ(query_value(notice, "keynum"), kn);
}

TEST_F(Link, SignedFormCoversBothRandomNumbers) {
    // The blank in the gid makes the two uses distinguishable: the digest takes "g 1" as it is,
    // while strSubKey carries "g%201".
    eng.prefs.set_text("gid", "g 1");  // escaped in strSubKey, not in the digest
    eng.prefs.set_text("ruby", "77");
    std::vector<Arg> args;
    // Takes the script's own keys from the table and gives each the same raw list, so the test
    // does not repeat the long key list.
    for (std::string_view k : find_endpoint(com->fn_getMission)->keys)
        if (!is_head_key(k)) args.push_back(Arg::raw(k, "0,0"));
    // The digest text is ruby "77", gid "g 1", then 1999999999 and 0 joined without separators,
    // giving "77g 119999999990".
    Signature sig{1999999999, 0};
    std::string url = com->request_url(com->fn_getMission, std::span<const Arg>(args), sig);
    EXPECT_EQ(query_value(url, "Key"), engine::md5_hex("77g 119999999990"));
    // Adjacent literals are joined by the language. The first is the escaped gid, the second the
    // two numbers written one after the other.
    EXPECT_EQ(query_value(url, "strSubKey"),
              "g%201"
              "19999999990");
    EXPECT_EQ(query_value(url, "item_enhence"), "0,0");
    EXPECT_EQ(query_keys(url).size(), 27u);
    // Without its numbers a signed request is not built.
    EXPECT_EQ(com->request_url(com->fn_getMission, std::span<const Arg>(args)), "");
}

TEST_F(Link, MisuseBuildsNothing) {
    // Each row breaks one rule of the builder. A refusal must leave the URL empty and give an
    // error text, so a caller cannot send a half-built request by mistake.
    struct Case {
        const char* what;
        std::string script;
        std::vector<Arg> args;
    };
    const Case cases[] = {
        {"unknown script", "nope.php", {}},
        {"key the script does not send", com->fn_rank, {{"coupon", "x"}}},
        {"own key left out", com->fn_chkDunKey, {{"now_sub", 1}}},
        {"key given twice", com->fn_chk_ability, {{"enhence_num", 1}, {"enhence_num", 2}}},
        {"Key from the caller", com->fn_rank, {{"Key", "00"}}},
        {"raw text that is no list", com->fn_chk_ability, {Arg::raw("enhence_num", "1&gid=x")}},
        {"script nothing sends", com->fn_errorLog, {}},
    };
    for (const Case& c : cases) {
        BuiltRequest r = com->build(c.script, c.args);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.url, "") << c.what;
        // The stored gid stands for user values here: the error may name keys and scripts but must
        // not contain it.
        EXPECT_EQ(r.error.find("g123"), std::string::npos) << c.what;  // no values in the message
    }
}

// ---- the per-scene number --------------------------------------------------------------------

TEST_F(Link, KeyNumIsDrawnPerSceneWithinItsRanges) {
    // Three draws make the number: one for each candidate and a pick between them. In the third
    // row 50 rises to 100, 900 falls to 799, and the pick 9 ends on the second candidate, giving
    // 799.
    struct Case {
        int draw1, draw2, pick;
        int key1, key2, key;
    };
    const Case cases[] = {
        {100, 300, 1, 100, 300, 100},
        {599, 799, 2, 599, 799, 799},
        {50, 900, 9, 100, 799, 799},  // draws outside the range are clamped by the source
        {345, 456, 1, 345, 456, 345},
    };
    for (const Case& c : cases) {
        // The script has to be in place before the load, because the draws happen while the new
        // scene starts.
        eng.random.script_ints({c.draw1, c.draw2, c.pick});
        eng.scenes.load("MainScene");  // a new scene, a new number
        eng.advance(0.1);
        // The old Communicator went away with its scene, so the instance is fetched again and com
        // is not used here.
        Communicator* fresh = Communicator::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->keyNum1, c.key1);
        EXPECT_EQ(fresh->keyNum2, c.key2);
        EXPECT_EQ(fresh->keyNum, c.key);
    }
    // From here on the numbers come from the unscripted random source, so the loop checks the
    // ranges themselves and not the scripted values. The ranges overlap between 300 and 599, hence
    // the test that the result equals one of the two candidates.
    eng.random.clear_script();
    for (int i = 0; i < 200; ++i) {
        com = Communicator::Instance();
        com->setInit();
        EXPECT_GE(com->keyNum1, 100);
        EXPECT_LE(com->keyNum1, 599);
        EXPECT_GE(com->keyNum2, 300);
        EXPECT_LE(com->keyNum2, 799);
        EXPECT_TRUE(com->keyNum == com->keyNum1 || com->keyNum == com->keyNum2);
    }
}

TEST(LinkBeforeStart, ARequestBuiltBeforeTheSceneStartsStillHasItsTable) {
    engine::Engine eng;
    engine::GameObject& root = eng.scenes.root();
    Communicator& com = Communicator::create(root);
    eng.random.script_ints({123, 456, 2});
    // Building the request first has to prepare the script names and draw the number. With draws
    // 123 and 456 and pick 2 the query carries 456, and the later start must keep it so that the
    // number already sent stays valid.
    std::string url = com.request_url(com.fn_notice);  // from another component's start
    EXPECT_EQ(query_value(url, "keynum"), "456");
    eng.advance(0.1);  // start() does not draw again
    EXPECT_EQ(com.keyNum, 456);
}

// ---- replies ---------------------------------------------------------------------------------

TEST(Splitter, EachSeparator) {
    // A separator at the end leaves one more, empty, field: "a[line**]b[line**]" gives three
    // fields and "..." gives four. Text without the separator, the empty text included, comes back
    // as a single field.
    struct Case {
        std::string text;
        std::string_view sep;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"ok.3.5", reply_sep::dot, {"ok", "3", "5"}},
        {"315,0,msg,time", reply_sep::comma, {"315", "0", "msg", "time"}},
        {"1/2/3", reply_sep::slash, {"1", "2", "3"}},
        {"a[line**]b[line**]", reply_sep::line, {"a", "b", ""}},
        {"7[comma**]x.y[comma**]1", reply_sep::comma_tag, {"7", "x.y", "1"}},
        {"[ticket**]t", reply_sep::ticket, {"", "t"}},
        {"a[line*]b", reply_sep::line, {"a[line*]b"}},  // a broken separator is not one
        {"", reply_sep::dot, {""}},
        {"...", reply_sep::dot, {"", "", "", ""}},
        {"DB 선택 실패", reply_sep::dot, {"DB 선택 실패"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Reply(c.text, c.sep).fields(), c.fields) << c.text;
}

TEST(Splitter, TokensAreWholeTexts) {
    EXPECT_TRUE(Reply("dup").is_dup());
    // An extra blank, a further field or another letter case makes the text an ordinary reply.
    for (const char* not_dup : {"dup.x", "dup ", " dup", "DUP", "", "ok"})
        EXPECT_FALSE(Reply(not_dup).is_dup());
    EXPECT_TRUE(Reply("DB 선택 실패").is_db_failure());
    EXPECT_FALSE(Reply("DB 선택 실패.").is_db_failure());
    EXPECT_TRUE(Reply("isblack").is_black());
    EXPECT_TRUE(Reply("isblack.3").is_black());
    // The first field must be exactly "isblack". "isblack.3" passes because the dot ends that
    // field; "isblack3" does not.
    EXPECT_FALSE(Reply("isblack3").is_black());
    EXPECT_FALSE(Reply("ok.isblack").is_black());
}

TEST(Splitter, MalformedFieldsReadAsNothing) {
    // Field by field: "ok", " 7 ", "12a", 2147483648, "-5", "+3", an empty one, and a number too
    // long for 64 bits. Surrounding blanks and one sign are accepted, while trailing letters make
    // the field no number at all.
    Reply r("ok. 7 .12a.2147483648.-5.+3..99999999999999999999999");
    EXPECT_TRUE(r.first_is("ok"));
    EXPECT_EQ(r.int_at(1), 7);
    EXPECT_EQ(r.int_at(2), std::nullopt);
    EXPECT_EQ(r.int_at(3), std::nullopt);  // out of range
    // One above the largest 32-bit int, so the narrow reader gives nothing and the 64-bit reader
    // returns it.
    EXPECT_EQ(r.int64_at(3), 2147483648LL);
    EXPECT_EQ(r.int_at(4), -5);
    EXPECT_EQ(r.int_at(5), 3);
    EXPECT_EQ(r.int_at(6), std::nullopt);  // empty
    EXPECT_EQ(r.int64_at(7), std::nullopt);
    ASSERT_TRUE(r.big_at(7).has_value());
    EXPECT_EQ(r.big_at(7)->str(), "99999999999999999999999");
    EXPECT_EQ(r.big_at(2), std::nullopt);
    // Past the end: empty text and no number, never a crash.
    EXPECT_FALSE(r.has(9));
    EXPECT_EQ(r[42], "");
    EXPECT_EQ(r.int_at(42), std::nullopt);
    EXPECT_EQ(r.big_at(42), std::nullopt);
    EXPECT_EQ(parse_int("+-1"), std::nullopt);
    EXPECT_EQ(parse_int("1 2"), std::nullopt);
    // Splits one field again with a second separator: field 1 of the dotted reply is "1,2,3".
    EXPECT_EQ(Reply("ok.1,2,3").split_at(1, reply_sep::comma), (std::vector<std::string>{"1", "2", "3"}));
}

// ---- "dup" from any script -------------------------------------------------------------------

namespace {
struct Caller : engine::Component {
    bool applied = false;
    int* applied_total = nullptr;  // outlives the scene
    // The URL is taken by value because the coroutine goes on after the caller's temporary is
    // gone; the copy lives in its frame.
    engine::Routine ask(std::string url) {
        std::string text = co_await engine::app().http().get(url);
        // Has to come before the reply is used. On a true result the scene is being replaced, so
        // the routine leaves without touching its state.
        if (Communicator::handle_dup(text)) co_return;
        applied = true;
        // Counted outside the component, since the Caller is destroyed with its scene before the
        // test can read the applied flag.
        if (applied_total) ++*applied_total;
    }
};
}  // namespace

TEST_F(Link, DupFromAnyScriptLoadsDupSceneAndAppliesNothing) {
    int applied = 0;
    const std::size_t heard = eng.audio().recorder().heard(Sound::Instance()->audioClipeButtonArt1);
    for (const Endpoint& e : endpoints()) {
        if (!e.sent) continue;
        // The previous pass ended in dupScene, which has no Communicator, so each script starts
        // from a newly loaded MainScene.
        eng.scenes.load("MainScene");
        eng.advance(0.1);
        com = Communicator::Instance();
        std::vector<Arg> args;
        for (std::string_view k : e.keys)
            if (!is_head_key(k)) args.push_back(Arg(k, "1"));
        std::optional<Signature> sig;
        // Signed scripts are not built without their two numbers; which numbers they are does not
        // matter here.
        if (e.key == KeyRecipe::signed_form) sig = Signature{1, 2};
        std::string url = com->request_url(e.script, std::span<const Arg>(args), sig);
        ASSERT_FALSE(url.empty()) << e.script;

        eng.fake_http()->reply(std::string(e.script), Fake::body("dup", 0.5));
        Caller& caller = eng.scenes.root().add_child("caller").add_component<Caller>();
        caller.applied_total = &applied;
        caller.start_routine(caller.ask(url));
        // The reply is due at 0.5 s. At 0.4 s the scene must be unchanged, and at 0.6 s the switch
        // must have happened.
        eng.advance(0.4);
        EXPECT_EQ(eng.scenes.active_name(), "MainScene");
        eng.advance(0.2);
        EXPECT_EQ(eng.scenes.active_name(), "dupScene") << e.script;
        EXPECT_EQ(eng.scenes.find("caller"), nullptr) << e.script;  // gone with its scene
        EXPECT_EQ(Communicator::Instance(), nullptr);
    }
    EXPECT_EQ(applied, 0);
    // The recorder is not cleared, so the comparison uses the count taken before the loop.
    EXPECT_GT(eng.audio().recorder().heard(Sound::Instance()->audioClipeButtonArt1), heard);  // the refusal
}

TEST_F(Link, AnythingButExactlyDupIsTheCallersToApply) {
    // Includes the empty text: handle_dup treats only the exact token as its own and leaves a
    // failed request to the caller.
    for (const char* text : {"dup.x", "dup ", "ok", ""}) {
        eng.fake_http()->reply("zelk_rank2.php", Fake::body(text));
        Caller& caller = eng.scenes.root().add_child("caller").add_component<Caller>();
        caller.start_routine(caller.ask(com->request_url(com->fn_rank)));
        eng.advance(0.1);
        EXPECT_TRUE(caller.applied) << text;
        EXPECT_EQ(eng.scenes.active_name(), "MainScene") << text;
        // Removes this pass's caller and gives the engine time to carry that out before the next
        // pass adds one with the same name.
        caller.object().destroy();
        eng.advance(0.1);
    }
}

// ---- reachability ----------------------------------------------------------------------------

TEST_F(Link, OfflineCheckGivesFeedbackAndReturnsZero) {
    engine::GameObject* own = com->win_alert_inet_Message;
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->shown());
    // Online the check returns 1 and must stay quiet: the alert window is still hidden and no
    // refusal has been heard just below.
    EXPECT_EQ(com->chkInternet(), 1);

    engine::GameObject* alert = alertMessage::Instance()->win_alert_inet_Message;
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->shown());
    EXPECT_EQ(eng.audio().recorder().heard(Sound::Instance()->audioClipeButtonArt1), 0u);

    eng.device().set_network_reachable(false);
    eng.prefs.set_int("lowpower", 0);
    EXPECT_EQ(com->chkInternet(), 0);
    EXPECT_EQ(eng.audio().recorder().heard(Sound::Instance()->audioClipeButtonArt1), 1u);  // the refusal
    EXPECT_TRUE(alert->shown());
    EXPECT_EQ(alertMessage::Instance()->txt_alert_inet_Message->text()->text,
              std::string(Communicator::kInetMessage));
    EXPECT_FALSE(own->shown());  // the alert window of the scene, not the own one
    // Puts the alert window away, so the low-power part can show that it does not open again.
    alert->set_active(false);

    // With the low-power screen up: the own window.
    eng.prefs.set_int("lowpower", 1);
    EXPECT_EQ(com->chkInternet(), 0);
    EXPECT_TRUE(own->shown());
    EXPECT_FALSE(alert->shown());
    EXPECT_EQ(own->find("txt_alert_inet_Message")->text()->text, std::string(Communicator::kInetMessage));

    // Its close button keeps it open while offline, and closes it once the network is back.
    EXPECT_TRUE(eng.input.press("Communicator/win_alert_inet_Message/bt_close"));
    EXPECT_TRUE(own->shown());
    eng.device().set_network_reachable(true);
    EXPECT_TRUE(eng.input.press("Communicator/win_alert_inet_Message/bt_close"));
    EXPECT_FALSE(own->shown());
}

// ---- overlays and a request end to end -------------------------------------------------------

TEST_F(Link, OverlaysStartHiddenAndOnlyShowOrHide) {
    loading_server* ls = loading_server::Instance();
    ASSERT_NE(ls, nullptr);
    for (engine::GameObject* w : {ls->win_loading, ls->win_chat_loading, ls->win_pvp_loading}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->shown());
    }
    EXPECT_TRUE(ls->win_loading->blocks_input());
    // Shown twice and hidden once on purpose. An overlay that counted its users would still be up
    // after the single hide.
    ls->showLoading();
    ls->showLoading();
    EXPECT_TRUE(ls->win_loading->shown());
    ls->hidenLoading();  // no count: one hide is enough
    EXPECT_FALSE(ls->win_loading->shown());
    ls->hidenLoading();  // hiding a hidden one is harmless
    ls->showPvpLoading();
    ls->showChatLoading();
    EXPECT_TRUE(ls->win_pvp_loading->shown());
    EXPECT_TRUE(ls->win_chat_loading->shown());
    ls->hidenPvpLoading();
    ls->hidenChatLoading();
    EXPECT_FALSE(ls->win_pvp_loading->shown());
    EXPECT_FALSE(ls->win_chat_loading->shown());
}

namespace {
// A feature's request in the shared order: check, overlay, build, send, hide, apply.
struct Dungeon : engine::Component {
    // Collects one entry per finished request in order of arrival, which lets the test see which
    // reply came first.
    std::vector<std::string> seen;
    engine::Routine chkKey(int sub, int tab) {
        // Names the endpoint by member pointer and passes only the script's own keys; the check,
        // the overlay and the head values are handled inside call.
        auto r = co_await call(&Communicator::fn_chkDunKey, {{"now_sub", sub}, {"now_tab", tab}});
        // Both cases have already given their feedback, a window or a scene change, so nothing is
        // recorded. Other failures go on to the refused branch.
        if (r.failure() == CallFailure::offline || r.failure() == CallFailure::dup) co_return;
        // has(3) asks for at least three fields, not for index 3: "ok.3.5" passes with indexes 0
        // to 2.
        if (r && r->first_is("ok") && r->has(3)) {
            // b is parsed along with a, and both must be numbers before they are added. For
            // "ok.3.5" the entry is "8".
            if (auto a = r->int_at(1), b = r->int_at(2); a && b) seen.push_back(std::to_string(*a + *b));
        } else {
            seen.push_back("refused:" + r.text());
        }
    }
};
}  // namespace

TEST_F(Link, RequestThroughTheFakeTransportEndToEnd) {
    eng.prefs.set_text("login_code", "c0de");
    auto* fake = eng.fake_http();
    // Replies queued for one script are handed out in request order, so the first call waits 2 s
    // and the second 0.5 s.
    fake->reply("zelk_dungeon_key.php", Fake::body("ok.3.5", 2.0));
    fake->reply("zelk_dungeon_key.php", Fake::body("", 0.5));  // a failed request: the empty text
    Dungeon& d = eng.scenes.root().add_child("dungeon").add_component<Dungeon>();
    loading_server* ls = loading_server::Instance();

    d.start_routine(d.chkKey(4, 2));
    d.start_routine(d.chkKey(1, 1));
    EXPECT_TRUE(ls->win_loading->shown());
    // Both requests are already out without the clock moving: a routine runs up to its first real
    // wait when it is started.
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[0], kBase + "zelk_dungeon_key.php?gid=g123&ruby=0&Key=" +
                                       engine::md5_hex("0g123") + "&login_code=c0de&now_sub=4&now_tab=2");
    // At 1.0 s only the second call has its reply. Its empty text leads to "refused:" with nothing
    // after it, and it hides the overlay both calls share. The first reply arrives at 2.0 s,
    // inside the next step.
    eng.advance(1.0);
    EXPECT_FALSE(ls->win_loading->shown());  // the first reply hides it, one is still pending
    EXPECT_EQ(d.seen, (std::vector<std::string>{"refused:"}));
    eng.advance(1.5);
    EXPECT_EQ(d.seen, (std::vector<std::string>{"refused:", "8"}));

    // Offline: nothing is sent, no overlay.
    eng.device().set_network_reachable(false);
    d.start_routine(d.chkKey(1, 1));
    EXPECT_FALSE(ls->win_loading->shown());
    EXPECT_EQ(fake->requests().size(), 2u);
}

// ---- the call's failures and options ----------------------------------------------------------

namespace {
struct Asker : engine::Component {
    std::vector<CallResult> results;
    std::vector<CallResult>* out = &results;  // one that outlives the scene, where "dup" ends it
    // Takes the endpoint as a member pointer instead of a script name, so the routine can be
    // started even when no Communicator exists to read the name from.
    engine::Routine ask(std::string Communicator::*endpoint, Args args = {}, CallOptions options = {}) {
        out->push_back(co_await call(endpoint, std::move(args), options));
    }
};
}  // namespace

TEST_F(Link, ACallThatCannotGoOutSendsNothingAndShowsNoOverlay) {
    auto* fake = eng.fake_http();
    auto& asker = eng.scenes.root().add_child("asker").add_component<Asker>();
    loading_server* ls = loading_server::Instance();
    engine::GameObject* alert = alertMessage::Instance()->win_alert_inet_Message;

    eng.device().set_network_reachable(false);
    asker.start_routine(asker.ask(&Communicator::fn_rank));
    ASSERT_EQ(asker.results.size(), 1u);  // at once, without a wait
    EXPECT_EQ(asker.results[0].failure(), CallFailure::offline);
    EXPECT_TRUE(alert->shown());  // the check's own feedback
    alert->set_active(false);
    // Without the check the request goes and fails in the transport.
    asker.start_routine(asker.ask(&Communicator::fn_rank, {}, {.check = false}));
    // With check switched off the offline state is found by the transport, so this result needs a
    // moment of clock time, unlike the one before it.
    eng.advance(0.1);
    ASSERT_EQ(asker.results.size(), 2u);
    EXPECT_EQ(asker.results[1].failure(), CallFailure::no_reply);
    EXPECT_FALSE(alert->shown());
    eng.device().set_network_reachable(true);
    // Clears the unchecked request from the log, so an empty list below means that the two unbuilt
    // calls sent nothing.
    fake->clear_requests();

    asker.start_routine(asker.ask(&Communicator::fn_rank, {{"coupon", "x"}}));  // a key it does not send
    ASSERT_EQ(asker.results.size(), 3u);
    EXPECT_EQ(asker.results[2].failure(), CallFailure::not_built);
    EXPECT_FALSE(ls->win_loading->shown());
    EXPECT_TRUE(fake->requests().empty());

    // The same failure kind as a bad key, so a feature needs no separate test for a scene without
    // a link.
    com->object().destroy();  // no server link in the scene
    asker.start_routine(asker.ask(&Communicator::fn_rank));
    ASSERT_EQ(asker.results.size(), 4u);
    EXPECT_EQ(asker.results[3].failure(), CallFailure::not_built);
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(Link, DupEndsTheCallAsItsOptionSays) {
    const std::string& refusal = Sound::Instance()->audioClipeButtonArt1;
    // With scene the refusal is heard and dupScene loads, with silent it loads without the sound,
    // and with reply the text goes to the caller as a normal answer and the scene stays.
    struct Case {
        Dup dup;
        CallFailure failure;
        std::size_t sounds;
        const char* scene;
    } cases[] = {
        {Dup::scene, CallFailure::dup, 1, "dupScene"},
        {Dup::silent, CallFailure::dup, 0, "dupScene"},
        {Dup::reply, CallFailure::none, 0, "MainScene"},
    };
    for (const Case& c : cases) {
        eng.scenes.load("MainScene");
        eng.advance(0.1);
        const std::size_t heard = eng.audio().recorder().heard(refusal);
        eng.fake_http()->reply("zelk_rank2.php", Fake::body("dup", 0.5));
        // Owned by the test body, because in two of the three rows the asker is destroyed together
        // with its scene.
        std::vector<CallResult> results;
        auto& asker = eng.scenes.root().add_child("asker").add_component<Asker>();
        asker.out = &results;
        asker.start_routine(asker.ask(&Communicator::fn_rank, {}, {.overlay = Overlay::pvp, .dup = c.dup}));
        engine::GameObject* pvp_overlay = loading_server::Instance()->win_pvp_loading;
        // Only the overlay chosen in the options is up; the general one stays hidden.
        EXPECT_TRUE(pvp_overlay->shown());
        EXPECT_FALSE(loading_server::Instance()->win_loading->shown());
        eng.advance(0.5);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].failure(), c.failure);
        // The text stays readable in each row, also where the result counts as a failure.
        EXPECT_EQ(results[0].text(), "dup");
        EXPECT_EQ(eng.audio().recorder().heard(refusal) - heard, c.sounds);
        EXPECT_EQ(eng.scenes.active_name(), c.scene);
        if (c.failure == CallFailure::none) {
            EXPECT_FALSE(pvp_overlay->shown());  // (a "dup" took the overlay away with its scene)
        }
    }
}

TEST_F(Link, TheTimedFormTellsTransportErrorsFromAnEmptyReply) {
    auto* fake = eng.fake_http();
    // Five replies for five calls, in this order: a broken connection, an error status with a
    // body, a reply after the time-out, an empty body and a normal list. The timed form counts the
    // first three as no_reply and accepts the empty body.
    fake->reply("zelk_rank2.php", Fake::failure(0.1));
    fake->reply("zelk_rank2.php", Fake::status(500, "DB 선택 실패", 0.1));
    fake->reply("zelk_rank2.php", Fake::body("late", 5.0));  // past the time-out
    fake->reply("zelk_rank2.php", Fake::body("", 0.1));
    fake->reply("zelk_rank2.php", Fake::body("1[comma**]a[comma**]", 0.1));
    auto& asker = eng.scenes.root().add_child("asker").add_component<Asker>();
    for (int i = 0; i < 5; ++i) {
        asker.start_routine(
            asker.ask(&Communicator::fn_rank, {}, {.sep = reply_sep::comma_tag, .timeout = 3.0}));
        // Longer than the 3 s time-out, so each call is finished before the next one starts and
        // the results keep the order of the replies.
        eng.advance(3.5);
    }
    ASSERT_EQ(asker.results.size(), 5u);
    const CallFailure failures[] = {CallFailure::no_reply, CallFailure::no_reply, CallFailure::no_reply,
                                    CallFailure::none, CallFailure::none};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(asker.results[i].failure(), failures[i]) << i;
    EXPECT_EQ(asker.results[1].text(), "DB 선택 실패");  // the body of an error stays readable
    EXPECT_EQ(asker.results[4]->fields(), (std::vector<std::string>{"1", "a", ""}));
    // The plain form takes the empty text for a failure.
    fake->reply("zelk_rank2.php", Fake::body("", 0.1));
    asker.start_routine(asker.ask(&Communicator::fn_rank));
    eng.advance(0.2);
    EXPECT_EQ(asker.results.back().failure(), CallFailure::no_reply);
}

TEST_F(Link, ARoutineStoppedWhileItsCallWaitsNeverResumes) {
    eng.fake_http()->reply("zelk_rank2.php", Fake::body("ok", 1.0));
    auto& asker = eng.scenes.root().add_child("asker").add_component<Asker>();
    // Started under a name so that stop_routine can find it while the call is still waiting.
    asker.start_routine("ask", asker.ask(&Communicator::fn_rank));
    asker.stop_routine("ask");
    // The clock passes the 1 s reply, so a routine that could still resume would have stored a
    // result by now.
    eng.advance(2.0);
    EXPECT_TRUE(asker.results.empty());
    // Gone with its component while waiting: the reply finds nobody.
    eng.fake_http()->reply("zelk_rank2.php", Fake::body("ok", 1.0));
    asker.start_routine(asker.ask(&Communicator::fn_rank));
    asker.object().destroy();
    eng.advance(2.0);
    EXPECT_EQ(eng.scenes.find("asker"), nullptr);
}

// ---- what the server reads back ---------------------------------------------------------------

namespace {
// One enum serves both sides now; the helper stays so the cases read as the server sees them.
server::KeyRecipe server_recipe(KeyRecipe r) { return r; }
}  // namespace

TEST_F(Link, ServerDecodesEveryRequestAndAcceptsItsKey) {
    // Values are chosen to break a careless round trip: separators and blanks in the gid, a plus
    // sign in the nickname, and a ruby beyond the signed 64-bit range, which has to travel as
    // text.
    eng.prefs.set_text("gid", "g #1&x=2");
    eng.prefs.set_text("ruby", "12345678901234567890");
    eng.prefs.set_text("nickname", "홍 길동+");
    eng.prefs.set_text("usertag", "7a");
    eng.prefs.set_text("login_code", "c0de");
    const std::string own = "가 &=#+?%/";  // every caller value, hostile on purpose
    for (const Endpoint& e : endpoints()) {
        // Scripts that nothing sends or that have no query leave the server nothing to parse.
        if (!e.sent || !e.has_query) continue;
        std::vector<Arg> args;
        for (std::string_view k : e.keys)
            if (!is_head_key(k)) args.push_back(Arg(k, own));
        std::optional<Signature> sig;
        if (e.key == KeyRecipe::signed_form) sig = Signature{42, 1999999999};
        std::string wire =
            engine::HttpClient::wire_url(com->request_url(e.script, std::span<const Arg>(args), sig));
        // The last argument is true for scripts with a form-escaped key. That rule writes a blank
        // as "+", so the server has to turn it back, while a real plus arrives as %2B or %2b in
        // either rule.
        auto q = server::parse_query(wire.substr(wire.find('?') + 1), {}, nullptr, !e.form_key.empty());
        ASSERT_TRUE(q.has_value()) << e.script;
        EXPECT_TRUE(server::key_matches(server_recipe(e.key), *q)) << e.script;
        // One pair per table key: an unescaped & in a value would add a pair, an unescaped # would
        // cut some off.
        ASSERT_EQ(q->pairs().size(), e.keys.size()) << e.script;
        for (std::size_t i = 0; i < e.keys.size(); ++i) {
            const auto& [key, value] = q->pairs()[i];
            EXPECT_EQ(key, e.keys[i]) << e.script;
            // Head values come from the store or the Key recipe, so only the caller's values are
            // compared with the common text.
            if (!is_head_key(key)) {
                EXPECT_EQ(value, own) << e.script << " " << key;
            }
        }
        if (q->has("gid")) {
            EXPECT_EQ(q->value("gid"), "g #1&x=2") << e.script;
        }
        if (q->has("nickname")) {
            // Scripts marked for it get a blank, # and the user tag after the name; the others get
            // the bare nickname, its plus sign intact.
            EXPECT_EQ(q->value("nickname"), e.tagged_nickname ? "홍 길동+ #7a" : "홍 길동+") << e.script;
        }
    }
}
