/*
 * Builds the bottom bar with a window slot per tab and decides on a press whether the tab may
 * open. tab() runs its checks in a fixed order: side mode, progress gate, enhancement button,
 * connection; a refusal leaves the shown tab as it was. After them it saves, switches the slots
 * and emits TabOpened, on which features refresh the windows they attached. Gates and gacha locks
 * read the store afresh, so no copy of the player's progress has to be kept up to date here.
 */
#include "game/meta/tab_manager.hpp"

#include <string>

#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/events.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kGachaGate =
    "가이드 퀘스트 3단계\n<color=#EFB84A>(보스 몬스터 1회 클리어)</color>를 완료하셔야\n뽑기가 가능합니다.";
constexpr const char* kItemsGate =
    "가이드 퀘스트 4단계\n<color=#EFB84A>(장비 1회 뽑기)</color>를 완료하셔야\n아이템 창이 활성화됩니다.";
constexpr const char* kMissionGate =
    "가이드 퀘스트 5단계\n<color=#EFB84A>(장비 장착하기)</color>를 완료하셔야\n업적이 활성화됩니다.";
constexpr const char* kCollectionGate =
    "가이드 퀘스트 12단계\n<color=#EFB84A>(스테이지 2-5 보스 클리어)</color>를 완료하셔야\n수집이 가능합니다.";
constexpr const char* kMedalGate = "<color=#EFB84A>(스테이지 1-20 보스 클리어)</color>를 완료하셔야 오픈됩니다.";

constexpr float kBarHeight = 110;
constexpr const char* kLabels[tab_manager::kTabs] = {"강화", "아이템", "수집", "뽑기", "업적", "상점", "훈장"};
constexpr const char* kTitles[tab_manager::kTabs] = {"강화", "아이템", "수집", "뽑기", "업적", "상점", "훈장"};
constexpr const char* kSlotNames[tab_manager::kTabs] = {"win_tab_enhence", "win_tab_item", "win_tab_collection",
                                                        "win_tab_garchar", "win_tab_mission", "win_tab_shop",
                                                        "win_tab_order"};

// The lock over gacha kind n of the five behind one, in its place in the gacha window.
GameObject& garchar_lock(GameObject& win, int n) {
    static constexpr const char* kKinds[] = {"헬멧", "조끼", "음식", "나이프", "권총"};
    // Five locks 115 wide stand 125 apart around the centre: n = 1 lands at -250, n = 3 at 0 and n
    // = 5 at 250.
    GameObject& lock = ui::place(win, "garchar_lock_grp" + std::to_string(n), -250 + 125.0f * (n - 1), -60, 115, 150);
    lock.add_image("lock_bg").color = engine::Color::rgba8(0, 0, 0, 170);
    ui::image(lock, "img_lock", "icon_lock", 0, 20, 56, 56);
    ui::text(lock, "txt_kind", kKinds[n - 1], -45, 115, 40, 22);
    // Takes the presses over the draw buttons; the gacha binds its lock checks to it.
    lock.add_button();
    return lock;
}

}  // namespace

tab_manager& tab_manager::create(GameObject& area, GameObject& bar_parent) {
    GameObject& obj = ui::full(area, "tab_manager");
    tab_manager& tm = obj.add_component<tab_manager>();
    for (int i = 0; i < kTabs; ++i) {
        GameObject& slot = ui::full(obj, kSlotNames[i]);
        slot.add_image("bg_panel");
        // The title and the placeholder become the slot's first two children, 0 and 1; attach()
        // counts on that when it inserts a window at index 2.
        ui::text(slot, "txt_title", kTitles[i], area.rect.size.y / 2 - 30, 600, 44, 30);
        // Until the tab's feature attaches its window.
        ui::text(slot, "txt_empty", "준비중...", 0, 600, 44, 24).text()->color = engine::Color::rgba8(150, 156, 170, 255);
        slot.set_active(false);
        tm.win_tab[static_cast<std::size_t>(i)] = &slot;
    }
    GameObject& gacha = *tm.win_tab[kGacha];
    // The locks are added after the two texts, so a window inserted later at index 2 pushes them
    // up and stays beneath them.
    tm.garchar_lock_grp1 = &garchar_lock(gacha, 1);
    tm.garchar_lock_grp2 = &garchar_lock(gacha, 2);
    tm.garchar_lock_grp3 = &garchar_lock(gacha, 3);
    tm.garchar_lock_grp4 = &garchar_lock(gacha, 4);
    tm.garchar_lock_grp5 = &garchar_lock(gacha, 5);

    // Sets the bar's bottom edge on the parent's: with a parent 1000 high the centre is at -445,
    // so the bar covers -500 to -390.
    GameObject& bar = ui::place(bar_parent, "grp_bottom_tab", 0, -(bar_parent.rect.size.y - kBarHeight) / 2,
                                bar_parent.rect.size.x, kBarHeight);
    bar.add_image("bg_panel");
    // The width is shared evenly and a button is centred in its share: on a bar 700 wide, w is
    // 100, tab 0 sits at -300 and tab 6 at 300.
    const float w = bar.rect.size.x / kTabs;
    for (int i = 0; i < kTabs; ++i)
        tm.bt_tab[static_cast<std::size_t>(i)] =
            &ui::button(bar, "bt_tab" + std::to_string(i), kLabels[i], -bar.rect.size.x / 2 + w * (i + 0.5f), 0,
                        [&tm, i] { tm.tab(i); }, w - 6, kBarHeight - 14, "tab_bt");
    return tm;
}

