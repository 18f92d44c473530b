#pragma once
// A scrolling list of rows. The view shows (and takes touches) only inside its own rect; its
// "content" holds the rows, stacked from the top and as wide as the view, and follows the view's
// scroll value (1 top, 0 bottom) every frame, so the wheel, a drag on the view or a value set by
// code all move it. Hidden rows take no room.
//
//   ui::List& list = ui::List::create(panel, "list", 0, -40, 600, 700, 110, 10);
//   for (int i = 0; i < n; ++i) {
//       engine::GameObject& row = list.add_row("row_" + std::to_string(i));
//       ui::text(row, "txt_name", names[i], 0, 560, 90);
//   }
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game::ui {

class List : public engine::Component {
public:
    float row_height;
    float spacing;
    engine::GameObject* content = nullptr;

    List(float row_height, float spacing) : row_height(row_height), spacing(spacing) {
        set_updates(Updates::every_frame);
    }

    // The view w x h, centred (x, y) from the parent's centre, with its content and the component.
    static List& create(engine::GameObject& parent, std::string name, float x, float y, float w, float h,
                        float row_height, float spacing = 0);

    // A new row at the end.
    engine::GameObject& add_row(std::string name);
    std::size_t row_count() const { return rows_.size(); }
    engine::GameObject* row(std::size_t i) const { return i < rows_.size() ? rows_[i] : nullptr; }
    // Removes every row (before the list is filled again).
    void clear();

    // 1 shows the first rows, 0 the last ones.
    void scroll_to(float value);
    float scroll() const;
    // The shown rows' full height.
    float content_height() const;

    void awake() override;
    void update() override { layout(); }
    // Places the rows and the content for the scroll value now (each frame does it too).
    void layout();

private:
    float view_height() const;

    std::vector<engine::GameObject*> rows_;
    float drag_from_y_ = 0, drag_from_value_ = 1;
};

}  // namespace game::ui
