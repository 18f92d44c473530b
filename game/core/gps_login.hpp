#pragma once
// The title scene's road to the account: the platform sign-in, the version and maintenance check,
// the login that restores the account into the store, and the own rank with its grade. Each
// step runs in its own routine, one after the other; the title gate reads what they leave.
//
// A login reply is checked whole before anything is written: a reply that fails leaves the store
// as it was, keeps the gate closed and offers a retry.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/prefs.hpp"
#include "engine/signin.hpp"
#include "common/protocol/reply.hpp"
#include "common/data/tables.hpp"

namespace game {

class gps_login : public engine::Component, public engine::Single<gps_login> {
public:
    static constexpr std::string_view kInetText = "인터넷 연결을 확인하세요.";
    static constexpr std::string_view kFailText = "통신에 실패하였습니다.";
    static constexpr std::string_view kSignInFailText = "로그인에 실패하였습니다.\n다시 시도해 주세요.";

    int versionCode = 315;  // this build's version code (the "version_code" setting)
    bool nowVersion = false;
    bool serverLoad = false;  // login and own rank loaded
    std::string gid = "empty";
    engine::GameObject* win_login = nullptr;
    engine::GameObject* win_server = nullptr;
    engine::GameObject* win_login_fail = nullptr;
    engine::GameObject* win_version_load = nullptr;
    engine::GameObject* win_version = nullptr;
    engine::GameObject* win_inspect_server = nullptr;
    engine::GameObject* txt_inspect_msg = nullptr;
    engine::GameObject* txt_inspect_time = nullptr;
    engine::GameObject* win_reaccess = nullptr;
    engine::GameObject* win_alert_inet_Message = nullptr;
    engine::GameObject* txt_alert_inet_Message = nullptr;
    engine::GameObject* loadGuage = nullptr;
    int maxGauge = 61;
    const data::Entity_exl_grade_mark* exl_grade = nullptr;
    engine::GameObject* win_black = nullptr;
    engine::GameObject* txt_black = nullptr;
    engine::GameObject* txt_login_fail = nullptr;  // the failure window's text

    // Where the road stands.
    enum class Road {
        signing_in,  // waiting for the sign-in (or for the network after it)
        checking_version,
        loading_account,  // the login
        loading_rank,
        ready,    // serverLoad
        stopped,  // maintenance, update or ban: the road ends here
        failed,   // a reply that did not parse; the failure window offers a retry
    };
    Road road() const { return road_; }

    static gps_login& create(engine::GameObject& parent);

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Events of the platform sign-in.
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();

    void chkVersion();
    void loadUserData();
    void loadMyRank();

    // Buttons.
    void retrey_login();
    void closeMessage_inet();
    void exitGame();
    void moveCafe();
    void moveMarket();

    // 1 when the network is reachable; otherwise the own no-internet window and 0 (no sound).
    int chkInternet();

    // The rank grade 0 to 19: grades 19 to 15 by absolute rank, 14 to 1 by the rank's share of
    // all ranked players, each with its least stage counter; 0 when none fits.
    int getGrade(int stage, int rank, int totalUserCnt) const;
    // The rank-grade rule over the grade table `table` (null: grade 0); the stage ranking applies
    // it to its own copy of the table.
    static int grade_rule(const data::Entity_exl_grade_mark* table, int stage, int rank, int totalUserCnt);

    // Every key a login reply writes, with its final value (a later field wins over an earlier
    // one for the same key). Nothing when the reply is not 79 well-formed fields.
    using LoginValues = std::map<std::string, engine::Prefs::Value, std::less<>>;
    static std::optional<LoginValues> parse_login_record(std::string_view reply,
                                                         std::string* error = nullptr);

    // The login's ban text for a reason.
    static std::string ban_text(std::string_view reason);

private:
    engine::Routine version_routine();
    engine::Routine login_routine();
    engine::Routine rank_routine();
    void start_sign_in();
    void apply_version(const Reply& r);
    void apply_login(const std::string& text);
    void apply_rank(const Reply& r);
    // A reply that could not be used: the failure window with its retry, nothing written.
    void fail_road(const std::string& why);
    void set_gauge(int step);
    bool development() const;

    Road road_ = Road::signing_in;
    // A step held back by the network check, resumed when the no-internet window closes online.
    enum class Waiting { none, version, login } waiting_ = Waiting::none;
    engine::SignIn::HandlerId on_signed_in_ = 0;
    engine::SignIn::HandlerId on_failed_ = 0;
};

}  // namespace game
