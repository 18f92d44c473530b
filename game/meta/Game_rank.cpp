/*
 * Builds the ranking window and the grade guide, fetches the ranking and draws it. Opening the
 * window leads to setRank, which starts loadRank or tells how long to wait; a reply passes through
 * parse, and apply then stores the player's own rank and grade and fills the lines through
 * draw_line. The flag isLoadRank is the gate: an accepted load closes it and the cool-down routine
 * opens it again. Lines are addressed by child index, so make_line, create and apply must agree on
 * the order. start has to run before a line is drawn, because it fills the grade names and the
 * helmet tables.
 */
#include "game/meta/Game_rank.hpp"

#include "common/data/cell.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// The position is the grade, from 이등병 at 0 to 원수 at 19. The icons mark_0 to mark_19 use the same
// numbers, so reordering would pair names with the wrong icons.
constexpr std::array<const char*, Game_rank::kGrades> kDegree = {
    "이등병", "일병", "상병", "병장", "하사", "중사", "상사", "원사", "준위", "소위",
    "중위",   "대위", "소령", "중령", "대령", "준장", "소장", "중장", "대장", "원수"};

// The helmet placement by helmet sprite index: height, x, y, scale (both axes).
struct Placement {
    // There is no width here because place_helmet gives every helmet a width of 130.
    int height;
    float x, y, scale;
};
// The position is the helmet index from the reply. With too few entries the array would still
// compile, and the missing ones would get scale 0, which leaves the helmet invisible.
constexpr std::array<Placement, Game_rank::kHelmets> kHelmet = {{
    {101, 6, 469, 3},     {114, -32, 414, 3},   {93, -16, 422, 3.3f}, {96, 1, 444, 3},     {79, -7, 469, 3},
    {79, -7, 469, 3},     {89, -21, 469, 3},    {109, -13, 411, 3},   {118, -24, 411, 2.7f}, {122, -12, 411, 2.7f},
    {111, -2, 411, 3},    {123, -21, 428, 3},   {118, -23, 425, 2.8f}, {106, -29, 451, 2.8f}, {99, -23, 407, 3.5f},
    {123, -23, 407, 2.7f}, {126, -23, 407, 2.7f}, {123, -27, 409, 2.7f}, {125, -27, 409, 2.7f}, {92, -27, 448, 2.7f},
    {92, -10, 432, 2.9f}, {113, -10, 408, 2.9f}, {144, -35, 383, 2.8f}, {130, -35, 430, 2.8f}, {130, -29, 391, 2.8f},
    {121, -35, 416, 2.8f}, {128, -31, 390, 2.7f}, {115, -26, 406, 2.8f}, {115, -26, 406, 2.8f}, {122, -26, 400, 2.8f},
    {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f},
    {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f}, {122, -26, 400, 2.8f},
}};
constexpr int kHelmetHeights = 40;  // 38 and 39 have a height and no placement
// The figure's helmet holder shrinks the placement's units onto the row.
constexpr float kFigureScale = 0.12f;

constexpr const char* kFailed = "통신에 실패하였습니다.";

GameObject& line_text(GameObject& parent, const char* name, float x, float y, float w, int size) {
    GameObject& t = ui::place(parent, name, x, y, w, 34);
    auto& txt = t.add_text();
    txt.font_size = size;
    txt.align = engine::Text::Align::Left;
    return t;
}

// A ranking line with the children by index that the ranking fills (see usrinfo).
constexpr float kLineWidth = 640;

