// The enhancement screen's tab 3: the four refine cards, the crafting window and the refine-level
// window. Refining and crafting climb the same ladders of crafted grades, whose step each card
// works out from the "has_" keys; the server decides every attempt, craft and level, and the game
// applies its "ok" with the shared refine tables.
#include <array>
#include <string>

#include "common/growth/refine_tables.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/store.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/growth/jr_system.hpp"
#include "game/growth/level_flash.hpp"
#include "game/growth/tab_make_item.hpp"
#include "game/items/garchar_table.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using namespace growth;

// The grade labels of each ladder, entry 0 to 7.
constexpr const char* kGunLabels[kLadder] = {"K", "KK", "KKK", "KKK+", "G", "GG", "GGG", "GGG+"};
// Helmet, knife and small gun share these labels, while the gun has its own. A label's position is
// its ladder entry, the same index that ladder_key() and kCraftIron take, so the order here must
// follow the ladder.
constexpr const char* kUpperLabels[kLadder] = {"UUU", "UUU+", "L", "LL", "LLL", "LLL+", "M", "MM"};
// Indexed by refine kind, in the order step_of() switches on: gun, helmet, knife, small gun.
constexpr const char* kNoun[kRefineKinds] = {"총", "뚜껑", "대검", "권총"};
constexpr const char* jr_str_name[kRefineKinds] = {"총 제련", "뚜껑 제련", "대검 제련", "권총 제련"};
// Shown in the card's rate line once the ladder is complete, when there is no next attempt to give
// a rate for.
constexpr const char* kTopText[kRefineKinds] = {"<총 최고 장비 제련 완료>", "<투구 최고 장비 제련 완료>",
                                                "<대검 최고 장비 제련 완료>", "<권총 최고 장비 제련 완료>"};
// Refusals for a missing ladder entry -1, the grade below the first refinable one. That is MMM+
// for the gun and UU for the other three kinds.
constexpr const char* kNoBase[kRefineKinds] = {"MMM+ 등급 총이 필요합니다.", "UU 등급 헬멧이 필요합니다.",
                                               "UU 등급 대검이 필요합니다.", "UU 등급 권총이 필요합니다."};
// The success rate the cards show; the server rolls its own.
constexpr float jr_gun_pro = 0.4f;
// The toast for a reply that none of the known answers match, and for a request that brought no
// usable reply.
constexpr const char* kCommFailure = "통신에 실패 하였습니다.";

// `index` must lie in 0 to kLadder - 1, as nothing is checked here and callers test for a complete
// ladder or the base grade first. Entry 4 reads "G" for kind 0 and "LLL" for kinds 1 to 3.
std::string label(int kind, int index) { return (kind == 0 ? kGunLabels : kUpperLabels)[index]; }
std::string noun(int kind) { return kNoun[kind]; }

// The card's sub-title at step s: the grade the next success grants.
std::string sub_name(int kind, int s) {
    // A complete ladder is answered before label() is called, because step kLadder has no label.
    // At step 2 the gun gives "KKK등급 총 제작".
    return s >= kLadder ? "제련완료" : label(kind, s) + "등급 " + noun(kind) + " 제작";
}

// The grade that must be held below the target at step s.
std::string required(int kind, int s) {
    // Step s aims at entry s, so the grade needed is entry s - 1, or the base grade at step 0. For
    // the helmet, step 0 gives "UU 등급 뚜껑" and step 3 gives "L 등급 뚜껑". A complete ladder needs
    // nothing and leaves the line empty.
    if (s >= kLadder) return "";
    if (kind == 0) return s == 0 ? "MMM+ 등급 총" : label(0, s - 1) + "등급 총";
    return (s == 0 ? std::string("UU") : label(kind, s - 1)) + " 등급 " + noun(kind);
}

// What the toast of a missing lower grade names: ladder entry `index`, -1 the base grade.
std::string needed(int kind, int index) {
    // Unlike required(), this takes the missing entry itself and not the step above it. needed(0,
    // 2) names "KKK등급 총", needed(3, -1) names "UU 권총".
    if (kind == 0)
        return (index < 0 ? std::string("MMM+ 총") : label(0, index) + "등급 총") + "이 필요합니다.";
    return (index < 0 ? std::string("UU") : label(kind, index)) + " " + noun(kind) + "이 필요합니다.";
}

// `k` is the entry the player asked to craft and must be a valid label index. Entry 0 of the upper
// ladders is worded without "등급", all else with it.
std::string already_owned(int kind, int k) {
    if (kind != 0 && k == 0) return "이미 UUU " + noun(kind) + "을 소지 중입니다.";
    return "이미 " + label(kind, k) + "등급 " + noun(kind) + "을 소지 중입니다.";
}

