/*
 * Drives the guide chain from the stored step and its progress: it draws the panel, decides when a
 * step is complete, pays its rubies and shows the next help text. A GuideProgress event or a
 * direct call enters chk_guide, and a step that is due goes on to getGuidRwd, which pays, moves
 * the stored step, saves and redraws through setinit. The step and the progress live in the store,
 * and the methods read them there rather than keep a copy, so the order of writes and reads
 * matters.
 */
#include "game/meta/guide_quest.hpp"

#include "common/data/cell.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// Indexed by the stored step. Entries 0 to 12 belong to the steps, and entry 13 to the value a
// finished chain has.
constexpr std::array<const char*, 14> kHelp = {
    "아래 강화 탭에서\n가장 위에 있는 공격력을 5회 강화하세요.",
    "우측 몬스터를 10마리 처치하세요.\n게임은 자동으로 진행됩니다.",
    "보스 몬스터를 1회 클리어하세요.\n우측 상단 보스 잡기 버튼을 누르시면\n보스가 등장합니다.\n<color=#EFB84A>(퀘스트 "
    "완료 시 뽑기 활성화)</color>",
    "아래 뽑기 탭에서\n아무 장비나 1회 뽑기를 하세요.\n<color=#EFB84A>(퀘스트 완료 시 아래 아이템 버튼 "
    "활성화)</color>",
    "아래 아이템 탭에서\n아무 장비나 장착하세요.\n<color=#EFB84A>(퀘스트 완료 시 아래 업적 버튼 활성화)</color>",
    "우측 위 세 번째 미션 탭에서\n미션 보상을 받으세요.",
    "아래 강화 탭에서\n치명타 공격력을 10회 강화하세요.",
    "아래 강화 탭에서\n치명타 확률을 10회 강화하세요.",
    "스테이지 1-10으로 이동하여\n보스를 처치하세요.\n(우측 상단 스테이지 버튼으로 이동 가능)",
    "스테이지 1-20으로 이동하여\n보스를 처치하세요.\n(우측 상단 스테이지 버튼으로 이동 가능)\n<color=#EFB84A>(퀘스트 "
    "완료 시 고지전투1 활성화)</color>",
    "스테이지 1-30으로 이동하여\n최종 보스를 처치하세요.\n(우측 상단 스테이지 버튼으로 이동 가능)",
    "스테이지 1-40으로 이동하여\n보스를 처치하세요.\n(우측 상단 스테이지 버튼으로 이동 가능)",
    "스테이지 1-50으로 이동하여\n보스를 처치하세요.\n(우측 상단 스테이지 버튼으로 이동 가능)",
    "준비중...",
};

// Steps 8 to 12 ask for one boss each: their task text goes without numbers.
bool boss_step(int guide) { return guide >= 8 && guide <= 12; }

// Entries count from 0 while the enhence_lv keys count from 1, so entry 0 is the cap of
// enhence_lv(1). The constants stand in while there is no list instance.
int cap(std::size_t entry) {
    auto* list = bottom_tab_enhence_list::Instance();
    return list ? list->enhenceLvMax[entry] : bottom_tab_enhence_list::kCaps[entry];
}

void refresh_locks() {
    if (auto* ml = menu_lock::Instance()) ml->setLock();
}

}  // namespace

guide_quest::guide_quest(const data::exl_guide_quest* table) : exl_guide(table) {
    // Only the Single's own instance subscribes, so one event is not handled twice.
    if (is_instance())
        on_progress_ = events().on<GuideProgress>([this](const GuideProgress& e) { chk_guide(e.step); });
}

guide_quest& guide_quest::create(GameObject& parent, GameObject& panel_parent) {
    GameObject& obj = ui::full(parent, "guide_quest");
    guide_quest& g = obj.add_component<guide_quest>();

    GameObject& panel = ui::full(panel_parent, "win_guide");
    panel.add_image("guide_panel").color = engine::Color::rgba8(16, 19, 24, 220);
    // Places are measured from the panel's centre: -w / 2 + 40 is 40 in from the left edge and w /
    // 2 - 35 is 35 in from the right, whatever the width.
    const float w = panel_parent.rect.size.x;
    ui::image(panel, "icon_guide", "icon_guide", -w / 2 + 40, 0, 52, 52);
    g.txt_guide_step = &ui::place(panel, "txt_guide_step", -w / 2 + 160, 20, 220, 34);
    g.txt_guide_step->add_text().font_size = 22;
    g.txt_guide_contents = &ui::place(panel, "txt_guide_contents", -10, -16, w - 280, 40);
    g.txt_guide_contents->add_text().font_size = 22;
    ui::image(panel, "icon_ruby", "icon_ruby", w / 2 - 150, 0, 36, 36);
    g.txt_guide_rwd = &ui::place(panel, "txt_guide_rwd", w / 2 - 100, 0, 70, 34);
    g.txt_guide_rwd->add_text().font_size = 24;
    ui::button(panel, "bt_show_guide", "?", w / 2 - 35, 0, [&g] { g.bt_show_guide(); }, 50, 50, "bt_help");
    g.win_guide = &panel;

    // A card over the tab windows (drawn after them), below the guide panel: the battle stays in
    // play while it is up.
    const float below = panel_parent.rect.position.y - panel_parent.rect.size.y / 2 - 195;
    // Half of the card's height is 185, so the 195 in the offset leaves a gap of 10 under the
    // panel's lower edge.
    GameObject& help = ui::place(obj, "window_guide_help", 0, below, 600, 370);
    help.add_image("popup_guide_help");
    help.set_active(false);
    ui::closes_on_back(help, ui::Back::popup);
    GameObject& hp = help;
    ui::text(hp, "txt_title", "가이드 퀘스트", 150, 540, 50, 32);
    g.txt_guide_help = &ui::text(hp, "txt_guide_help", "", 10, 540, 220, 26);
    ui::button(hp, "bt_close_guide_help", "확인", 0, -140, [&g] { g.close_guideHelp(); });
    g.window_guide_help = &help;
    return g;
}

