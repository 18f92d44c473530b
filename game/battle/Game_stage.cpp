/*
 * Runs the stage window: it pages through the stages, shows what a sub-stage pays and drops, and
 * sends the battle to a chosen one. moveNowStage is the state the buttons share; paging changes
 * it, and openStage_init and infoStage then redraw from it. A sub-stage maps to a table row by
 * (stage - 1) * 50 + sub - 1, and the stored frontier step decides which rows are unlocked.
 * Opening, closing, paging and moving all do nothing without a connection.
 */
#include "game/battle/Game_stage.hpp"

#include "common/data/cell.hpp"
#include "engine/engine.hpp"
#include "game/battle/Game_order.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// Counts as offline when there is no Communicator, so the window's buttons then do nothing.
bool connected() {
    auto* c = Communicator::Instance();
    return c && c->chkInternet() == 1;
}

GameObject* entry(const std::vector<GameObject*>& v, int i) {
    return battle::at(v, i, static_cast<GameObject*>(nullptr));
}

// How the two drop icons are laid out per drop kind 1 to 7.
struct IconLayout {
    float w, h;  // h < 0: the helmet's height of its grade
    engine::Vec2 monster, boss;
    float rotation, scale;
};
// Indexed by drop kind - 1. Only the first entry has a negative height, which makes infoStage look
// the height up by grade.
constexpr IconLayout kIconLayouts[] = {
    {130, -1, {0, -2}, {1, -2}, 0, 0.6f},
    {140, 120, {-1, -2}, {-6.571322f, -2}, 0, 0.73f},
    {137.1f, 81.3f, {-0.9999738f, 1.8f}, {-6.571322f, 1.8f}, 30.355f, 0.75f},
    {150, 120, {-8, 2}, {-7, 2}, 0, 0.75f},
    {130, 130, {4.7f, 1.8f}, {2.1f, 1.8f}, 0, 0.75f},
    {150, 150, {-1, -3}, {3, -3}, 0, 0.5f},
    {120, 120, {4.7f, 1.8f}, {2.1f, 1.8f}, 0, 0.75f},
};

// Writes size, position, rotation and scale together, since the same two icons serve every kind
// and anything left out would carry over from the previous drop.
void lay_icon(GameObject* icon, const IconLayout& l, engine::Vec2 at, float h) {
    if (!icon) return;
    icon->rect.size = {l.w, h};
    icon->rect.position = {at.x, at.y, 0};
    icon->rotation = {0, 0, l.rotation};
    icon->scale = {l.scale, l.scale, l.scale};
}

GameObject& left_text(GameObject& parent, std::string name, float x, float y, float w, int size) {
    GameObject& t = ui::place(parent, std::move(name), x, y, w, 34);
    auto& text = t.add_text("");
    text.font_size = size;
    text.align = engine::Text::Align::Left;
    return t;
}

}  // namespace

Game_stage::Game_stage(const data::Tables& t)
    : exl_drop(&t.Entity_drop_item),
      exl_stage(&t.stage_info),
      exl_stage_drop(&t.exl_stage_drop_info),
      exl_monster(&t.monster_hp) {
    // Background s is at entry s - 1. maxStage already holds its value here because member
    // initializers run before the constructor body.
    for (int s = 1; s <= maxStage; ++s) spr_win_bg.push_back("bg_stage_win_" + std::to_string(s));
}

std::string Game_stage::name_of(int stage) const { return exl_stage->row(stage - 1).name; }

void Game_stage::start() {
    str_item_kind = {"뚜껑", "조끼", "총", "장갑", "신발", "보급품"};
    // Helmet icon heights by grade - 1: grade 1 is 101 high and grade 30 is 122.
    itme1_height = {101, 114, 93,  96,  79,  79,  89,  109, 118, 122, 111, 123, 118, 106, 99,
                    123, 126, 123, 125, 92,  92,  113, 144, 130, 130, 121, 128, 115, 115, 122};
    // This list is appended to, unlike the two assigned above, so it is emptied first; a second
    // start would otherwise leave ten names.
    str_drop_hoon.clear();
    for (int i = 1; i <= 5; ++i) str_drop_hoon.push_back("제" + std::to_string(i) + " 태극무공 훈장");
    ui::set_text(stage_step, "STAGE" + std::to_string(moveNowStage));
    ui::set_text(stage_name, name_of(nowStage));
    // Comes last because infoStage reads the name and height lists filled above.
    infoStage(1);
}

void Game_stage::open_stage() {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck()) return;
    if (!connected()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_stage, true);
    // The stored stage is brought into 1 to maxStage before it is used to pick table rows and a
    // background.
    moveNowStage = std::clamp(store::get(keys::stage), 1, maxStage);
    openStage_init(moveNowStage);
    infoStage(1);
}