// Index -1 asks for the base grade. A non-zero value counts as held, whereas the ownership test in
// yes_makeItem() compares with 1, the value that grants write.
bool held(const RefineKind& k, int index) { return store::get(ladder_key(k, index)) != 0; }

// The step is worked out from the stored grade keys and not read from a saved number, so it
// follows whatever grades the store holds. A result of kLadder means the ladder is complete.
int step_by_store(const RefineKind& k) {
    return refine_step([&](int i) { return held(k, i); });
}

std::string count_text(const keys::Key<std::int32_t>& k) { return std::to_string(store::get(k)); }

// The two sounds divide outcomes across this tab: click() goes with presses and accepted results,
// refuse() with refusals, failed attempts and communication errors.
void click() { battle::sound(&Sound::PlayButtonClick); }
void refuse() { battle::sound(&Sound::PlayButtonArt2); }
void toast(const std::string& m) { battle::toast(&alert_toast::alarm_msg, m); }

// One centred line as wide as the card less 8, with a box 6 taller than its font size. Callers
// choose just the height on the card, the size and the colour.
GameObject& card_text(GameObject& card, std::string name, float y, int size,
                      Color color = Color::rgba8(255, 255, 255, 255)) {
    GameObject& t = ui::label(card, std::move(name), 0, y, card.rect.size.x - 8, size + 6, size,
                              engine::Text::Align::Center);
    t.text()->color = color;
    return t;
}

}  // namespace

// Gives a pointer so that chkJerunStep() can write the field as well as read it. Callers that
// dereference it at once have had the kind accepted by refine_kind() or taken it from a table
// index. A new refine kind needs a case here.
int* game_enhence::step_of(int kind) {
    switch (kind) {
        case 0:
            return &jrStep;
        case 1:
            return &jrStep_helmet;
        case 2:
            return &jrStep_knife;
        case 3:
            return &jrStep_smallGun;
        default:
            return nullptr;
    }
}

// Refining and crafting requests both carry all four steps, whichever kind is asked for. The
// values are the cached fields, so they are as fresh as each card's last chkJerunStep(). The last
// key is spelled "jrStep_small_gun", unlike its field.
Args game_enhence::refine_steps() const {
    return {{"jrStep", jrStep},
            {"jrStep_helmet", jrStep_helmet},
            {"jrStep_knife", jrStep_knife},
            {"jrStep_small_gun", jrStep_smallGun}};
}

// ---- building ----

