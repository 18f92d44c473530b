#pragma once
// The item boards: five 5 x 5 grids, one per kind of the helmet, vest, gun, glove and boots. A
// cell is empty or holds one item of a grade, shown by its picture and grade label. The make
// button puts a grade-1 item in the first empty cell; the player drags items from cell to cell.
// The cells live in the store ("<kind>_slot1" to "_slot25", 0 empty) on this device only: no
// request carries them. The boards never touch the item model and never combine items.
//
// Cells are numbered 1 to 25 row by row (row r, column c: r * 5 + c + 1). Each board is its own
// single-instance component (merge1_control ... merge5_control, board N = item kind N); the
// content object of each cell carries a drag handler (Merge1DragScript ... Merge5DragScript).
// A move never moves cell objects for good: the source cell's content is hidden and the target
// cell's content shows the moved grade.
//
// The boards share one window ("win_merge", a tab per board), opened by the item window's board
// button on the board of its open tab.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

namespace ui {
class Tabs;
}  // namespace ui
class merge_drag;

// What the five boards share; a board differs only in its kind and the look of its pictures.
class merge_board : public engine::Component {
public:
    static constexpr int kCells = 25;

    explicit merge_board(int board) : kind(board) {}

    const int kind;                           // 1 helmet, 2 vest, 3 gun, 4 glove, 5 boots
    std::vector<engine::GameObject*> item_group;  // a cell's content: shown while it holds an item
    std::vector<engine::GameObject*> item_img;
    std::vector<engine::GameObject*> item_txt;
    std::vector<engine::GameObject*> bt_effect;  // highlights, hidden at the end of every drag
    std::array<std::array<int, 5>, 5> list{};     // the cell number of each row and column
    std::vector<int> itme1_height;                // helmet picture heights by grade (helmet board)
    std::vector<merge_drag*> drags;               // the cells' drag handlers

    void start() override;
    // Redraws every cell from the store.
    void setItemList();
    void InitPostion();
    // Redraws cell `drop` (after a move from `bgin`) from its stored grade; shows or hides nothing.
    void itemMerge(int bgin, int drop);
    // Puts a grade-1 item in the first empty cell; a full board does nothing.
    void makeWeaopon();

    // The stored value of cell n (1 to 25).
    int stored(int n) const;
    // The grade cell n shows: its stored value when this board can draw it, else 0 (a broken value
    // is drawn as an empty cell and left in the store as it is).
    int shown_grade(int n) const;
    void store_cell(int n, int grade);

private:
    void draw_cell(int n, int g);
    void size_picture(int n, int g);
    void color_label(int n, int g);
    bool set_up_ = false;
};

template <int N>
class merge_control : public merge_board, public engine::Single<merge_control<N>> {
public:
    merge_control() : merge_board(N) {}
};
using merge1_control = merge_control<1>;
using merge2_control = merge_control<2>;
using merge3_control = merge_control<3>;
using merge4_control = merge_control<4>;
using merge5_control = merge_control<5>;

// The drag handler of one cell's content object: pointer down, drag and up on it (the up comes
// to it wherever the pointer is released).
class merge_drag : public engine::Component {
public:
    explicit merge_drag(merge_board& b) : board(&b) {}

    merge_board* board;
    std::vector<engine::GameObject*> slot;  // the 25 cell markers, in cell order
    std::array<float, 5> row{};             // the x of each column
    std::array<float, 5> column{};          // the y of each row
    int tocSnum = 0;                        // the cell where the drag began
    int dropSnum = 0;                       // the cell where it ended (0: outside the board)
    float srartPosX = 0, srartPosY = 0;

    void start() override;
    void begin(engine::Vec2 p);
    void drag(engine::Vec2 p);
    void end(engine::Vec2 p);

    // The index of the entry nearest p, the lower one on a tie; -1 when every entry lies 100 or
    // more away (a release off the board).
    static int Near(const std::array<float, 5>& array, float p);
    // The cell at a local position, 0 when it is off the board.
    int cell_at(float x, float y) const;

private:
    // A canvas point in the frame of this object's parent.
    engine::Vec2 local_of(engine::Vec2 p) const;
    bool set_up_ = false;
};

template <int N>
class MergeDragScript : public merge_drag {
public:
    using merge_drag::merge_drag;
};
using Merge1DragScript = MergeDragScript<1>;
using Merge2DragScript = MergeDragScript<2>;
using Merge3DragScript = MergeDragScript<3>;
using Merge4DragScript = MergeDragScript<4>;
using Merge5DragScript = MergeDragScript<5>;

// The boards' window: a tab per board.
class merge_window : public engine::Component, public engine::Single<merge_window> {
public:
    engine::GameObject* win_merge = nullptr;
    std::array<merge_board*, 5> boards{};

    // Makes the window with the five boards under `parent` (hidden).
    static merge_window& create(engine::GameObject& parent);
    // Binds the item window's board button.
    void start() override;
    // Opens on board `kind` (1 to 5; anything else: the first).
    void open(int kind);
    void close();

private:
    ui::Tabs* tabs_ = nullptr;
};

}  // namespace game
