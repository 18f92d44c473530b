/*
 * Builds the player's stat window, a list of numbered rows, and fills it from the store, the
 * damage model and the data tables. create makes the rows once and keeps a pointer to each value
 * label; from then on a slot number is the only link between a caption and its value. Opening the
 * window runs setMyspec, which rewrites the values, so nothing shown is kept as state of its own.
 * The level and kill rows have their own refresh, which setMyspec also calls. The percentages are
 * worked out here from counts and weights for display, while the damage figures come from
 * spec_manager's chains.
 */
#include "game/collection/Game_myspec.hpp"

#include <cstdio>
#include <string>

#include "common/keys/all.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/items/item_model.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::BigInt;
using engine::GameObject;

// The caption of each slot, in slot order.
constexpr const char* kCaptions[Game_myspec::kSlots] = {
    "닉네임", "랭킹", "계급", "진행 스테이지", "공격 속도", "기준 수치", "공격력", "크리티컬 데미지",
    "관통 데미지", "헤드샷 데미지", "크리티컬 확률", "관통 확률", "헤드샷 확률", "신발 골드 보너스",
    "패키지 공격력", "보급품1 크리티컬", "보급품3 쿨타임", "보급품8 쿨타임", "보급품9 보스 시간",
    "보급품10 강화 비용", "패키지 골드", "훈장 1-5", "보급품4", "보급품5", "보급품6", "보급품7",
    "보급품2", "광고 버프 공격력", "광고 버프 골드", "훈장 6-10", "어빌리티 공격력", "어빌리티 크리티컬",
    "어빌리티 관통", "어빌리티 헤드샷", "짬밥", "호랑이 짬밥", "총 강화", "조끼 강화", "뚜껑 강화",
    "총 특수 강화", "조끼 특수 강화", "뚜껑 특수 강화", "슈퍼 데미지", "슈퍼 확률", "호랑이 짬밥2",
    "최종 장비", "음식1", "음식2", "음식3", "음식4", "음식5", "음식6", "음식7", "음식8", "음식9",
    "훈장 11-15", "호랑이 짬밥3", "호랑이 짬밥4", "칼 강화", "칼 특수 강화", "어빌리티 슈퍼",
    "보상 조각 1-5", "보상 조각 6-10", "보상 조각 11-14", "보상 조각 15-19", "어빌리티 공격력2",
    "어빌리티 크리티컬2", "어빌리티 관통2", "어빌리티 헤드샷2", "어빌리티 슈퍼2", "총 제련", "조끼 제련",
    "뚜껑 제련", "칼 제련", "총 초월", "조끼 초월", "뚜껑 초월", "칼 초월", "성장 레벨", "총알",
    "처치한 몬스터", "처치한 보스", "권총 강화", "권총 특수 강화", "권총 제련", "권총 초월", "훈장 16-20",
    "제련 포인트1", "제련 포인트2", "제련 포인트3"};

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}
std::string big(const BigInt& v) { return numToStr::format(v); }
std::string big_pct(const BigInt& v) { return "+" + big(v) + "%"; }
std::string plain_pct(std::int64_t v) { return "+" + std::to_string(v) + "%"; }

// One count times its percent per unit, so 3 at weight 30 reads 90. Going through count_percent
// gives the sheet the same floor at 0 and the same saturation as that helper, instead of a raw
// product.
std::int64_t pct(const keys::Key<std::int32_t>& k, std::int32_t weight) {
    return spec_manager::count_percent(store::get(k), weight);
}
// Counts n = first .. first + weights.size() - 1 of a numbered family, weighted.
template <class Family>
std::int64_t weighted(const Family& f, int first, std::initializer_list<std::int32_t> weights) {
    // The sum is 64-bit because each term may already be saturated at the 32-bit limit. Counts 2,
    // 0, 1 with weights 10, 20, 30 give 20 + 0 + 30 = 50.
    std::int64_t sum = 0;
    int n = first;
    for (std::int32_t w : weights) sum += pct(f(n++), w);
    return sum;
}
// A table number shown as a big integer, or 0 for a missing row.
BigInt cell(const double* v) { return v ? BigInt::from_cell(*v) : BigInt(0); }

}  // namespace

