/*
 * Runs a window of five 5 x 5 boards, one for each of the first five equipment kinds, whose cells
 * hold grades kept in the store. A drag handler on each cell turns the release point into a cell
 * number and moves the grade in the store; the board then redraws from there. The cell objects
 * never change places for good: a move swaps which of them is shown. merge_window::create() must
 * build everything before start() runs, since the boards' setup measures the slots and sizes the
 * pictures made there.
 */
#include "game/items/merge_control.hpp"

#include <cmath>
#include <optional>

#include "common/keys/items.hpp"
#include "engine/base/log.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/Sound.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/store.hpp"
#include "game/items/tab_controler.hpp"
#include "game/ui/Tabs.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr float kPitch = 130;  // cell spacing
constexpr float kCellSize = 120;

// How a board lays out its pictures; the helmet's height follows the grade.
struct Look {
    float x, y, scale;
    // Empty where start() should leave the picture's rotation alone.
    std::optional<float> rotation;
    // The size a picture is created with; for kind 1, size_picture() later replaces it.
    float w, h;
    int top_band;  // the highest grade the label colours cover
};
constexpr std::array<Look, 5> kLooks = {{
    {0, 0, 0.6f, std::nullopt, 130, 101, 36},
    {0, 0, 0.32f, 0.0f, 350, 300, 36},
    {9, -3, 0.15f, 27.0f, 512, 304, 40},
    {0, 0, 0.4f, std::nullopt, 250, 200, 36},
    {0, 0, 0.35f, std::nullopt, 250, 250, 36},
}};

// Unchecked: kind has to be 1 to 5.
const Look& look_of(int kind) { return kLooks[static_cast<std::size_t>(kind - 1)]; }

// The boards hold the five equipment kinds 1 to 5.
const std::vector<std::string>* sprites_of(int kind) {
    return kind >= 1 && kind <= 5 ? itemSpriManager::pictures(kind) : nullptr;
}

// The label colour entry of grade g, or nothing when g lies outside the board's bands.
std::optional<std::size_t> band_of(int g, int top_band) {
    if (g < 1 || g > top_band) return std::nullopt;
    // Nine grades share a colour: 1 to 9 give entry 0, 10 to 18 entry 1, and 40 gives entry 4.
    return static_cast<std::size_t>((g - 1) / 9);
}

constexpr std::array<const char*, 5> kBoardNames = {"뚜껑", "조끼", "총", "장갑", "신발"};

}  // namespace

// ---- the board ----

int merge_board::stored(int n) const { return store::get(keys::slot(static_cast<keys::Kind>(kind - 1), n)); }

// Returns 0 for an empty cell and also for a grade without a picture, so the result is either 0 or
// fits the picture list that draw_cell() indexes. stored() still tells the two cases apart.
int merge_board::shown_grade(int n) const {
    const int g = stored(n);
    const auto* sprites = sprites_of(kind);
    const int drawable = sprites ? static_cast<int>(sprites->size()) : 0;
    if (g == 0) return 0;
    if (g < 1 || g > drawable) {
        engine::log("board cell " + std::to_string(n) + " holds no drawable grade: " + std::to_string(g));
        return 0;
    }
    return g;
}

// Writes the store without saving it; callers save once their whole step is done.
void merge_board::store_cell(int n, int grade) { store::set(keys::slot(static_cast<keys::Kind>(kind - 1), n), grade); }

void merge_board::start() {
    // The window starts its boards at once; the engine would only once a board is first shown.
    if (set_up_) return;
    set_up_ = true;
    // The drag handlers record the slot positions that cell_at() compares with, so they are set up
    // together with the board.
    for (merge_drag* d : drags) d->start();
    const Look& lk = look_of(kind);
    if (kind == 1)
        itme1_height = {101, 114, 93,  96,  79,  79,  89,  109, 118, 122, 111, 123, 118, 106, 99,
                        123, 126, 123, 125, 92,  92,  113, 144, 130, 130, 121, 128, 115, 115, 122};
    for (std::size_t i = 0; i < item_img.size(); ++i) {
        GameObject* img = item_img[i];
        ui::set_local_position(img, {lk.x, lk.y, 0});
        ui::set_scale(img, lk.scale);
        if (img && lk.rotation) img->rotation = {0, 0, *lk.rotation};
        if (kind == 1) size_picture(static_cast<int>(i) + 1, shown_grade(static_cast<int>(i) + 1));
    }
    for (GameObject* t : item_txt) {
        if (!t) continue;
        t->rect.position = {4, 35, 0};
        t->rect.size = {110, 45};
        auto& tx = t->add_text();
        tx.font_size = 22;
        tx.align = engine::Text::Align::Left;
        tx.outline_color = {0, 0, 0, 1};
        tx.shadow_color = {0, 0, 0, 1};
    }
    InitPostion();
    setItemList();
}