void game_enhence::build_refine(GameObject& page, GameObject& root) {
    // Positions are measured from the page's centre, so h / 2 is the top edge and -h / 2 the
    // bottom.
    const float w = page.rect.size.x, h = page.rect.size.y;
    constexpr float kCardW = 174, kBar = 44;
    // The cards leave 44 at the top for the counters' strip and kBar at the bottom for the window
    // buttons. With h = 600 a card is 504 high and centred at 2, spanning 254 to -250, while the
    // buttons centred at -276 reach up to -256.
    const float card_h = h - 44 - kBar - 8;
    const float card_y = h / 2 - 44 - 2 - card_h / 2;
    const std::array<std::array<std::string, 9>*, kRefineKinds> sprites = {&spr_jr_gun, &spr_jr_helmet,
                                                                           &spr_jr_knife, &spr_jr_small_gun};
    // The sprite names of a kind are filled before its card is built, since the card's picture
    // starts with entry 0.
    for (int k = 0; k < kRefineKinds; ++k) {
        const auto n = static_cast<std::size_t>(k);
        const RefineKind& rk = kRefineKindTable[n];
        // The loop includes kLadder, because a complete ladder also needs a picture. The min()
        // makes that last entry repeat the top grade: entries 0 to 7 use base + 1 to base + 8, and
        // entry 8 uses base + 8 again.
        for (int s = 0; s <= kLadder; ++s)
            (*sprites[n])[static_cast<std::size_t>(s)] =
                "items/" + std::string(keys::word(rk.kind)) + "/" +
                std::to_string(rk.base + 1 + std::min(s, kLadder - 1));
        GameObject& card = ui::place(page, "jr_card" + std::to_string(k),
                                     -w / 2 + 4 + (kCardW + 4) * (k + 0.5f), card_y, kCardW, card_h);
        card.add_image("box_row");
        const float top = card_h / 2;
        jr_name[n] = &card_text(card, "jr_name", top - 12, 19, Color::rgba8(255, 214, 110, 255));
        jr_sub_name[n] = &card_text(card, "jr_sub_name", top - 32, 15);
        jr_img[n] = &ui::image(card, "jr_img", (*sprites[n])[0], 0, top - 66, 48, 48);
        img_jerun_finish[n] = &ui::image(card, "img_jerun_finish", "check_tick", 50, top - 56, 32, 32);
        // Hidden until chkJerunStep() finds the ladder complete.
        img_jerun_finish[n]->set_active(false);
        const Color grey = Color::rgba8(200, 206, 220, 255);
        jr_item1[n] = &card_text(card, "jr_item1", top - 102, 14, grey);
        jr_item2[n] = &card_text(card, "jr_item2", top - 118, 14, grey);
        jr_item3[n] = &card_text(card, "jr_item3", top - 134, 14, grey);
        jr_ruby[n] = &card_text(card, "jr_ruby", top - 150, 14, Color::rgba8(255, 140, 170, 255));
        jr_pro[n] = &card_text(card, "jr_pro", top - 166, 12, Color::rgba8(140, 220, 255, 255));
        jr_item4[n] = &card_text(card, "jr_item4", top - 183, 13, Color::rgba8(255, 200, 120, 255));
        // `k` is captured by value, since the loop variable is gone by the time the button is
        // pressed.
        GameObject& bt = ui::button(
            card, "bt_jr", "제련", 0, -top + 19, [this, k] { enhence4_chk_item_enhence(k); }, kCardW - 24,
            30);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 20;
        // Covers the whole card and stays inactive until levelUp3() hands it to the flash routine.
        GameObject& flash = ui::full(card, "obj_levelup3");
        flash.add_image("white");
        flash.set_active(false);
        obj_levelup3[n] = &flash;
        txt_levelup3[n] =
            &ui::label(flash, "txt_levelup3", 0, 0, kCardW, 60, 30, engine::Text::Align::Center);
    }
    // The windows tab 3 opens.
    const float bar_y = -h / 2 + kBar / 2 + 2;
    // A caption's position is the number tested in the button's handler, so reordering the
    // captions means reordering those tests. The buttons stand at -w / 3, 0 and w / 3.
    static constexpr const char* kBars[3] = {"장비 제작", "제련 레벨", "제련석 변환"};
    for (int b = 0; b < 3; ++b) {
        ui::button(
            page, "bt_jr_window" + std::to_string(b), kBars[b], -w / 3 + w / 3 * b, bar_y,
            [this, b] {
                if (b == 0) openMakeItemWindow();
                if (b == 1) open_jr_system();
                if (b == 2)
                    if (auto* js = jr_system::Instance()) js->openWindow();
            },
            w / 3 - 12, kBar - 4, "bt_no");
    }

    // The crafting window: a page of eight entries per kind, the scrap iron held, the close.
    GameObject& mk = ui::window(root, "win_makeItem", 640, 720, ui::Back::popup);
    win_makeItem = &mk;
    GameObject& mp = ui::panel_of(mk);
    ui::text(mp, "txt_title", "장비 제작", 325, 500, 50, 32);
    constexpr float kPageH = 420;
    tab_make_item& tabs = tab_make_item::create(mp, kPageH);
    for (int k = 0; k < kRefineKinds; ++k) {
        GameObject& pg = *tabs.win_tab[static_cast<std::size_t>(k)];
        const RefineKind& rk = kRefineKindTable[static_cast<std::size_t>(k)];
        // Two rows of four: e % 4 is the column and e / 4, an integer division, the row. With a
        // page height of 420, entries 0 to 3 sit at y = 105 and entries 4 to 7 at y = -105.
        const float ew = pg.rect.size.x / 4, eh = kPageH / 2;
        for (int e = 0; e < kLadder; ++e) {
            const float x = -pg.rect.size.x / 2 + ew * (static_cast<float>(e % 4) + 0.5f);
            const float y = kPageH / 4 - eh * static_cast<float>(e / 4);
            GameObject& entry = ui::button(
                pg, "bt_make" + std::to_string(e), "", x, y, [this, k, e] { open_make(k, e); }, ew - 10,
                eh - 10, "box_row");
            ui::image(entry, "img_item",
                      "items/" + std::string(keys::word(rk.kind)) + "/" + std::to_string(rk.base + 1 + e), 0,
                      30, 96, 96);
            ui::label(entry, "txt_grade", 0, -42, ew - 12, 30, 19, engine::Text::Align::Center).text()->text =
                label(k, e) + "등급 " + noun(k);
            GameObject& cost =
                ui::label(entry, "txt_cost", 0, -72, ew - 16, 26, 17, engine::Text::Align::Center);
            // Reads the same kCraftIron entry that yes_makeItem() tests and jr_make_item()
            // deducts, so the price shown and the price taken cannot drift apart.
            cost.text()->text = "고철 " + std::to_string(kCraftIron[static_cast<std::size_t>(e)]) + "개";
            cost.text()->color = Color::rgba8(200, 206, 220, 255);
        }
    }
    GameObject& iron = ui::place(mp, "grp_iron", 0, -240, 560, 48);
    iron.add_image("box_info");
    ui::label(iron, "txt_caption", -130, 0, 260, 44, 22).text()->text = "보유 고철 덩어리";
    txt_make_win_iron = &ui::label(iron, "txt_make_win_iron", 120, 0, 240, 44, 24);
    ui::button(
        mp, "bt_close", "닫기", 0, -310, [this] { closeMakeItemWindow(); }, 200, 64);

    GameObject& msg = ui::window(root, "win_makeItemMsg", 540, 340, ui::Back::popup);
    win_makeItemMsg = &msg;
    GameObject& msgp = ui::panel_of(msg);
    txt_makeItemMsg = &ui::text(msgp, "txt_makeItemMsg", "", 60, 500, 100, 28);
    txt_makeItemMsg_sub = &ui::text(msgp, "txt_makeItemMsg_sub", "", -20, 500, 40, 22);
    txt_makeItemMsg_sub->text()->color = Color::rgba8(255, 200, 120, 255);
    ui::button(
        msgp, "bt_yes", "제작", -110, -110, [this] { yes_makeItem(); }, 190, 68);
    ui::button(
        msgp, "bt_no", "취소", 110, -110, [this] { no_makeItem(); }, 190, 68, "bt_no");

    // The refine-level window and its result.
    GameObject& lv = ui::window(root, "win_jr_sysetm", 620, 560, ui::Back::popup);
    win_jr_sysetm = &lv;
    GameObject& lp = ui::panel_of(lv);
    ui::text(lp, "txt_title", "제련 레벨", 230, 500, 56, 32);
    txt_jr_sysetm_point = &ui::text(lp, "txt_jr_sysetm_point", "", 170, 500, 44, 26);
    txt_jr_sysetm_point->text()->color = Color::rgba8(140, 220, 255, 255);
    // The rows sit at y = 80, -30 and -140. Row i shows and buys kJrLevels[i], and that index is
    // also the number sent to the server.
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        GameObject& row = ui::place(lp, "row" + std::to_string(i), 0, 80 - 110 * i, 580, 100);
        row.add_image("box_row");
        txt_jr_lv[n] = &ui::label(row, "txt_jr_lv", -200, 22, 160, 34, 26);
        txt_jr_spec[n] = &ui::label(row, "txt_jr_spec", -90, -20, 340, 32, 21);
        GameObject& price = ui::label(row, "txt_price", 80, 22, 160, 30, 19);
        price.text()->text = std::to_string(kJrLevels[n].price) + " 포인트";
        price.text()->color = Color::rgba8(200, 206, 220, 255);
        ui::button(
            row, "bt_jr_lv", "강화", 210, 0, [this, i] { level_up_jr_lv(i); }, 130, 70);
    }
    ui::button(
        lp, "bt_close", "닫기", 0, -240, [this] { close_jr_system(); }, 200, 60);
    GameObject& lr = ui::window(root, "jr_result", 460, 300, ui::Back::popup);
    jr_result = &lr;
    txt_jr_result1 = &ui::text(ui::panel_of(lr), "txt_jr_result1", "", 90, 420, 50, 32);
    txt_jr_result2 = &ui::text(ui::panel_of(lr), "txt_jr_result2", "", 20, 420, 70, 24);
    ui::button(
        ui::panel_of(lr), "bt_ok", "확인", 0, -100, [this] { close_jr_reulst(); }, 200, 64);

    // The refining result, over the crafting window too.
    GameObject& rst = ui::window(root, "win_jr_rst", 480, 300, ui::Back::popup);
    // open_jr_result() uses this pop-up for a refining success, a crafting success and a shortage
    // of scrap iron.
    win_jr_rst = &rst;
    txt_jr_rst = &ui::text(ui::panel_of(rst), "txt_jr_rst", "", 40, 440, 140, 26);
    ui::button(
        ui::panel_of(rst), "bt_ok", "확인", 0, -100, [this] { ok_jr_result(); }, 200, 64);

    // Builds the window behind the third bar button, which looks it up through
    // jr_system::Instance() when pressed.
    jr_system::create(root);
}