// The button callbacks hold the component by reference, so it must live as long as the windows and
// the field button. With a null field no opening button is made, and the window has to be opened
// through openWindow.
Game_myspec& Game_myspec::create(GameObject& parent, GameObject* field) {
    GameObject& obj = parent.add_child("Game_myspec");
    Game_myspec& s = obj.add_component<Game_myspec>();

    GameObject& win = ui::window(parent, "win_myspec", 680, 1060, ui::Back::main);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "내 정보", 490, 600, 50, 34);
    s.img_mark = &ui::image(panel, "img_mark", "", -270, 490, 56, 56);
    ui::List& list = ui::List::create(panel, "list", 0, -10, 640, 900, 40, 2);
    // The loop index is the slot number that put uses later. Moving a caption without moving its
    // slot in setMyspec would show a value under the wrong name.
    for (int i = 0; i < kSlots; ++i) {
        GameObject& row = list.add_row("slot" + std::to_string(i));
        ui::full(row, "bg").add_image("box_row");
        ui::label(row, "txt_caption", -150, 0, 300, 36, 20).text()->text = kCaptions[i];
        s.txt_mySpec[static_cast<std::size_t>(i)] =
            &ui::label(row, "txt_mySpec" + std::to_string(i), 150, 0, 300, 36, 20, engine::Text::Align::Right);
    }
    ui::button(panel, "bt_unit", "단위", -220, -490, [&s] { s.openWinUnit(); }, 180, 60, "bt_no");
    ui::button(panel, "bt_collect", "세트 효과", 0, -490, [&s] { s.openWinCollect(); }, 180, 60, "bt_no");
    ui::button(panel, "bt_close", "닫기", 220, -490, [&s] { s.closeWindow(); }, 180, 60);
    s.win_myspec = &win;

    GameObject& unit = ui::window(parent, "win_unit", 560, 420, ui::Back::popup);
    GameObject& up = ui::panel_of(unit);
    ui::text(up, "txt_unit", "숫자 단위\n\n만 = 10^4, 억 = 10^8, 조 = 10^12\n경 = 10^16, 해 = 10^20", 40, 500, 260, 24);
    ui::button(up, "bt_close", "닫기", 0, -150, [&s] { s.closeWinUnit(); }, 180, 60);
    s.win_unit = &unit;
    s.build_set_window(parent);

    if (field) {
        GameObject& bt = ui::button(*field, "bt_myspec", "내 정보", 195, 240, [&s] { s.openWindow(); }, 100, 46);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 22;
    }
    return s;
}

void Game_myspec::openWindow() {
    // A refusal from modeCheck leaves before the sound and the window; without a mode_check
    // instance the window opens freely.
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_myspec, true);
    setMyspec();
}

void Game_myspec::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_myspec, false);
}

void Game_myspec::openWinUnit() { ui::show(win_unit, true); }
void Game_myspec::closeWinUnit() { ui::show(win_unit, false); }

// Needs only the store and the labels, not spec_manager, so these three rows can be brought up to
// date without recomputing the whole sheet.
void Game_myspec::refreshLevelSys() {
    ui::set_text(txt_mySpec[78], "LV " + std::to_string(store::get(keys::char_lv)));
    ui::set_text(txt_mySpec[80], big(store::get(keys::total_kills)));
    ui::set_text(txt_mySpec[81], big(store::get(keys::total_boss_kills)));
}