// Numbers the cells from 1, left to right and top to bottom: row 1, column 2 (both from 0) is 1 *
// 5 + 2 + 1 = 8. That leaves 0 free to mean "no cell".
void merge_board::InitPostion() {
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) list[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = r * 5 + c + 1;
}

void merge_board::size_picture(int n, int g) {
    if (kind != 1 || g < 1) return;
    GameObject* img = item_img[static_cast<std::size_t>(n - 1)];
    // Grades past the height table fall back to 122. Width stays at 130 for all.
    const int h = g <= static_cast<int>(itme1_height.size()) ? itme1_height[static_cast<std::size_t>(g - 1)] : 122;
    if (img) img->rect.size = {130, static_cast<float>(h)};
}

// Leaves the label's colour as it was when the grade is outside the bands or LVManaver has no such
// colour.
void merge_board::color_label(int n, int g) {
    auto* lv = LVManaver::Instance();
    const auto band = band_of(g, look_of(kind).top_band);
    if (!lv || !band || *band >= lv->color.size()) return;
    ui::set_text_color(item_txt[static_cast<std::size_t>(n - 1)], lv->color[*band]);
}

// g must be 0 or a grade with a picture, as the list is indexed without a check. For 0 the old
// picture and text stay in place, so the caller has to hide the cell's group, as setItemList()
// does.
void merge_board::draw_cell(int n, int g) {
    const auto i = static_cast<std::size_t>(n - 1);
    size_picture(n, g);
    if (g != 0) {
        const auto* sprites = sprites_of(kind);
        ui::set_sprite(item_img[i], (*sprites)[static_cast<std::size_t>(g - 1)]);
        ui::set_text(item_txt[i], LVManaver::label(g));
    }
    color_label(n, g);
}

void merge_board::setItemList() {
    for (int n = 1; n <= kCells; ++n) {
        const int g = shown_grade(n);
        ui::show(item_group[static_cast<std::size_t>(n - 1)], g != 0);
        draw_cell(n, g);
    }
}

void merge_board::itemMerge(int bgin, int drop) {
    engine::log("begin : " + std::to_string(bgin) + ", drop : " + std::to_string(drop));
    if (drop < 1 || drop > kCells) return;
    // Redraws just the target, from the store, so the new grade must be written before this call.
    // The source cell needs no redraw because end() has hidden it.
    draw_cell(drop, shown_grade(drop));
}

void merge_board::makeWeaopon() {
    for (int n = 1; n <= kCells; ++n) {
        // Tests the raw stored value: a cell whose grade cannot be drawn looks empty but is not
        // overwritten. The first cell holding 0 gets grade 1; with no such cell nothing happens.
        if (stored(n) != 0) continue;
        store_cell(n, 1);
        store::save();
        ui::show(item_group[static_cast<std::size_t>(n - 1)], true);
        draw_cell(n, 1);
        return;
    }
}

// ---- the drag handler ----

void merge_drag::start() {
    if (set_up_) return;
    set_up_ = true;
    // The first five slots form the top line, which gives the five x positions.
    for (std::size_t i = 0; i < 5 && i < slot.size(); ++i) row[i] = slot[i]->rect.position.x;
    // Slots 0, 6, 12, 18 and 24 are the diagonal, one on each line, which gives the five y
    // positions from top to bottom.
    for (std::size_t i = 0; i < 5 && i * 6 < slot.size(); ++i) column[i] = slot[i * 6]->rect.position.y;
}