// ---- refining ----

void game_enhence::chkJerunStep(int kind) {
    // Run this after a ladder key changes: refine_steps(), enhence4_up() and jr_make_item() work
    // from the cached step it writes, not from the keys. An unknown kind is ignored.
    const RefineKind* rk = refine_kind(kind);
    if (!rk) return;
    const auto n = static_cast<std::size_t>(kind);
    // Hidden first and shown again for a complete ladder, so a badge left from an earlier state
    // does not stay on the card.
    ui::show(img_jerun_finish[n], false);
    const int s = step_by_store(*rk);
    if (s == kLadder) ui::show(img_jerun_finish[n], true);
    *step_of(kind) = s;
    const std::array<const std::array<std::string, 9>*, kRefineKinds> sprites = {
        &spr_jr_gun, &spr_jr_helmet, &spr_jr_knife, &spr_jr_small_gun};
    ui::set_sprite(jr_img[n], (*sprites[n])[static_cast<std::size_t>(s)]);
    ui::set_text(jr_name[n], jr_str_name[kind]);
    ui::set_text(jr_sub_name[n], sub_name(kind, s));
    // With a complete ladder there is nothing left to buy, so the prices read 0 and the rate line
    // gives way to the completion text.
    const bool open = s < kLadder;
    const RefinePrice& p = kRefinePrice;
    ui::set_text(jr_item1[n], "제련석 " + std::to_string(open ? p.jr_ticket : 0) + "개");
    ui::set_text(jr_item2[n], "강화석 " + std::to_string(open ? p.enhence_stone : 0) + "개");
    ui::set_text(jr_item3[n], "강화파편 " + std::to_string(open ? p.enhence_pieace : 0) + "개");
    ui::set_text(jr_ruby[n], std::to_string(open ? p.ruby : 0) + " 루비");
    ui::set_text(jr_pro[n], open ? "(제작 확률 : " + garchar_table::rate_text(jr_gun_pro) + ")"
                                 : std::string(kTopText[kind]));
    ui::set_text(jr_item4[n], required(kind, s));
}