// The order of creation is the contract: the trailing numbers are the child indexes that create
// and apply look up. A new child belongs at the end, since one inserted earlier would shift all
// later indexes. Legs and face get their colours here and are not touched by draw_line, so they
// look the same for each player.
GameObject& make_line(GameObject& row) {
    const float w = kLineWidth;
    row.add_image("box_rank_row");
    const float fx = -w / 2 + 60;
    ui::image(row, "img_shadow", "shadow", fx, -44, 70, 16);                        // 0
    ui::image(row, "img_legs", "rect_legs", fx, -30, 30, 26).image()->color = engine::Color::rgba8(70, 80, 50, 255);  // 1
    ui::image(row, "img_face", "circle_face", fx, 8, 30, 30).image()->color = engine::Color::rgba8(240, 200, 150, 255);  // 2
    // Nothing here draws into the empty objects 3, 5, 10 and 11, yet they hold their places so
    // that the later indexes stay right.
    ui::place(row, "grp_back", fx, 0, 0, 0);                                          // 3
    ui::image(row, "img_jjokki", "", fx, -10, 44, 40);                                // 4
    ui::place(row, "grp_belt", fx, 0, 0, 0);                                          // 5
    ui::image(row, "img_left_hand", "", fx - 24, -12, 20, 20);                        // 6
    // Placements are in the large units of kHelmet. Helmet 0 at y 469 lands at 469 * 0.12 = 56
    // above the holder's -40, about 16 on the row.
    GameObject& helmet = ui::place(row, "grp_helmet", fx, -40, 0, 0);                 // 7
    helmet.scale = {kFigureScale, kFigureScale, 1};
    ui::place(helmet, "img_head", 0, 0, 130, 100).add_image();
    ui::image(row, "img_gun", "", fx + 22, -14, 64, 26);                              // 8
    GameObject& right = ui::place(row, "grp_right_hand", fx + 22, -16, 0, 0);         // 9
    ui::image(right, "img_right_hand", "", 0, 0, 20, 20);
    ui::place(row, "grp_pad1", 0, 0, 0, 0);                                           // 10
    ui::place(row, "grp_pad2", 0, 0, 0, 0);                                           // 11
    ui::image(row, "img_degree", "", w / 2 - 70, 12, 56, 56);                         // 12
    ui::place(row, "txt_degree", w / 2 - 70, -34, 120, 30).add_text().font_size = 20; // 13
    line_text(row, "txt_rank_nick", -w / 2 + 310, 28, 360, 26);                       // 14
    line_text(row, "txt_stage", -w / 2 + 310, -4, 360, 22);                           // 15
    line_text(row, "txt_kills", -w / 2 + 310, -34, 360, 20);                          // 16
    return row;
}

// Passes null on, so lookups can be nested, as in child(child(row, 7), 0), without a test at each
// level.
GameObject* child(GameObject* o, std::size_t i) { return o ? o->child(i) : nullptr; }

// Sprite i of a list, or nothing for an index outside it.
const std::string* sprite_at(const std::vector<std::string>& v, int i) {
    // The pointer refers to the string inside the list, so it holds only as long as the list is
    // unchanged.
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// Lines are reused between loads, so the image is switched both ways: hidden when the index has no
// sprite, shown again when a later player has one.
void set_figure_child(GameObject* img, const std::string* sprite) {
    ui::show(img, sprite != nullptr);
    if (sprite) ui::set_sprite(img, *sprite);
}

}  // namespace

// The table is kept as a plain pointer and must outlive the component. Icon names are ready from
// here on, while degree_name returns empty text until start has run.
Game_rank::Game_rank(const data::Entity_exl_grade_mark* grades) : exl_grade(grades) {
    for (int g = 0; g < kGrades; ++g) spr_mark.push_back("rank/mark_" + std::to_string(g));
}