// Callers set moveNowStage first and pass the same value as s: the titles read moveNowStage while
// the rows and locks read s.
void Game_stage::openStage_init(int s) {
    ui::set_sprite(img_win_bg, battle::at(spr_win_bg, s - 1, std::string()));
    ui::set_text(stage_step, "STAGE" + std::to_string(moveNowStage));
    std::string name = name_of(moveNowStage);
    ui::set_text(stage_name, name);
    const std::string stage_label = name_of(s);
    for (int i = 1; i <= kSubStages; ++i) {
        ui::set_text(entry(sub_stage_name, i - 1),
                     stage_label + " " + std::to_string(s) + "-" + std::to_string(i));
        ui::set_text(entry(sub_stage_drop_name, i - 1), exl_stage_drop->row(s - 1, i - 1).str_drop_item);
    }
    // Number of unlocked rows. With the frontier at step 107, stage 3 has 107 - 100 = 7 open rows
    // and locks from the 8th on; stage 4 gives -43, raised to 0, so all its rows are locked; stage
    // 1 gives 107, so none are.
    int open = std::max(0, store::get(keys::step) - (s - 1) * kSubStages);
    for (int i = 1; i <= kSubStages; ++i) ui::show(entry(img_lock, i - 1), i > open);
}

void Game_stage::infoStage(int sub) {
    const int s = moveNowStage;
    // Zero-based row shared by the gold and drop tables: stage 3, sub-stage 7 is row 2 * 50 + 7 -
    // 1 = 106.
    const int r = (s - 1) * kSubStages + sub - 1;
    ui::set_text(dropInfo_stage_name,
                 name_of(s) + " " + std::to_string(s) + "-" + std::to_string(sub) + " 드롭 정보");
    double gold = exl_monster->row(r).gold;
    ui::set_text(txt_gold_monster, "골드 x" + numToStr::format(data::to_big(gold)));
    // The boss pays ten times the table's gold, the same factor MonsterManager::boss_kill uses.
    // Both texts show the figure before the bonuses of kill_gold.
    ui::set_text(txt_gold_boss, "골드 x" + numToStr::format(data::to_big(gold * 10)));

    const auto& drop = exl_drop->row(r);
    int k = data::to_int(drop.kind);
    int g = data::to_int(drop.grade);
    if (k < 1 || k > 7) return;  // a kind the stage window cannot show: the icons stay
    std::string label(LVManaver::label(g));
    std::string text, sprite;
    if (k <= 6) {
        text = battle::at(str_item_kind, k - 1, std::string()) + " (" + label + "등급)";
        if (auto* spr = itemSpriManager::Instance()) {
            const std::vector<std::string>* lists[] = {&spr->spr_helmet, &spr->spr_jjokki, &spr->spr_gun,
                                                       &spr->spr_hand,   &spr->spr_foot,   &spr->spr_supply};
            sprite = battle::at(*lists[k - 1], g - 1, std::string());
        }
    } else {
        text = battle::at(str_drop_hoon, g - 1, std::string());
        // Medal grades 1 to 5 map to medals 16 to 20, and medal n is at entry n - 1: grade 1 reads
        // entry 15, medal 16.
        if (auto* order = Game_order::Instance()) sprite = battle::at(order->spr_order, g + 14, std::string());
    }
    ui::set_text(txt_dropItem_monster, text);
    ui::set_text(txt_dropItem_boss, text);
    ui::set_sprite(img_item_monster, sprite);
    ui::set_sprite(img_item_boss, sprite);
    const IconLayout& l = kIconLayouts[k - 1];
    // A helmet grade outside the height list falls back to 130.
    float h = l.h >= 0 ? l.h : static_cast<float>(battle::at(itme1_height, g - 1, 130));
    lay_icon(img_item_monster, l, l.monster, h);
    lay_icon(img_item_boss, l, l.boss, h);
}

void Game_stage::moveStage(int sub) {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck2()) return;
    if (!connected()) return;
    // Never past the frontier step, whatever reached this button.
    if (sub < 1 || sub > kSubStages || stage_chk::to_step(moveNowStage, sub) > store::get(keys::step)) return;
    // Runs only after every check has passed, so a refused move leaves the window open.
    close_stage();
    if (auto* sc = game_scene1::Instance()) sc->moveStage(moveNowStage, sub);
}

void Game_stage::close_stage() {
    if (!connected()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_stage, false);
}

void Game_stage::preStage() {
    // Stage 1 is the lower end; nextStage stops at maxStage in the same way, so moveNowStage stays
    // a valid stage for the lookups that follow.
    if (!connected() || moveNowStage <= 1) return;
    battle::sound(&Sound::PlayButtonClick);
    --moveNowStage;
    openStage_init(moveNowStage);
    if (scrbar_stg) scrbar_stg->scroll_to(1);
    infoStage(1);
}

