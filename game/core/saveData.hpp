#pragma once
// The upload of the user state: the whole account in one signed request to
// "zelk_item_update_ver_s5.php". An upload goes out on request (at least about 3 s apart), forced,
// or by itself about every 121 s:
//
//   if (auto* s = saveData::Instance()) {
//       s->compose = true;  // something worth keeping changed
//       s->save = true;     // only to force it past the cool-down
//       s->save_item();
//   }
//
// One upload is on the wire at a time: a newer one is built from the store once the older one's
// reply is in, so an older state never lands on the server after a newer one. A transport failure
// tries again 1 s later, with at most one such retry waiting. The rubies waiting to be reported
// (guideRuby, rwdRuby) leave their owners with the upload that carries them and come back unless
// its reply is "ok" (or empty).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "common/protocol/request.hpp"
#include "game/core/server_call.hpp"

namespace game {

class saveData : public engine::Component, public engine::Single<saveData> {
public:
    bool compose = false;          // the state changed and should go with the next upload
    bool save = false;             // the cool-down is over (or a caller skips it)
    bool saveed = false;           // false from a request's building until its reply or failure
    float saveTimeTrem = 3;        // cool-down after a requested upload, seconds ("upload_cooldown")
    float autoSaveTimeTrem = 120;  // threshold of the automatic upload, 1 s ticks ("upload_period")
    float currentCoolTime = 0;     // in single precision: 31 steps of 0.1 reach past 3
    float currentAutoCoolTime = 0;
    engine::GameObject* loadInterChk = nullptr;     // retry indicator
    engine::GameObject* win_internetErr = nullptr;  // hidden by a reply; nothing here shows it
    std::int64_t r1 = 0;
    std::int64_t r2 = 0;

    // What save_item did with the request.
    enum class Asked { offline, held, started };

    // Makes the component's object under `parent` with its retry indicator and internet-error
    // window (both hidden).
    static saveData& create(engine::GameObject& parent);

    saveData();
    ~saveData() override;

    void awake() override;
    void start() override;

    // Asks for an upload: sent when the network check passes and both flags are set.
    Asked save_item();
    // A fresh attempt from the current state (1 s after a transport failure).
    void reTry();
    static std::string getMD5(std::string_view value);

    engine::Routine CoolTimeCounter();
    engine::Routine Auto_CoolTimeCounter();
    engine::Routine SaveUserData_item();

    // An upload is on the wire or waits for the one that is.
    bool busy() const { return in_flight_ || queued_; }

    // The caller's keys of one upload read from the store now, in the order they are sent (the
    // builder adds "gid", "ruby", "Key", "login_code" and "strSubKey"), written over `out`.
    static void user_state(std::vector<Arg>& out, int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                           std::int64_t str_r2);
    static std::vector<Arg> user_state(int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                                       std::int64_t str_r2);

private:
    void handle_reply(const CallResult& reply, int guide_ruby, int ruby_achievement);
    void schedule_retry();
    // The rubies of an upload that the server did not take, back to their owners.
    static void give_back(int guide_ruby, int ruby_achievement);
    // After a reply: the waiting upload goes unless the game ended; the overlay is hidden unless
    // that one was requested.
    void next_upload(bool ended);

    // The upload's long lists as the last upload built them, and what from (saveData.cpp).
    class ListTexts;
    std::unique_ptr<ListTexts> lists_;
    Args args_;  // the last upload's keys; their texts keep their room for the next
    bool in_flight_ = false;
    bool queued_ = false;
    bool queued_overlay_ = false;  // the waiting upload was requested and showed the overlay
};

}  // namespace game