// The button callbacks hold a reference to the component, which sits on the object that also
// carries both windows.
Game_rank& Game_rank::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "Game_rank");
    Game_rank& r = obj.add_component<Game_rank>();

    GameObject& win = ui::window(obj, "window_rank", 680, 1120, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "스테이지 랭킹", 520, 600, 60, 36);
    ui::image_button(panel, "bt_close", "bt_close", 295, 515, [&r] { r.closeWindow(); }, 64, 64);
    ui::button(panel, "bt_info", "계급 안내", -230, 515, [&r] { r.open_info(); }, 150, 60);
    // The player's own line has the same layout as the ranked ones, so the indexes below match
    // those in apply.
    GameObject& mine = make_line(ui::place(panel, "my_rank", 0, 400, kLineWidth, 120));
    r.my_txt_rank_nick = child(&mine, 14);
    r.my_txt_stage = child(&mine, 15);
    r.my_txt_kills = child(&mine, 16);
    r.my_txt_degree = child(&mine, 13);
    r.my_img_degree = child(&mine, 12);
    r.my_img_head = child(child(&mine, 7), 0);
    r.my_img_left_hand = child(&mine, 6);
    r.my_img_right_hand = child(child(&mine, 9), 0);
    r.my_img_gun = child(&mine, 8);
    r.my_img_jjokki = child(&mine, 4);
    ui::List& list = ui::List::create(panel, "list_rank", 0, -120, kLineWidth, 900, 120, 6);
    for (int i = 0; i < kRows; ++i) {
        GameObject& row = make_line(list.add_row("usrinfo_" + std::to_string(i)));
        // Rows stay hidden until apply has a player for them.
        row.set_active(false);
        r.usrinfo.push_back(&row);
    }
    r.window_rank = &win;

    GameObject& info = ui::window(obj, "window_dgreeinfo", 680, 1120, ui::Back::popup);
    GameObject& ip = ui::panel_of(info);
    ui::text(ip, "txt_title", "계급 안내", 520, 600, 60, 36);
    ui::image_button(ip, "bt_close", "bt_close", 295, 515, [&r] { r.close_info(); }, 64, 64);
    ui::List& grades = ui::List::create(ip, "list_degree", 0, -40, 640, 1000, 92, 6);
    // Only the empty rows are made here; open_info fills in names, icons and rewards.
    for (int g = 0; g < kGrades; ++g) {
        GameObject& row = grades.add_row("degree_" + std::to_string(g));
        row.add_image("box_rank_row");
        r.img_info_degree.push_back(&ui::image(row, "img_degree", "", -270, 0, 64, 64));
        r.txt_info_degree.push_back(&line_text(row, "txt_degree", -145, 18, 150, 26));
        r.txt_info_contents.push_back(&line_text(row, "txt_contents", -30, -20, 380, 20));
        r.txt_info_reward.push_back(&line_text(row, "txt_reward", 255, 0, 110, 24));
    }
    r.window_dgreeinfo = &info;
    return r;
}

// The lists are cleared first, so another run does not append a second set behind the first.
// Heights are then padded with 122 up to 40 entries, while the other helmet lists end at 38.
void Game_rank::start() {
    str_degree.assign(kDegree.begin(), kDegree.end());
    itme1_height.clear();
    itme1_posX.clear();
    itme1_posY.clear();
    itme1_scaleX.clear();
    itme1_scaleY.clear();
    for (const Placement& p : kHelmet) {
        itme1_height.push_back(p.height);
        itme1_posX.push_back(p.x);
        itme1_posY.push_back(p.y);
        itme1_scaleX.push_back(p.scale);
        itme1_scaleY.push_back(p.scale);
    }
    while (itme1_height.size() < kHelmetHeights) itme1_height.push_back(122);
    isLoadRank = true;
}

// Both checks come before the sound and the window, so a refused press has no effect here. A check
// whose component does not exist is skipped.
void Game_rank::openWindow() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    if (auto* com = Communicator::Instance(); com && com->chkInternet() != 1) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_rank, true);
    setRank();
}

void Game_rank::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_rank, false);
}

// The rows are filled anew at each opening, which also picks up the names that start has set. A
// reward of 3 is shown as "x3".
void Game_rank::open_info() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_dgreeinfo, true);
    for (int i = 0; i < maxGrade; ++i) {
        const auto& row = exl_grade->row(i);
        ui::set_text(battle::at<GameObject*>(txt_info_degree, i, nullptr), degree_name(i));
        ui::set_sprite(battle::at<GameObject*>(img_info_degree, i, nullptr), mark_sprite(i));
        ui::set_text(battle::at<GameObject*>(txt_info_reward, i, nullptr), "x" + std::to_string(data::to_int(row.rwd)));
        ui::set_text(battle::at<GameObject*>(txt_info_contents, i, nullptr), row.contents);
    }
}

void Game_rank::close_info() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_dgreeinfo, false);
}

// The gate is not closed here but in loadRank after an accepted reply, so a failed load costs no
// waiting time.
void Game_rank::setRank() {
    if (isLoadRank) {
        start_routine("loadRank", loadRank());
        return;
    }
    // With 300 s to wait and 120 counted, the message says 180. It can say 0 during the last
    // second, because the counter runs one step past the limit.
    battle::toast(&alert_toast::alarm_msg,
                  std::to_string(static_cast<int>(autoLoadTimeTrem - currentAutoCoolTime)) + "초 후에 랭킹이 갱신됩니다.");
}