void tab_manager::start() {
    // Shows tab 0 directly, without the checks, the sound or the TabOpened event of a press, so a
    // feature on the first tab has to paint itself at the start.
    int_nowtab = 0;
    for (int i = 0; i < kTabs; ++i) ui::show(win_tab[static_cast<std::size_t>(i)], i == int_nowtab);
}

const char* tab_manager::gate_message(int idx) {
    switch (idx) {
        case kGacha: return kGachaGate;
        case kItems: return kItemsGate;
        case kMission: return kMissionGate;
        case kCollection: return kCollectionGate;
        case kMedal: return kMedalGate;
        default: return nullptr;
    }
}

const char* tab_manager::refused_by_gate(int idx) {
    // Tested in this order, each on a fresh read.
    if (idx == kGacha && store::get(keys::guide) <= 2) return kGachaGate;
    // The comparison includes the limit: guide 3 still refuses the items and 4 opens them. Medals
    // go by the stage step instead, where 20 refuses and 21 opens.
    if (idx == kItems && store::get(keys::guide) <= 3) return kItemsGate;
    if (idx == kMission && store::get(keys::guide) <= 4) return kMissionGate;
    if (idx == kCollection && store::get(keys::guide) <= 11) return kCollectionGate;
    if (idx == kMedal && store::get(keys::step) <= 20) return kMedalGate;
    return nullptr;
}

void tab_manager::tab(int idx) {
    if (idx < 0 || idx >= kTabs) return;
    // The enhancement tab skips the side-mode check, so it can still be opened while that check
    // refuses the other tabs.
    if (idx != kEnhence)
        if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    if (auto* chat = chatting_controler::Instance(); chat && chat->isChatingShow()) chat->show_chatting();
    if (const char* why = refused_by_gate(idx)) {
        battle::toast(&alert_toast::alarm_system, why);
        return;
    }
    // While bool_btDown is set the press ends here without a toast, though the click sound has
    // already played.
    if (auto* list = bottom_tab_enhence_list::Instance(); list && list->bool_btDown) return;
    if (auto* com = Communicator::Instance(); com && com->chkInternet() != 1) return;
    // Placed after the checks, so a refused press does not cause a save.
    if (auto* sd = saveData::Instance()) sd->save_item();

    // Missions leave int_nowtab and the slots alone: with tab 1 open, a press on 4 keeps
    // int_nowtab at 1 and returns below before TabOpened is emitted.
    if (idx != kMission) {
        int_nowtab = idx;
        for (int i = 0; i < kTabs; ++i)
            if (i != idx) ui::show(win_tab[static_cast<std::size_t>(i)], false);
        ui::show(win_tab[static_cast<std::size_t>(idx)], true);
    }
    switch (idx) {
        case kGacha:
            // The item window stays open under the gacha window.
            ui::show(win_tab[kItems], true);
            set_garchar_locks();
            break;
        case kMission:
            if (auto* m = Game_mission::Instance()) m->openWindow();
            return;
        default: break;
    }
    events().emit(TabOpened{idx});
}

void tab_manager::set_garchar_locks() {
    // Locks 1 and 2 lift when the level reaches 300. Locks 3 to 5 need the step to be past their
    // limit: at step 350 the third lock still shows, at 351 it is gone.
    ui::show(garchar_lock_grp1, store::get(keys::enhence_lv(6)) < 300);
    ui::show(garchar_lock_grp2, store::get(keys::enhence_lv(5)) < 300);
    ui::show(garchar_lock_grp3, store::get(keys::step) <= 350);
    ui::show(garchar_lock_grp4, store::get(keys::step) <= 450);
    ui::show(garchar_lock_grp5, store::get(keys::step) <= 750);
}

void tab_manager::attach(int idx, GameObject& window) {
    if (idx < 0 || idx >= kTabs || !win_tab[static_cast<std::size_t>(idx)]) return;
    GameObject& slot = *win_tab[static_cast<std::size_t>(idx)];
    // The placeholder is hidden and not removed, so it keeps index 1 and the insertion point below
    // stays right.
    ui::show(slot.find_child("txt_empty"), false);
    window.set_parent(slot);
    // Over the slot's title, under its overlays (the gacha locks).
    window.set_sibling_index(2);
    // The window itself stays active; from now on the slot's state decides whether it is seen.
    window.set_active(true);
}

}  // namespace game