// Scrap iron is left out, as a success does not change it. Code that moves iron sets
// txt_item_cnt4_4 itself.
void game_enhence::refine_counters() {
    ui::set_text(txt_item_cnt4_1, count_text(keys::jr_ticket));
    ui::set_text(txt_item_cnt4_2, count_text(keys::enhence_stone));
    ui::set_text(txt_item_cnt4_3, count_text(keys::enhence_pieace));
    ui::set_text(txt_item_cnt4_5, count_text(keys::jr_point));
}

// The checks run in a fixed order and the first to fail picks the toast, so a player short of
// several things hears of one. Nothing is deducted here; the price is taken once the server has
// decided.
void game_enhence::enhence4_chk_item_enhence(int idx) {
    const RefineKind* rk = refine_kind(idx);
    if (!rk) return;
    // Returns void, which lets each check below refuse and leave in a single return statement.
    auto refuse_refine = [&](const std::string& message) {
        refuse();
        toast(message);
        levelUp3(idx, 1);
    };
    // The top entry alone decides that the ladder is finished, and index -1 on the next check is
    // the base grade.
    if (held(*rk, kLadder - 1)) return refuse_refine("현재 " + noun(idx) + " 제련 맥스입니다.");
    if (!held(*rk, -1)) return refuse_refine(kNoBase[idx]);
    const RefinePrice& p = kRefinePrice;
    const int step = store::get(keys::step);
    if (store::get(keys::jr_ticket) < p.jr_ticket) return refuse_refine("제련석이 부족합니다.");
    // The saved step must be above the bound, and equal to it is still too low. The lock is shown
    // over the tab again because the player reached the card without the stage it needs.
    if (step <= kRefineStepBound) {
        refuse_refine("스테이지 10-50을 클리어하세요.");
        ui::show(bt_lock3, true);
        return;
    }
    if (store::get(keys::ruby) < engine::BigInt(p.ruby)) return refuse_refine("루비가 부족합니다.");
    if (store::get(keys::enhence_stone) < p.enhence_stone) return refuse_refine("강화석이 부족합니다.");
    if (store::get(keys::enhence_pieace) < p.enhence_pieace) return refuse_refine("강화파편이 부족합니다.");
    // Comes last because may_send() can raise an alert of its own, which should not cover a
    // simpler refusal. A request still pending on the same flag ends the press silently.
    if (!may_send(&check_enhence3)) return;
    start_routine("jr_item_cnt_chk", jr_item_cnt_chk(idx));
}