// The first argument is a step index such as 137, not the stage number 3 shown to the player.
int Game_rank::getGrade(int stage, int rank, int totalUserCnt) const {
    return gps_login::grade_rule(exl_grade, stage, rank, totalUserCnt);
}

std::string Game_rank::degree_name(int grade) const {
    const std::string* s = sprite_at(str_degree, grade);
    return s ? *s : std::string();
}

std::string Game_rank::mark_sprite(int grade) const {
    const std::string* s = sprite_at(spr_mark, grade);
    return s ? *s : std::string();
}

// A stage has 50 steps and steps count from 1. Multiples of 50 need their own case because they
// close a stage: 50 is 1-50, and 51 is 51 / 50 + 1 = 2 with remainder 1, so 2-1.
std::string Game_rank::stage_text(int step) {
    const bool last = step % 50 == 0;
    const int stage = last ? step / 50 : step / 50 + 1;
    const int sub = last ? 50 : step % 50;
    return "스테이지 " + std::to_string(stage) + "-" + std::to_string(sub);
}

// Expects a reply already split into lines, the player's own first. Fields are rank, nickname,
// step, kills and figure; the own line adds the player count as a sixth. One bad line refuses the
// whole reply, so apply never works with half a list.
std::optional<Game_rank::Ranking> Game_rank::parse(const Reply& reply) {
    auto line = [](const std::string& text, bool own) -> std::optional<Line> {
        Reply f(text, reply_sep::comma_tag);
        if (!f.has(own ? 6 : 5)) return std::nullopt;
        auto rank = f.int_at(0);
        auto step = f.int_at(2);
        // Ranks count from 1: a rank 0 would pass every rank limit of the top grades.
        if (!rank || *rank < 1 || !step) return std::nullopt;
        // The figure is split a second time, on plain commas: "3,0,12,5" gives helmet 3, vest 0,
        // gun 12 and glove 5. The range of these numbers is not checked here; drawing hides a part
        // whose index has no sprite.
        Reply fig(f[4], reply_sep::comma);
        if (fig.size() != 4) return std::nullopt;
        Line l{*rank, f[1], *step, f[3], {}};
        for (std::size_t i = 0; i < 4; ++i) {
            auto v = fig.int_at(i);
            if (!v) return std::nullopt;
            l.figure[i] = *v;
        }
        return l;
    };
    const auto& rows = reply.fields();
    if (rows.empty() || rows[0].empty()) return std::nullopt;
    auto me = line(rows[0], true);
    auto total = Reply(rows[0], reply_sep::comma_tag).int_at(5);
    if (!me || !total || *total < 0) return std::nullopt;
    Ranking r{*me, *total, {}};
    // Reading stops at 100 rows, the number of lines create builds. Anything after that is not
    // examined and cannot refuse the reply.
    for (std::size_t i = 1; i < rows.size() && r.rows.size() < kRows; ++i) {
        auto l = line(rows[i], false);
        if (!l) return std::nullopt;
        r.rows.push_back(std::move(*l));
    }
    return r;
}

engine::Routine Game_rank::loadRank() {
    auto r = co_await call(&Communicator::fn_rank, {}, {.sep = reply_sep::line});
    // These two outcomes end without a message from here and leave the gate open.
    if (r.failure() == CallFailure::offline || r.failure() == CallFailure::dup) co_return;
    std::optional<Ranking> ranking;
    if (r) ranking = parse(*r);
    if (!ranking) {
        // "DB 선택 실패", no answer or a broken list: the old list stays, the next press tries again.
        engine::log("rank: the ranking reply was refused (" + std::to_string(r->size()) + " lines)");
        battle::toast(&alert_toast::alarm_msg, kFailed);
        co_return;
    }
    engine::log("rank: " + std::to_string(r->size()) + " lines");
    apply(*ranking);
    // This comes after apply, so the new rank and mark are already in the store when save_item is
    // called.
    if (auto* sd = saveData::Instance()) {
        sd->compose = true;
        sd->save = true;
        sd->save_item();
    }
    isLoadRank = false;
    start_routine("Auto_CoolTimeCounter", Auto_CoolTimeCounter());
}