int merge_drag::Near(const std::array<float, 5>& array, float p) {
    // The distance has to be under 100, or the result is -1. With the outermost centre at 260, a
    // point at 359 still counts as that line and 360 is off the board. Centres lie 130 apart, so a
    // point between two always finds one; at the exact middle the lower index wins.
    float best = 100;
    int result = -1;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const float d = std::fabs(array[i] - p);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

int merge_drag::cell_at(float x, float y) const {
    // column holds y positions and so yields the line number, while row holds x positions and
    // yields the place within the line.
    const int r = Near(column, y), c = Near(row, x);
    if (r < 0 || c < 0) return 0;
    return board->list[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

// Converts a pointer position to the parent's local frame, in which the slots are measured: the
// distance from the parent's pivot point, divided by its scale on screen. A parent 650 wide that
// is shown 325 wide has a scale of 0.5, so 100 units from the pivot become 200. A size or scale of
// zero or less counts as 1, which avoids a division by zero.
engine::Vec2 merge_drag::local_of(engine::Vec2 p) const {
    const GameObject* parent = object().parent();
    if (!parent) return p;
    const engine::Rect wr = parent->world_rect();
    const float sx = parent->rect.size.x > 0 ? wr.w / parent->rect.size.x : 1;
    const float sy = parent->rect.size.y > 0 ? wr.h / parent->rect.size.y : 1;
    const float cx = wr.x + wr.w * parent->rect.pivot.x, cy = wr.y + wr.h * parent->rect.pivot.y;
    return {(p.x - cx) / (sx > 0 ? sx : 1), (p.y - cy) / (sy > 0 ? sy : 1)};
}

void merge_drag::begin(engine::Vec2) {
    GameObject& o = object();
    // The cell's resting place, which end() puts back and from which the source cell number
    // follows. It has to be read before drag() moves the cell.
    srartPosX = o.rect.position.x;
    srartPosY = o.rect.position.y;
    tocSnum = cell_at(srartPosX, srartPosY);
    ui::set_scale(&o, 1.3f);
    // The items layer's children are the 25 cells, at indexes 0 to 24, so 25 lies past the last
    // one.
    o.set_sibling_index(25);
    if (tocSnum >= 1) ui::show(board->bt_effect[static_cast<std::size_t>(tocSnum - 1)], true);
}

void merge_drag::drag(engine::Vec2 p) {
    const engine::Vec2 l = local_of(p);
    object().rect.position = {l.x, l.y, 0};
}

void merge_drag::end(engine::Vec2 p) {
    GameObject& o = object();
    // Applies the release point first, as the drop cell is worked out from the object's position.
    drag(p);
    ui::set_scale(&o, 1);
    dropSnum = cell_at(o.rect.position.x, o.rect.position.y);
    // The object goes home whatever the outcome, after its drop cell is known. A move changes the
    // stored grades and which groups show, not where this object sits.
    o.rect.position = {srartPosX, srartPosY, 0};
    if (dropSnum == 0) {
        // Released off the board: the item stays where it was.
    } else if (dropSnum == tocSnum) {
        if (board->kind != 3) engine::log("동일슬롯으로 이동");
    } else if (board->stored(dropSnum) != 0) {
        // Any occupied cell refuses the drop, one of equal grade included, and both cells keep
        // their grades.
        engine::log("다른 속성의 오브젝트와 합성시도");
    } else if (tocSnum >= 1) {
        ui::show(board->item_group[static_cast<std::size_t>(tocSnum - 1)], false);
        ui::show(board->item_group[static_cast<std::size_t>(dropSnum - 1)], true);
        // The target is written before the source is cleared, since the grade is read from the
        // source's stored value. Both writes come before itemMerge(), which reads the target back,
        // and one save then covers the pair.
        board->store_cell(dropSnum, board->stored(tocSnum));
        board->store_cell(tocSnum, 0);
        if (board->kind != 3) engine::log("빈슬롯으로 이동");
        board->itemMerge(tocSnum, dropSnum);
        store::save();
    }
    // Runs on every outcome, so no highlight survives a release.
    for (GameObject* e : board->bt_effect) ui::show(e, false);
    o.set_sibling_index(1);
}

// ---- the window ----

namespace {

// N picks the component types at compile time and must be 1 to 5, because look_of() indexes with
// it.
template <int N>
merge_board& make_board(GameObject& page) {
    merge_board& b = page.add_component<merge_control<N>>();
    // Two layers over the same grid, so markers and cell contents share one local frame.
    const float side = kPitch * 5;
    GameObject& slots = ui::place(page, "slots", 0, 60, side, side);
    GameObject& items = ui::place(page, "items", 0, 60, side, side);
    std::vector<GameObject*> markers;
    for (int n = 1; n <= merge_board::kCells; ++n) {
        // Centres the grid on the layer's middle: cell 1 lies at (-260, 260), cell 13 at (0, 0)
        // and cell 25 at (260, -260).
        const float x = -2 * kPitch + kPitch * static_cast<float>((n - 1) % 5);
        const float y = 2 * kPitch - kPitch * static_cast<float>((n - 1) / 5);
        GameObject& m = ui::image(slots, "slot" + std::to_string(n), "box_row", x, y, kCellSize, kCellSize);
        GameObject& fx = ui::full(m, "bt_effect");
        fx.add_image("box_row").color = {1, 0.85f, 0.2f, 0.6f};
        fx.set_active(false);
        markers.push_back(&m);
        b.bt_effect.push_back(&fx);
    }
    // A second pass, because each drag handler is given the full list of 25 markers.
    for (int n = 1; n <= merge_board::kCells; ++n) {
        GameObject* m = markers[static_cast<std::size_t>(n - 1)];
        GameObject& cell = ui::place(items, "item" + std::to_string(n), m->rect.position.x, m->rect.position.y,
                                     kCellSize, kCellSize);
        b.item_group.push_back(&cell);
        b.item_img.push_back(&ui::image(cell, "img", "", 0, 0, look_of(N).w, look_of(N).h));
        b.item_txt.push_back(&ui::place(cell, "txt", 4, 35, 110, 45));
        auto& d = cell.add_component<MergeDragScript<N>>(b);
        d.slot = markers;
        b.drags.push_back(&d);
        auto& ph = cell.add_pointer_handler();
        // The handlers capture the pointer by value, as the reference d is local to this loop
        // pass.
        merge_drag* dp = &d;
        ph.on_down = [dp](engine::Vec2 p) { dp->begin(p); };
        ph.on_drag = [dp](engine::Vec2 p) { dp->drag(p); };
        ph.on_up = [dp](engine::Vec2 p) { dp->end(p); };
    }
    ui::button(page, "bt_make", "생성", 0, -380, [&b] {
        if (auto* s = Sound::Instance()) s->PlayButtonClick();
        b.makeWeaopon();
    });
    return b;
}

}  // namespace

merge_window& merge_window::create(GameObject& parent) {
    GameObject& root = parent.add_child("merge_window");
    merge_window& mw = root.add_component<merge_window>();
    GameObject& win = ui::window(root, "win_merge", 700, 1180, ui::Back::main);
    mw.win_merge = &win;
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "아이템 보드", 545, 400, 60, 40);
    ui::button(panel, "bt_close", "", 300, 545, [&mw] { mw.close(); }, 64, 64, "bt_close");
    ui::Tabs& tabs = ui::Tabs::create(panel, "tabs", 0, 470, 680, 70);
    mw.tabs_ = &tabs;
    std::array<GameObject*, 5> pages{};
    for (std::size_t i = 0; i < 5; ++i) {
        pages[i] = &ui::place(panel, "board" + std::to_string(i + 1), 0, -60, 680, 900);
        pages[i]->set_active(false);
        tabs.add("bt_tab" + std::to_string(i + 1), kBoardNames[i], *pages[i]);
    }
    // The order matches the tabs and the kinds: board i serves kind i + 1, which open() relies on.
    mw.boards = {&make_board<1>(*pages[0]), &make_board<2>(*pages[1]), &make_board<3>(*pages[2]),
                 &make_board<4>(*pages[3]), &make_board<5>(*pages[4])};
    return mw;
}

void merge_window::start() {
    // Called directly because all pages but the selected one are inactive; each board's own flag
    // makes a later start() do nothing.
    for (merge_board* b : boards) b->start();
    if (auto* tc = tab_controler::Instance())
        if (auto* b = tc->bt_merge_board ? tc->bt_merge_board->button() : nullptr)
            b->on_click = [tc, this] {
                if (auto* s = Sound::Instance()) s->PlayButtonClick();
                // The tab is read at the moment of the click, so the board follows the kind then
                // shown.
                open(tc->tab);
            };
}

void merge_window::open(int kind) {
    // The item window also has kinds without a board, such as knives (8); these open the first
    // one.
    if (kind < 1 || kind > 5) kind = 1;
    ui::show(win_merge, true);
    if (tabs_) tabs_->select(kind - 1);
    // The cells are read afresh: the store may have changed under a closed board.
    if (auto* b = boards[static_cast<std::size_t>(kind - 1)]) b->setItemList();
}

void merge_window::close() { ui::show(win_merge, false); }

}  // namespace game