engine::Routine game_enhence::jr_item_cnt_chk(int num) {
    // Set ahead of the co_await, so may_send() turns away further presses while the reply is
    // outstanding. Each outcome below except "dup" must clear it, or refining would stay blocked.
    check_enhence3 = true;
    engine::log("strNowJrStep : " + std::to_string(jrStep));
    engine::log("strNowJrhelmetStep : " + std::to_string(jrStep_helmet));
    engine::log("strNowJrKnifeStep : " + std::to_string(jrStep_knife));
    engine::log("strNowJrSmalGunStep : " + std::to_string(jrStep_smallGun));
    auto r = co_await request(&Communicator::fn_chk_jr_item, num, refine_steps());
    // "dup": the scene is on its way out; the flag stays.
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("zelk_chk_jr_item_v10.php: " + r.text());
    // Looked up after the wait, so the test uses the step as it stands when the reply arrives.
    const int* step = step_of(num);
    // A success needs a ladder step to grant; a reply for a complete ladder is not one the game
    // can have asked for.
    const bool can_grant = step && *step >= 0 && *step < kLadder;
    auto refused = [&](const char* message) {
        refuse();
        toast(message);
        check_enhence3 = false;
        levelUp3(num, 1);
    };
    // A request without a usable reply makes `r` false, fails each test in this chain and lands in
    // the last branch. So does an "ok" when can_grant is false, which leaves price and grade
    // untouched.
    if (r && r->is("nostone")) {
        refused("강화석이 부족합니다.");
    } else if (r && r->first_is("ok") && can_grant) {
        click();
        enhence4_up(num);
        check_enhence3 = false;
    } else if (r && r->first_is("fail") && step) {
        refuse();
        // Plays the flash, takes the price and clears the busy flag itself, so this branch needs
        // no reset.
        enhence4_fail(num);
    } else if (r && r->first_is("noruby")) {
        refused("루비가 부족합니다.");
    } else if (r && r->first_is("nopieace")) {
        refused("강화파편이 부족합니다.");
    } else if (r && r->first_is("nojr")) {
        refused("제련석이 부족합니다.");
    } else {
        refuse();
        toast(kCommFailure);
        check_enhence3 = false;
    }
}

void game_enhence::enhence4_up(int idx) {
    const RefineKind* rk = refine_kind(idx);
    if (!rk) return;
    // Copied before anything changes, because the points, the message and the key must all belong
    // to the same entry. At gun step 2 the reward is jrPoint_suc[2], the message names "KKK" and
    // entry 2 is set.
    const int s = *step_of(idx);
    if (s < 0 || s >= kLadder) return;
    levelUp3(idx, 0);
    const RefinePrice& p = kRefinePrice;
    if (auto* g = goodsManager::Instance()) {
        // The calc calls take signed changes: negative amounts are the price, the positive one is
        // the points reward for this step.
        g->calcEnhence_stone_count(-p.enhence_stone);
        g->calcEnhence_Pieace_count(-p.enhence_pieace);
        g->calcEnhence_jr_stone(-p.jr_ticket);
        g->calcRuby(engine::BigInt(-p.ruby));
        g->calcJr_point(jrPoint_suc[static_cast<std::size_t>(s)]);
    }
    // Follows the goods changes so that the labels show the counts after the purchase.
    refine_counters();
    open_jr_result(label(idx, s) + "등급 " + noun(idx) + " 제련에 성공하였습니다.");
    // The key is written before chkJerunStep() runs, since that call derives the new step from the
    // keys. In the other order the card would keep offering the grade just won.
    store::set(ladder_key(*rk, s), 1);
    store::save();
    chkJerunStep(idx);
    check_enhence3 = false;
}

// A failed attempt costs the full price and pays back scrap iron and points as consolation. No
// grade key changes, so the step and the card's texts need no refresh.
void game_enhence::enhence4_fail(int idx) {
    levelUp3(idx, 1);
    const RefinePrice& p = kRefinePrice;
    if (auto* g = goodsManager::Instance()) {
        g->calcEnhence_stone_count(-p.enhence_stone);
        g->calcEnhence_Pieace_count(-p.enhence_pieace);
        g->calcEnhence_jr_stone(-p.jr_ticket);
        g->calcRuby(engine::BigInt(-p.ruby));
        g->calcEnhence_Iron(kFailIron);
        g->calcJr_point(kFailPoints);
    }
    refine_counters();
    // The iron count is set separately because refine_counters() does not cover it.
    ui::set_text(txt_item_cnt4_4, count_text(keys::iron_cnt));
    check_enhence3 = false;
    toast("장비 제련 실패");
}