// The player count is set first because draw_line reads it for the grade of every line, the
// player's own included.
void Game_rank::apply(const Ranking& r) {
    TotalUnerCount = r.total;
    const int grade = getGrade(r.me.step, r.me.rank, TotalUnerCount);
    draw_line(r.me, my_txt_rank_nick, my_txt_stage, my_txt_kills, my_txt_degree, my_img_degree, my_img_head,
              my_img_jjokki, my_img_gun, my_img_left_hand, my_img_right_hand);
    store::set(keys::rank, r.me.rank);
    store::set(keys::mark, grade);
    store::save();
    if (auto* dm = data_manager::Instance()) {
        dm->rank = r.me.rank;
        dm->mark = grade;
        dm->setRankDrop(grade);
    }
    // All lines are visited, not just the filled ones: after a reply with 37 rows the other 63 are
    // hidden, or they would keep players from an earlier load.
    for (std::size_t i = 0; i < usrinfo.size(); ++i) {
        GameObject* row = usrinfo[i];
        ui::show(row, i < r.rows.size());
        if (i >= r.rows.size()) continue;
        draw_line(r.rows[i], child(row, 14), child(row, 15), child(row, 16), child(row, 13), child(row, 12),
                  child(child(row, 7), 0), child(row, 4), child(row, 8), child(row, 6), child(child(row, 9), 0));
    }
}

// The objects all have one type, so the compiler does not notice two swapped arguments. Both calls
// must keep this order.
void Game_rank::draw_line(const Line& l, GameObject* rank_nick, GameObject* stage, GameObject* kills,
                          GameObject* degree, GameObject* img_degree, GameObject* head, GameObject* jjokki,
                          GameObject* gun, GameObject* left_hand, GameObject* right_hand) {
    ui::set_text(rank_nick, "[" + std::to_string(l.rank) + "위] " + l.nickname);
    ui::set_text(stage, stage_text(l.step));
    ui::set_text(kills, "해당 스테이지 킬수 : " + l.kills + "마리");
    const int grade = getGrade(l.step, l.rank, TotalUnerCount);
    ui::set_text(degree, degree_name(grade));
    ui::set_sprite(img_degree, mark_sprite(grade));
    const auto* sprites = itemSpriManager::Instance();
    // An empty list used while there is no sprite manager; every figure part is then hidden and
    // the texts still appear.
    static const std::vector<std::string> none;
    const int h = l.figure[0];
    // A helmet index of 38 or more is hidden even if a sprite exists, since it would have no
    // placement.
    set_figure_child(head, h < kHelmets ? sprite_at(sprites ? sprites->spr_helmet : none, h) : nullptr);
    place_helmet(head, h);
    set_figure_child(jjokki, sprite_at(sprites ? sprites->spr_jjokki : none, l.figure[1]));
    set_figure_child(gun, sprite_at(sprites ? sprites->spr_gun : none, l.figure[2]));
    // One glove index serves both hands, taken from separate lists for left and right.
    set_figure_child(left_hand, sprite_at(sprites ? sprites->spr_hand_left : none, l.figure[3]));
    set_figure_child(right_hand, sprite_at(sprites ? sprites->spr_hand : none, l.figure[3]));
}

// An index without placement leaves the object as it was, which does not show because draw_line
// has hidden it. The size test covers a call before start has filled the tables. Helmet 2 becomes
// 130 by 93 at (-16, 422) with scale 3.3.
void Game_rank::place_helmet(GameObject* head, int h) const {
    if (!head || h < 0 || h >= kHelmets || static_cast<std::size_t>(h) >= itme1_posX.size()) return;
    const auto i = static_cast<std::size_t>(h);
    head->rect.size = {130, static_cast<float>(itme1_height[i])};
    head->rect.position = {itme1_posX[i], itme1_posY[i], 0};
    head->rotation = {0, 0, 0};
    head->scale = {itme1_scaleX[i], itme1_scaleY[i], 0};
}

// Counts in whole seconds in a field, since setRank reads it for the waiting message. The gate
// opens only after the loop, when the count has passed the limit.
engine::Routine Game_rank::Auto_CoolTimeCounter() {
    currentAutoCoolTime = 0;
    while (currentAutoCoolTime <= autoLoadTimeTrem) {
        co_await engine::wait(1.0);
        currentAutoCoolTime += 1;
    }
    isLoadRank = true;
    engine::log("rank: the ranking may be loaded again");
}

}  // namespace game