void Game_myspec::setMyspec() {
    auto* sm = spec_manager::Instance();
    // Without the damage model nothing is written, and the rows keep the text they had.
    if (!sm) return;
    // Brings speed up to date for slot 4. It also rolls a hit, so power, isCritical and
    // criticalStep of the shared spec_manager are replaced each time the sheet is filled.
    sm->setSpec();
    auto put = [this](int slot, const std::string& t) { ui::set_text(txt_mySpec[static_cast<std::size_t>(slot)], t); };
    using keys::Kind;

    put(0, store::get(keys::nickname) + " #" + store::get(keys::usertag));
    put(1, std::to_string(store::get(keys::rank)) + "위");
    const int mark = store::get(keys::mark);
    if (auto* r = Game_rank::Instance()) {
        static const std::string kNone;
        put(2, battle::at(r->str_degree, mark, kNone));
        ui::set_sprite(img_mark, battle::at(r->spr_mark, mark, kNone));
    }
    const int s = store::get(keys::step);
    // The last substage belongs to the stage it ends: step 100 shows 2-50 and step 101 shows 3-1.
    const int stage = s % 50 != 0 ? s / 50 + 1 : s / 50;
    const int sub = s % 50 != 0 ? s % 50 : 50;
    put(3, "스테이지 " + std::to_string(stage) + "-" + std::to_string(sub));
    refreshLevelSys();
    // speed is the seconds between shots, so its inverse is shots per second: 0.25 reads 4.0. An
    // interval of 0 shows 0.0 instead of dividing by it.
    put(4, "초당 " + fixed(sm->speed > 0 ? 1.0 / sm->speed : 0, 1) + "발");
    put(5, "1000");
    // The damage rows nest in a fixed order: the base attack, then the tier's own chain, then
    // finalDamage. Each percent step truncates, so swapping the calls could change the figures.
    put(6, big(sm->finalDamage(sm->getDamage())));
    put(7, big(sm->finalDamage(sm->getCriDamage(sm->getDamage()))));
    put(8, big(sm->finalDamage(sm->getPassDamage(sm->getDamage()))));
    put(9, big(sm->finalDamage(sm->getHeadDamage(sm->getDamage()))));
    put(42, big(sm->finalDamage(sm->getSuperDamage(sm->getDamage()))));
    put(21, big_pct(weighted(keys::order_num, 1, {10, 20, 30, 40, 50})));
    put(29, big_pct(weighted(keys::order_num, 6, {10, 20, 30, 40, 50})));
    put(55, big_pct(weighted(keys::order_num, 11, {10, 20, 30, 40, 50})));
    put(86, big_pct(weighted(keys::order_num, 16, {1, 2, 3, 4, 5})));
    put(79, big_pct(weighted(keys::cnt_bullet, 1, {10, 20, 30, 40, 50})));
    // Slot and key pairs that share the weight 10. The slots are listed by hand because the
    // captions of this group are not contiguous.
    const std::pair<int, const keys::Key<std::int32_t>*> tens[] = {
        {30, &keys::ability_atk},   {31, &keys::ability_cri},   {32, &keys::ability_pass},  {33, &keys::ability_head},
        {60, &keys::ability_super}, {65, &keys::ability_atk2},  {66, &keys::ability_cri2},  {67, &keys::ability_pass2},
        {68, &keys::ability_head2}, {69, &keys::ability_super2}};
    for (auto [slot, k] : tens) put(slot, big_pct(pct(*k, 10)));
    put(34, big_pct(pct(keys::jjambab_lv, 200)));
    put(35, big_pct(pct(keys::jjam_tiger, 1500)));
    put(44, big_pct(pct(keys::jjam_tiger2, 4000)));
    put(56, big_pct(pct(keys::jjam_tiger3, 200)));
    put(57, big_pct(pct(keys::jjam_tiger4, 2000)));
    // The equipment tiers: the first of each kind x 30, the second x 750, the third x 1500 and the
    // fourth x 1000, for gun, jjokki, helmet, knife and small gun.
    struct Tier {
        // The four slots follow the tier order, first to fourth, which fixes the weight each one
        // gets below. A fourth-tier gun level of 3 lands in slot 74 as 3 x 1000 = 3000 percent.
        Kind kind;
        int slots[4];
    };
    static constexpr Tier kTiers[] = {{Kind::gun, {36, 39, 70, 74}},
                                      {Kind::jjokki, {37, 40, 71, 75}},
                                      {Kind::helmet, {38, 41, 72, 76}},
                                      {Kind::knife, {58, 59, 73, 77}},
                                      {Kind::small_gun, {82, 83, 84, 85}}};
    for (const Tier& t : kTiers) {
        put(t.slots[0], big_pct(pct(keys::kind_enhence(t.kind), 30)));
        put(t.slots[1], big_pct(pct(keys::kind_enhence_n(t.kind, 2), 750)));
        put(t.slots[2], big_pct(pct(keys::kind_enhence_n(t.kind, 3), 1500)));
        put(t.slots[3], big_pct(pct(keys::kind_enhence_n(t.kind, 4), 1000)));
    }
    {
        const int lv3 = store::get(keys::item_enhence3);
        const auto* ge = game_enhence::Instance();
        // Levels start at 1 and rows at 0, so level 1 reads row 0. Level 0, a missing table or a
        // missing row leaves the pointer null, and cell turns that into 0.
        const auto* row = ge && ge->exl_item_lv3 && lv3 >= 1 ? ge->exl_item_lv3->find(0, lv3 - 1) : nullptr;
        put(45, big_pct(cell(row ? &row->atk : nullptr)));
    }
    // Counts 4 to 7 fill slots 22 to 25; the food loop below fills 46 to 54 in the same way.
    for (int k = 4; k <= 7; ++k) put(22 + k - 4, big_pct(pct(keys::supply_cnt(k), 200)));
    for (int f = 1; f <= 9; ++f) put(46 + f - 1, big_pct(pct(keys::food_cnt(f), foodbf)));
    put(61, big_pct(weighted(keys::cnt_parch, 1, {200, 400, 600, 800, 1000})));
    put(62, big_pct(weighted(keys::cnt_parch, 6, {200, 400, 600, 800, 1000})));
    // This group has four members, 11 to 14, so the next one starts at 15 and its weights begin
    // again at 200.
    put(63, big_pct(weighted(keys::cnt_parch, 11, {200, 400, 600, 800})));
    put(64, big_pct(weighted(keys::cnt_parch, 15, {200, 400, 600, 800, 1000})));
    put(87, plain_pct(pct(keys::jr_level(1), 1000)));
    put(88, plain_pct(pct(keys::jr_level(2), 5000)));
    put(89, plain_pct(pct(keys::jr_level(3), 10000)));
    // The chances of the enhancement rows; a level past the table reads as 0.
    const auto* en = sm->en_table ? sm->en_table->find(0, store::get(keys::enhence_lv(5)) - 1) : nullptr;
    // The same pointer is reused for the four chance rows, so each put must come before the next
    // lookup. Levels are 1-based here too, hence the - 1.
    put(10, fixed(en ? en->cri_pro : 0, 2) + "%");
    en = sm->en_table ? sm->en_table->find(0, store::get(keys::enhence_lv(6)) - 1) : nullptr;
    put(11, fixed(en ? en->pass_pro : 0, 2) + "%");
    en = sm->en_table ? sm->en_table->find(0, store::get(keys::enhence_lv(7)) - 1) : nullptr;
    put(12, fixed(en ? en->head_pro : 0, 2) + "%");
    en = sm->en_table ? sm->en_table->find(0, store::get(keys::enhence_lv(9)) - 1) : nullptr;
    put(43, fixed(en ? en->super_pro : 0, 2) + "%");
    {
        const auto* mm = MonsterManager::Instance();
        const auto* row = mm && mm->itemTb ? mm->itemTb->find(0, store::get(keys::equipped(Kind::foot))) : nullptr;
        put(13, big_pct(cell(row ? &row->foot : nullptr)));
    }
    put(26, big_pct(pct(keys::supply_cnt(2), 300)));
    put(20, big_pct(spec_manager::package_percent(&data::row::exl_package::effect_gold)));
    const std::int32_t adv = store::get(keys::item_advertise);
    // An absent ad buff comes back as an empty optional and is shown as +0%.
    put(28, big_pct(spec_manager::ad_buff_percent(store::get(keys::ad2On), adv).value_or(0)));
    put(27, plain_pct(spec_manager::ad_buff_percent(store::get(keys::ad1On), adv).value_or(0)));
    put(14, big_pct(spec_manager::package_percent(&data::row::exl_package::effect_atk)));
    // A base of 2.5 plus 0.02 for each item in stock: 100 items read 4.50%. The supply rows below
    // have no base and start from 0.
    put(15, fixed(2.5 + 0.02 * items::stock(items::kSupply, 1), 2) + "%");
    put(16, "-" + fixed(0.1 * items::stock(items::kSupply, 3), 1) + "%");
    put(17, "-" + fixed(0.1 * items::stock(items::kSupply, 8), 1) + "%");
    put(18, "+" + fixed(0.05 * items::stock(items::kSupply, 9), 2) + "초");
    put(19, "-" + fixed(0.7 * items::stock(items::kSupply, 10), 1) + "%");
}

}  // namespace game
