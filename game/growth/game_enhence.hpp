#pragma once
// The enhancement screen on the main screen's first bottom tab: five tab buttons over the pages
// of tab 0 (the gold stat list), tab 1 (the ability cards), tab 2 (equipment) and tab 3
// (refining); tab 4 only says it is not ready. Tabs 1 to 3 open by stage (their locks), and the
// screen keeps what its tabs share: the material counters, the busy flags of the server-confirmed
// purchases and the one form those requests take (request()), the jjambab price table and the
// final-equipment table, and the table of every level key the growth features write
// (level_keys()).
//
// A purchase on tabs 1 to 3 is tested on the device, then decided by the server; only its "ok"
// takes the price and raises the level. The server keeps those levels and materials, and the
// login restores them.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/loader.hpp"
#include "common/keys/growth.hpp"
#include "common/protocol/request.hpp"
#include "engine/component.hpp"
#include "engine/task.hpp"
#include "game/core/events.hpp"
#include "game/core/server_call.hpp"

namespace game {

class Communicator;

class game_enhence : public engine::Component, public engine::Single<game_enhence> {
public:
    static constexpr int kTabs = 5;
    static constexpr int kCards = 15;

    // Where the damage model applies a level key's total.
    enum class Applies { base_attack, critical, penetration, head_shot, super_hit, chance, final_chain, items };
    struct LevelKey {
        keys::Key<std::int32_t> key;
        int per_level;     // percent one level adds; 0 where the level picks a table row instead
        Applies applies;
        const char* writer;  // the feature that raises it
    };
    // Every level key of the growth features, with its writer and its effect.
    static std::span<const LevelKey> level_keys();

    // ---- the screen ----
    std::array<engine::GameObject*, 4> enhence_window{};  // the pages of tabs 0 to 3
    std::array<engine::GameObject*, kTabs> img_bt{};      // the tab buttons
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};
    engine::GameObject* bt_lock1 = nullptr;  // over tabs 1, 2, 3
    engine::GameObject* bt_lock2 = nullptr;
    engine::GameObject* bt_lock3 = nullptr;
    int now_enhence_tab = 0;
    bool check_enhence = false;   // an ability request is pending
    bool check_enhence2 = false;  // an equipment request is pending
    bool check_enhence3 = false;  // a refining request is pending
    // Tab 1: "ability", "jjambab", "energy_drink"; tab 2: "enhence_stone", "enhence_pieace",
    // "spl_enhence_stone"; tab 3: "jr_ticket", "enhence_stone", "enhence_pieace", "iron_cnt", "jr_point".
    engine::GameObject *txt_item_cnt1 = nullptr, *txt_item_cnt2 = nullptr, *txt_item_cnt5 = nullptr;
    engine::GameObject *txt_item_cnt3 = nullptr, *txt_item_cnt4 = nullptr, *txt_item_cnt6 = nullptr;
    engine::GameObject *txt_item_cnt4_1 = nullptr, *txt_item_cnt4_2 = nullptr, *txt_item_cnt4_3 = nullptr,
                       *txt_item_cnt4_4 = nullptr, *txt_item_cnt4_5 = nullptr;
    const data::exl_jjambab_lv* exl_jjambab;
    // Sheet 0, row "item_enhence3" - 1: the attack percent of the final-equipment level.
    const data::item_lv3* exl_item_lv3;
    // The refine steps of gun, helmet, knife and small gun (set by the refine cards).
    int jrStep = 0, jrStep_helmet = 0, jrStep_knife = 0, jrStep_smallGun = 0;

    // ---- tab 1: the ability cards, by card number ----
    std::vector<engine::GameObject*> obj_price_txt;  // "LV." + level
    std::vector<engine::GameObject*> txt_nowEffect;  // the effect label and the level's total
    std::vector<engine::GameObject*> obj_levelup;    // the badges
    std::vector<engine::GameObject*> txt_levelup;
    engine::GameObject* txt_price_jjambab = nullptr;  // the gold of the next jjambab level

    // ---- tab 2: the equipment cards, by card number ----
    std::vector<engine::GameObject*> obj_now_lv_txt2;  // "LV." + level
    std::vector<engine::GameObject*> txt_nowEffect2;   // the effect label and the level's total
    std::vector<engine::GameObject*> obj_levelup2;     // the flashes
    std::vector<engine::GameObject*> txt_levelup2;
    // The final-equipment card's next price: stones, gold, shards.
    engine::GameObject *item3_price1_txt = nullptr, *item3_price2_txt = nullptr, *item3_price3_txt = nullptr;

    // ---- tab 3: refining, by refine kind (0 gun, 1 helmet, 2 knife, 3 small gun) ----
    using KindArray = std::array<engine::GameObject*, 4>;
    KindArray jr_img{}, jr_name{}, jr_sub_name{}, jr_item1{}, jr_item2{}, jr_item3{}, jr_item4{}, jr_ruby{}, jr_pro{};
    KindArray img_jerun_finish{};  // the complete badges
    KindArray obj_levelup3{}, txt_levelup3{};  // the card flashes
    // The card picture by step; entry 8 for a complete ladder.
    std::array<std::string, 9> spr_jr_gun, spr_jr_helmet, spr_jr_knife, spr_jr_small_gun;
    engine::GameObject* win_jr_rst = nullptr;  // the refining result pop-up
    engine::GameObject* txt_jr_rst = nullptr;