// A status other than 0 or 1 is ignored, and a card number outside 0 to 3 passes null objects
// instead of reading past the arrays. The first argument is null because these cards have a flash
// and a text but no separate badge.
void game_enhence::levelUp3(int obj, int status) {
    if (status != 0 && status != 1) return;
    auto at = [](const KindArray& a, int i) {
        return i >= 0 && i < 4 ? a[static_cast<std::size_t>(i)] : nullptr;
    };
    start_routine(
        "levelUp3",
        growth::level_flash(static_cast<GameObject*>(nullptr), at(obj_levelup3, obj), at(txt_levelup3, obj),
                            status == 0 ? growth::Flash::level_up : growth::Flash::refused));
}

void game_enhence::open_jr_result(const std::string& msg) {
    ui::show(win_jr_rst, true);
    ui::set_text(txt_jr_rst, msg);
}

void game_enhence::ok_jr_result() {
    click();
    ui::show(win_jr_rst, false);
}

// ---- crafting ----

void game_enhence::openMakeItemWindow() {
    click();
    ui::show(win_makeItem, true);
    // Read from the store at each opening, so iron gained from failed attempts since the last one
    // is included.
    ui::set_text(txt_make_win_iron, count_text(keys::iron_cnt) + " 개");
}

void game_enhence::closeMakeItemWindow() {
    click();
    ui::show(win_makeItem, false);
}

void game_enhence::open_make(int kind, int idx) {
    click();
    ui::show(win_makeItemMsg, true);
    if (idx < 0 || idx >= kLadder) return;
    ui::set_text(txt_makeItemMsg, label(kind, idx) + "등급 " + noun(kind) + " (을)를\n제작하시겠습니까?");
    ui::set_text(txt_makeItemMsg_sub,
                 "(고철덩어리 " + std::to_string(kCraftIron[static_cast<std::size_t>(idx)]) + "개 차감)");
    // Just the ladder entry is remembered. The kind serves the texts here, and yes_makeItem()
    // takes it from the selected page.
    now_make_tab = idx;
}

void game_enhence::no_makeItem() {
    click();
    ui::show(win_makeItemMsg, false);
}

void game_enhence::yes_makeItem() {
    auto* tabs = tab_make_item::Instance();
    // Without the tab component the kind falls back to 0, the gun.
    const int kind = tabs ? tabs->now_tab : 0, k = now_make_tab;
    const RefineKind* rk = refine_kind(kind);
    if (!rk || k < 0 || k >= kLadder) return;
    // The ladder below the target, nearest first; the base grade is entry -1.
    for (int below = k - 1; below >= -1; --below) {
        if (!held(*rk, below)) {
            refuse();
            toast(needed(kind, below));
            return;
        }
    }
    if (store::get(ladder_key(*rk, k)) == 1) {
        refuse();
        toast(already_owned(kind, k));
        return;
    }
    // Iron is compared after the grade checks, so a player who lacks a lower grade hears of that
    // and not of the price.
    const int cost = kCraftIron[static_cast<std::size_t>(k)];
    if (store::get(keys::iron_cnt) < cost) {
        refuse();
        ui::show(win_makeItemMsg, false);
        open_jr_result("고철 덩어리가 부족합니다.\n필요 개수: " + std::to_string(cost) + "개");
        return;
    }
    ui::show(win_makeItemMsg, false);
    start_routine("jr_make_item", jr_make_item(kind));
}