void Game_stage::nextStage() {
    if (!connected() || moveNowStage >= maxStage) return;
    battle::sound(&Sound::PlayButtonClick);
    ++moveNowStage;
    // The step order matters: the stage number changes first, then the rows are redrawn, and
    // infoStage(1) replaces drop details that still belong to the stage just left.
    openStage_init(moveNowStage);
    if (scrbar_stg) scrbar_stg->scroll_to(1);
    infoStage(1);
}

void Game_stage::stageInfoChg(int, int) {}

Game_stage& Game_stage::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "Game_stage");
    GameObject& win = ui::window(obj, "win_stage", 680, 1180, ui::Back::main);
    GameObject& panel = ui::panel_of(win);
    GameObject& bg = ui::image(panel, "img_win_bg", "", 0, 470, 660, 200);
    bg.add_image().color = engine::Color::rgba8(255, 255, 255, 90);
    Game_stage& g = obj.add_component<Game_stage>();

    GameObject& step = ui::text(panel, "stage_step", "STAGE1", 530, 400, 56, 40);
    GameObject& name = ui::text(panel, "stage_name", "", 480, 400, 40, 28);
    ui::button(panel, "bt_preStage", "◀", -250, 505, [&g] { g.preStage(); }, 80, 70);
    ui::button(panel, "bt_nextStage", "▶", 250, 505, [&g] { g.nextStage(); }, 80, 70);
    ui::button(panel, "bt_close", "X", 300, 560, [&g] { g.close_stage(); }, 60, 60, "bt_close");

    // The drop information of the chosen sub-stage: ordinary target on the left, boss on the right.
    GameObject& info = ui::place(panel, "grp_dropInfo", 0, 305, 640, 200);
    info.add_image("box_info");
    GameObject& heading = ui::text(info, "dropInfo_stage_name", "", 75, 600, 40, 26);
    // Builds one half of the drop panel and hands its icon, gold and drop widgets back through the
    // reference parameters, so both halves share one layout.
    auto side = [&info](const char* which, const char* title, float x, GameObject*& icon, GameObject*& gold,
                        GameObject*& drop) {
        GameObject& box = ui::place(info, std::string("grp_") + which, x, -20, 310, 140);
        GameObject& slot = ui::place(box, "slot", -100, 0, 110, 110);
        slot.add_image("box_slot");
        icon = &ui::image(slot, std::string("img_item_") + which, "", 0, 0, 100, 100);
        left_text(box, "txt_title", 110, 45, 200, 24).text()->text = title;
        gold = &left_text(box, std::string("txt_gold_") + which, 110, 5, 200, 22);
        drop = &left_text(box, std::string("txt_dropItem_") + which, 110, -35, 200, 22);
    };
    side("monster", "일반 몬스터", -160, g.img_item_monster, g.txt_gold_monster, g.txt_dropItem_monster);
    side("boss", "보스 몬스터", 160, g.img_item_boss, g.txt_gold_boss, g.txt_dropItem_boss);

    ui::List& list = ui::List::create(panel, "scrbar_stg", 0, -175, 640, 800, 96, 6);
    for (int i = 1; i <= kSubStages; ++i) {
        GameObject& row = list.add_row("row_" + std::to_string(i));
        row.add_image("box_row");
        g.sub_stage_name.push_back(&left_text(row, "txt_name", -145, 18, 330, 26));
        g.sub_stage_drop_name.push_back(&left_text(row, "txt_drop", -145, -20, 330, 20));
        // i is captured by value because the loop variable is gone by the time the button is
        // pressed; g refers to the component, which stays.
        g.bt_info.push_back(&ui::button(row, "bt_info", "정보", 120, 0, [&g, i] { g.infoStage(i); }, 110, 66,
                                        "bt_info"));
        g.bt_move.push_back(&ui::button(row, "bt_move", "이동", 245, 0, [&g, i] { g.moveStage(i); }, 110, 66));
        // Over the move button: a press on a locked sub-stage lands here and does nothing.
        GameObject& lock = ui::place(row, "img_lock", 245, 0, 116, 72);
        lock.add_image("lock_cover").color = engine::Color::rgba8(20, 20, 20, 220);
        lock.add_button([] {});
        ui::image(lock, "icon_lock", "icon_lock", 0, 0, 44, 44);
        // Pushed in row order like the other row vectors, so entry i - 1 belongs to sub-stage i,
        // as openStage_init expects.
        g.img_lock.push_back(&lock);
    }

    // The methods write through these pointers, so a widget left out here would never be updated.
    g.win_stage = &win;
    g.img_win_bg = &bg;
    g.stage_step = &step;
    g.stage_name = &name;
    g.dropInfo_stage_name = &heading;
    g.scrbar_stg = &list;
    return g;
}

}  // namespace game