    // ---- the crafting window ----
    engine::GameObject* win_makeItem = nullptr;
    engine::GameObject* txt_make_win_iron = nullptr;  // "iron_cnt" + " 개"
    engine::GameObject* win_makeItemMsg = nullptr;    // the confirmation
    engine::GameObject *txt_makeItemMsg = nullptr, *txt_makeItemMsg_sub = nullptr;
    int now_make_tab = 0;  // the ladder entry of the confirmation opened last

    // ---- the refine-level window ----
    engine::GameObject* win_jr_sysetm = nullptr;
    engine::GameObject* txt_jr_sysetm_point = nullptr;
    std::array<engine::GameObject*, 3> txt_jr_lv{}, txt_jr_spec{};
    engine::GameObject* jr_result = nullptr;  // its result pop-up
    engine::GameObject *txt_jr_result1 = nullptr, *txt_jr_result2 = nullptr;

    explicit game_enhence(const data::exl_jjambab_lv* jjambab = &data::tables().exl_jjambab_lv,
                          const data::item_lv3* lv3 = &data::tables().item_lv3)
        : exl_jjambab(jjambab), exl_item_lv3(lv3) {}

    // The screen under `parent`; start() hangs it in the enhancement tab of the bottom tabs.
    static game_enhence& create(engine::GameObject& parent);
    engine::GameObject* window() const { return window_; }

    void start() override;

    // Shows tab 0 and refreshes the locks and the tabs' labels (the counters keep their text).
    void setInit();
    // The tab buttons, 0 to 4.
    void click_bt(int idx);
    void setJerun() {}
    static std::string getMD5(std::string_view value);

    // ---- the shared form of the screen's server-confirmed purchases ----
    // Steps before a request: the reachability check (it alerts by itself), then a pending request
    // of the same busy flag stops it silently. True when the request may go.
    static bool may_send(const bool* busy);
    // The request of `endpoint` with "enhence_num" = `number` and the script's own keys. The
    // overlay shows while it waits; "dup" ends in "dupScene" and gives no result.
    static PendingCall request(std::string Communicator::*endpoint, int number, Args own = {});

    // ---- tab 1 ----
    void enhence2_chk_ability(int idx);
    void enhence2_chk_jjambab(int idx);
    void enhence2_chk_jjambab2(int idx);
    void enhence2_chk_jjambab3(int idx);
    void enhence2_chk_drink1(int idx);
    void enhence2_chk_drink2(int idx);
    // Applies an accepted purchase of card idx.
    void enhence2_up(int idx);
    // The flash of card obj: 0 a level-up, 1 a refusal.
    void levelUp(int obj, int status);
    // The gold of jjambab level `level` + 1, or nothing past the table.
    std::optional<engine::BigInt> jjambab_price(int level) const;

    // ---- tab 2 ----
    // The buy button of card idx (0 to 20).
    void enhence3_chk_item_enhence(int idx);
    // Applies an accepted purchase of card idx.
    void enhence3_up(int idx);
    // The flash of card obj: 0 a level-up, 1 a refusal.
    void levelUp2(int obj, int status);

    // ---- tab 3: refining ----
    // Recompute one ladder's step from its "has_" keys and redraw its card.
    void chkJerunStep_gun() { chkJerunStep(0); }
    void chkJerunStep_helmet() { chkJerunStep(1); }
    void chkJerunStep_knife() { chkJerunStep(2); }
    void chkJerunStep_smallGun() { chkJerunStep(3); }
    // The refine button of card idx.
    void enhence4_chk_item_enhence(int idx);
    // Apply an attempt the server decided.
    void enhence4_up(int idx);
    void enhence4_fail(int idx);
    // The flash of card obj: 0 a success, 1 a failure or refusal.
    void levelUp3(int obj, int status);
    void open_jr_result(const std::string& msg);
    void ok_jr_result();
    // The step field of refine kind `kind`, or null.
    int* step_of(int kind);

    // ---- crafting ----
    void openMakeItemWindow();
    void closeMakeItemWindow();
    // The entries of the four pages: ladder entry idx of the gun, helmet, knife, small gun.
    void open_makeItem(int idx) { open_make(0, idx); }
    void open_makeItem_2(int idx) { open_make(1, idx); }
    void open_makeItem_3(int idx) { open_make(2, idx); }
    void open_makeItem_4(int idx) { open_make(3, idx); }
    void no_makeItem();
    void yes_makeItem();

    // ---- the refine-point levels ----
    void open_jr_system();
    void close_jr_system();
    void setJrsystem();
    // The buy button of refine level idx (0 to 2).
    void level_up_jr_lv(int idx);
    void open_jr_reulst(bool result, const std::string& msg);
    void close_jr_reulst();

private:
    Subscription on_tab_;
    engine::GameObject* window_ = nullptr;

    engine::Routine ability_cnt_chk(int num);
    engine::Routine enhence_item_cnt_chk(int num);
    void set_equip_label(int card);
    void set_final_prices(bool plain_counts);
    // The checks every card makes, then the form: true when the request was started.
    bool card_checks(int idx, std::string_view log_name);
    void refuse_card(int idx, const std::string& toast);
    void set_ability_labels(bool after_level_up);
    void set_ability_label(int card, bool after_level_up);
    void show_counters(int tab);
    void show_tab(int idx);

    // Tab 3, the crafting window and the refine-level window, built under `root` (refine.cpp).
    void build_refine(engine::GameObject& page, engine::GameObject& root);
    void chkJerunStep(int kind);
    void refine_counters();
    engine::Routine jr_item_cnt_chk(int num);
    void open_make(int kind, int idx);
    engine::Routine jr_make_item(int num);
    engine::Routine jr_system_enhence(int num);
    Args refine_steps() const;
};

}  // namespace game