engine::Routine game_enhence::jr_make_item(int num) {
    auto r = co_await request(&Communicator::fn_jr_make_item, num, refine_steps());
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("zelk_jr_make_v9.php: " + r.text());
    // The position of a token is its refine kind: "ok" is the gun, "ok2" the helmet, "ok3" the
    // knife and "ok4" the small gun.
    static constexpr const char* kTokens[kRefineKinds] = {"ok", "ok2", "ok3", "ok4"};
    int kind = -1;
    // A failed request ends the loop before the first test, leaving kind at -1 so that the error
    // branches decide.
    for (int t = 0; r && t < kRefineKinds; ++t)
        if (r->first_is(kTokens[t])) kind = t;
    if (kind >= 0) {
        // The token names the kind; the grade is the one after the highest held now.
        click();
        const RefineKind& rk = kRefineKindTable[static_cast<std::size_t>(kind)];
        const int s = *step_of(kind);
        // A ladder already complete has no entry to grant and no iron price, so the grant is
        // skipped while the counters and the card are still redrawn.
        if (s >= 0 && s < kLadder) {
            open_jr_result(label(kind, s) + "등급 " + noun(kind) + " 제작에 성공하였습니다.");
            store::set(ladder_key(rk, s), 1);
            if (auto* g = goodsManager::Instance())
                g->calcEnhence_Iron(-kCraftIron[static_cast<std::size_t>(s)]);
        }
        store::save();
        ui::set_text(txt_item_cnt4_4, count_text(keys::iron_cnt));
        ui::set_text(txt_item_cnt4_5, count_text(keys::jr_point));
        ui::set_text(txt_make_win_iron, count_text(keys::iron_cnt) + " 개");
        // Last, because it rebuilds the step from the key set above. The next request and the next
        // grant both depend on that step.
        chkJerunStep(kind);
    } else if (r && r->first_is("fail")) {
        refuse();
    } else if (r && r->first_is("noiron")) {
        refuse();
        toast("고철 덩어리가 부족합니다.");
    } else {
        refuse();
        toast(kCommFailure);
    }
}

// ---- the refine-point levels ----

void game_enhence::open_jr_system() {
    click();
    ui::show(win_jr_sysetm, true);
    setJrsystem();
}

void game_enhence::close_jr_system() {
    click();
    ui::show(win_jr_sysetm, false);
}

// Writes the point count to the window and to the tab's own counter, so the two agree after a
// purchase.
void game_enhence::setJrsystem() {
    const int points = store::get(keys::jr_point);
    ui::set_text(txt_jr_sysetm_point, std::to_string(points) + " 포인트");
    ui::set_text(txt_item_cnt4_5, std::to_string(points));
    for (std::size_t i = 0; i < kJrLevels.size(); ++i) {
        const JrLevel& l = kJrLevels[i];
        // Held in 64 bits so that the product with per_level is not computed in 32. With a
        // per_level of 2, level 7 would read 14%.
        const std::int64_t level = store::get(l.key);
        ui::set_text(txt_jr_lv[i], "LV." + std::to_string(level));
        ui::set_text(txt_jr_spec[i], std::string(l.effect) + std::to_string(level * l.per_level) + "%");
    }
}

// Points equal to the price are enough. This spares a request that the server would answer with
// "no"; the points are taken after its "ok".
void game_enhence::level_up_jr_lv(int idx) {
    if (idx < 0 || idx >= static_cast<int>(kJrLevels.size())) return;
    if (store::get(keys::jr_point) < kJrLevels[static_cast<std::size_t>(idx)].price) {
        open_jr_reulst(false, "제련 포인트가 부족합니다.");
        return;
    }
    start_routine("jr_system_enhence", jr_system_enhence(idx));
}

engine::Routine game_enhence::jr_system_enhence(int num) {
    auto r = co_await request(&Communicator::fn_jr_enhence, num);
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("zelk_jr_enhence.php: " + r.text());
    // The server's own finding of too few points, worded like the check made on the device.
    if (r && r->is("no")) {
        refuse();
        open_jr_reulst(false, "제련 포인트가 부족합니다.");
    } else if (r && r->first_is("ok")) {
        click();
        // The level raised is the one the reply names.
        auto k = r->int_at(1);
        // Price, level and message all come from this index and not from `num`. If it is absent or
        // outside the table, no points are taken and no level is raised.
        if (k && *k >= 0 && *k < static_cast<int>(kJrLevels.size())) {
            const JrLevel& l = kJrLevels[static_cast<std::size_t>(*k)];
            if (auto* g = goodsManager::Instance()) g->calcJr_point(-l.price);
            store::add(l.key, 1);
            store::save();
            open_jr_reulst(true, l.done);
            // Runs after both the points and the level have changed, as it redraws the rows from
            // the store.
            setJrsystem();
        }
    } else {
        refuse();
        toast(kCommFailure);
    }
}

// `result` picks the heading, and `msg` carries the reason or the level's own completion text.
void game_enhence::open_jr_reulst(bool result, const std::string& msg) {
    ui::show(jr_result, true);
    ui::set_text(txt_jr_result1, result ? "강화 완료!" : "강화 실패!");
    ui::set_text(txt_jr_result2, msg);
}

void game_enhence::close_jr_reulst() { ui::show(jr_result, false); }

}  // namespace game