void guide_quest::start() {
    const int guide = store::get(keys::guide);
    if (guide == kSteps) {
        ui::show(win_guide, false);
        return;
    }
    // Fills 14 of the 15 entries; the last stays empty, and open_guideHelp opens nothing for an
    // empty text.
    for (std::size_t i = 0; i < kHelp.size(); ++i) str_guide_help[i] = kHelp[i];
    setinit(guide);
    open_guideHelp();
    guideRuby = 0;
}

// With a stored amount of 3, a count of 5 and the unit "회" this gives "contents (3회 / 5회)".
std::string guide_quest::progress_text(const data::row::exl_guide_quest& row) const {
    return row.contents + " (" + std::to_string(store::get(keys::guide_amount)) + row.unit + " / " +
           std::to_string(data::to_int(row.count)) + row.unit + ")";
}

// The argument picks the row and the number shown, counted from 1 for the player, while the stored
// step decides whether the panel shows at all and whether the text carries numbers. Callers
// therefore pass the stored step.
void guide_quest::setinit(int step) {
    const int guide = store::get(keys::guide);
    // Has to come before the table is read: after the last step getGuidRwd calls this with 13,
    // which is the end of the chain and not a step.
    if (guide == kSteps) {
        ui::show(win_guide, false);
        return;
    }
    const auto& row = exl_guide->row(step);
    ui::set_text(txt_guide_step, "가이드 퀘스트 " + std::to_string(step + 1));
    ui::set_text(txt_guide_rwd, "x" + std::to_string(data::to_int(row.reward)));
    ui::set_text(txt_guide_contents, boss_step(guide) ? row.contents : progress_text(row));
}

void guide_quest::chk_guide(int step) {
    const auto& row = exl_guide->row(step);
    const int guide = store::get(keys::guide);
    if (!boss_step(guide)) ui::set_text(txt_guide_contents, progress_text(row));
    const int count = data::to_int(row.count);
    // Once getGuidRwd has moved the stored step on, a repeated report of the old step no longer
    // matches here.
    bool due = store::get(keys::guide_amount) >= count && guide == step;
    if (!due) {
        // A stat at its cap cannot be bought further: its step is done.
        const bool capped = (guide == 0 && store::get(keys::enhence_lv(1)) >= cap(0)) ||
                            (guide == 6 && store::get(keys::enhence_lv(2)) >= cap(1)) ||
                            (guide == 7 && store::get(keys::enhence_lv(5)) >= cap(4));
        if (capped) {
            // The count goes on both sides in place of the stored amount: for 5 it reads "(5회/
            // 5회)".
            const std::string n = std::to_string(count) + row.unit;
            ui::set_text(txt_guide_contents, row.contents + " (" + n + "/ " + n + ")");
            due = true;
        }
    }
    if (due) getGuidRwd(step);
    // Runs after the reward, because setLock reads the stored step: the menu that a step opens
    // loses its overlay in the same call.
    refresh_locks();
}

void guide_quest::getGuidRwd(int step) {
    const int reward = data::to_int(exl_guide->row(step).reward);
    // Only the toast appears now. The help window follows after a delay, by which time the step
    // below has moved.
    win_show_guide("가이드 퀘스트 " + std::to_string(step + 1) + "완료\n루비 x" + std::to_string(reward) +
                   "개 획득!\n\n다음 퀘스트를 진행합니다.");
    if (auto* goods = goodsManager::Instance()) goods->calcRuby(engine::BigInt(reward));
    // Set before save_item, since the upload is what reports these rubies.
    guideRuby = reward;
    store::set(keys::guide_amount, 0);
    // The reward was read from the old step's row above, so the step may move now. The amount has
    // already gone back to 0, and the next step starts its count from there.
    store::set(keys::guide, store::get(keys::guide) + 1);
    store::save();
    // Reads the step just written. After step 12 that is 13, and the panel is hidden.
    setinit(store::get(keys::guide));
    if (auto* sd = saveData::Instance()) {
        sd->compose = true;
        sd->save = true;
        sd->save_item();
    }
}

void guide_quest::open_guideHelp() {
    // The step is read when the window opens and not when it was asked for, so the delayed call
    // after a reward shows the new step's text.
    const int guide = store::get(keys::guide);
    // The help texts are left unfilled when the scene started on a finished chain.
    if (guide < 0 || guide >= static_cast<int>(str_guide_help.size())) return;
    const std::string& help = str_guide_help[static_cast<std::size_t>(guide)];
    if (help.empty()) return;
    ui::set_text(txt_guide_help, help);
    ui::show(window_guide_help, true);
}

void guide_quest::close_guideHelp() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_guide_help, false);
}

void guide_quest::bt_show_guide() {
    ui::show(window_guide, false);
    open_guideHelp();
}

// Leaves the toast alone for kHelpDelay before the help opens. getGuidRwd calls this before it
// moves the step and depends on the delay for the right help text.
void guide_quest::win_show_guide(const std::string& message) {
    battle::toast(&alert_toast::alarm_guide, message);
    invoke("open_guideHelp", kHelpDelay, [this] { open_guideHelp(); });
}

}  // namespace game
