// The sprite table: rows, faults, name matching, labels, and that every row draws.
#include "game/art/sprite_table.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game::art;

namespace {

// Counts pixels by their alpha byte: the index starts at 3 and steps by 4, so only the fourth byte
// of each pixel is read. Alpha of 128 or less counts as empty, which leaves faint edges out, and
// an empty picture gives 0.
int opaque_pixels(const Picture& p) {
    int n = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 128;
    return n;
}

// Labels as solid blocks of the asked height, one square a byte: enough to see them land.
class BlockText final : public TextPainter {
public:
    // Counts renders over the painter's whole life, so one check after many draws can show that
    // labels went through it.
    int calls = 0;
    Picture render(std::string_view utf8, int px, Color fill, int outline, Color) override {
        ++calls;
        Picture p;
        // Width goes by bytes, not characters: "FFF" at px 10 with outline 2 gives 34 by 14.
        p.w = static_cast<int>(utf8.size()) * px + 2 * outline;
        p.h = px + 2 * outline;
        p.rgba.assign(static_cast<std::size_t>(p.w) * p.h * 4, 255);
        return p;
    }
};

}  // namespace

TEST(SpriteTable, RowsFaultsAndMatching) {
    SpriteTable t;
    std::vector<std::string> errors;
    t.parse(R"(# comment
white        rect
bt_*         button  color=#112233   # a trailing comment
bt_close*    button  color=#C0392B label=X
bt_close     circle
gun_*        item    symbol=gun label=grade color=band
bad_shape    hexagon
bad_colour   rect    color=#12
bad_option   rect    shine=1
bad_symbol   item    symbol=spaceship
mid*dle      rect
lonely
@labels F FF FFF FFF+ D
@bands 4=#FFFF00 8=#FF8800
@bands 8=#FFFF00 4=#FF8800
)",
            "t.txt", errors);
    // Stops the test on a wrong count, since the checks after it index up to errors[6].
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_EQ(errors[0], "t.txt:7: unknown shape \"hexagon\"");
    EXPECT_NE(errors[1].find("t.txt:8: color"), std::string::npos);
    EXPECT_EQ(errors[2], "t.txt:9: unknown option \"shine\"");
    EXPECT_EQ(errors[3], "t.txt:10: unknown symbol \"spaceship\"");
    EXPECT_NE(errors[4].find("t.txt:11:"), std::string::npos);
    EXPECT_NE(errors[5].find("t.txt:12:"), std::string::npos);
    EXPECT_NE(errors[6].find("t.txt:15: @bands"), std::string::npos);
    EXPECT_EQ(t.size(), 5u);

    // Leading folders may be dropped until a row matches: "battle/bt_x/8" reaches the button row
    // as "bt_x/8", though "8" alone has no row. "white/x" fails because what remains after its
    // folder is "x".
    struct Case {
        const char* name;
        const char* shape;  // null: no row
    } cases[] = {
        {"white", "rect"},       {"whitex", nullptr},      {"bt_ok", "button"},
        {"bt_close", "circle"},  // a whole name beats every start
        {"bt_close2", "button"}, {"gun_12", "item"},       {"bad_shape", nullptr},
        {"", nullptr},           {"battle/white", "rect"}, {"a/b/gun_3", "item"},
        {"battle/", nullptr},    {"white/x", nullptr},     {"battle/bt_x/8", "button"},
        {"x/y/z", nullptr},
    };
    for (auto& c : cases) {
        const SpriteRule* r = t.find(c.name);
        if (!c.shape) {
            EXPECT_EQ(r, nullptr) << c.name;
        } else {
            ASSERT_NE(r, nullptr) << c.name;
            EXPECT_EQ(r->shape, c.shape) << c.name;
        }
    }
    // Both bt_* and bt_close* give a button, so the shape alone could not tell which row won; the
    // label can.
    EXPECT_EQ(t.find("bt_close2")->options.at("label"), "X");  // the longest start wins

    // Labels count from 1, so grade 5 is the fifth entry, and a grade past the list shows its own
    // number.
    EXPECT_EQ(t.label_for(1), "F");
    EXPECT_EQ(t.label_for(5), "D");
    EXPECT_EQ(t.label_for(6), "6");  // past the list
    // A band's number is the last grade it covers: 4 is still yellow, 5 falls in the band ending
    // at 8, and 99 keeps the last colour. Yellow at 4 also shows that the rejected second @bands
    // line replaced nothing.
    EXPECT_EQ(t.band_color(4), Color::rgba8(255, 255, 0));
    EXPECT_EQ(t.band_color(5), Color::rgba8(255, 136, 0));
    EXPECT_EQ(t.band_color(99), Color::rgba8(255, 136, 0));

    EXPECT_EQ(name_number("gun_12"), 12);
    EXPECT_EQ(name_number("gun_"), 0);
    EXPECT_EQ(name_number("supply_3"), 3);
    EXPECT_EQ(name_number("x99999999"), 0);  // too long to be a grade
}

TEST(SpriteTable, ShippedTableLoadsCleanAndEveryRowDraws) {
    SpriteTable t;
    std::vector<std::string> errors;
    ASSERT_TRUE(t.load_file(SpriteTable::default_path(), errors)) << SpriteTable::default_path();
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(t.size(), 50u);
    // The grade labels of the item boards.
    struct Label {
        int grade;
        const char* label;
    } labels[] = {{1, "F"}, {4, "FFF+"}, {30, "UU"}, {38, "MM"}, {40, "MMM+"}, {48, "GGG+"}, {56, "WWW+"}};
    for (auto& l : labels) EXPECT_EQ(t.label_for(l.grade), l.label) << l.grade;
    EXPECT_EQ(t.band_color(9), Color::rgba8(255, 255, 0));
    EXPECT_EQ(t.band_color(10), Color::rgba8(255, 136, 0));
    EXPECT_EQ(t.band_color(40), Color::rgba8(255, 0, 0));

    BlockText fonts;
    std::vector<std::string> names{"no_row_for_this", "gun_48", "supply_10", "food_9", "monster_7", "boss"};
    for (const char* shape : {"soldier", "backdrop", "bt_ok", "panel", "slider_bg", "gold", "ruby", "bullet"})
        names.emplace_back(shape);
    for (const auto& name : names) {
        Picture art = draw_sprite(t, name, &fonts);
        ASSERT_GT(art.w, 0) << name;
        EXPECT_EQ(art.rgba.size(), static_cast<std::size_t>(art.w) * art.h * 4) << name;
        // More than a twentieth of the area must be opaque: a 100 by 100 picture needs over 500
        // such pixels.
        EXPECT_GT(opaque_pixels(art), art.w * art.h / 20) << name;
    }
    EXPECT_GT(fonts.calls, 0);
    // Without a font the labels are left out, and nothing fails.
    EXPECT_GT(draw_sprite(t, "gun_3", nullptr).w, 0);
}

TEST(SpriteTable, EveryShapeDrawsAtItsSize) {
    SpriteTable t;
    std::vector<std::string> errors;
    std::string rows;
    // Rows are built from the table's own lists, so a newly listed shape or symbol is tested
    // without an edit here. The prefixes s_ and y_ keep a shape and a symbol of the same name
    // apart.
    for (auto& s : SpriteTable::shapes()) rows += "s_" + s + " " + s + "\n";
    for (auto& s : SpriteTable::symbols()) rows += "y_" + s + " icon symbol=" + s + "\n";
    rows += "sized panel size=300x40\n";
    t.parse(rows, "shapes", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (auto& s : SpriteTable::shapes()) {
        Picture art = draw_sprite(t, "s_" + s, nullptr);
        ASSERT_GT(art.w, 0) << s;
        // These three are held only to a non-zero width, not to the one-tenth coverage.
        if (s != "ring" && s != "smoke" && s != "spark") {
            EXPECT_GT(opaque_pixels(art), art.w * art.h / 10) << s;
        }
    }
    for (auto& s : SpriteTable::symbols()) {
        EXPECT_GT(opaque_pixels(draw_sprite(t, "y_" + s, nullptr)), 500) << s;
    }
    Picture art = draw_sprite(t, "sized", nullptr);
    EXPECT_EQ(art.w, 300);
    EXPECT_EQ(art.h, 40);
    EXPECT_GT(art.slice, 0);
}

TEST(SpriteTable, MissingFileIsReported) {
    SpriteTable t;
    std::vector<std::string> errors;
    EXPECT_FALSE(t.load_file("/no/such/sprites.txt", errors));
    // Exactly one error is required before errors[0] is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/such/sprites.txt"), std::string::npos);
    // Every name still draws: as the neutral panel.
    EXPECT_GT(opaque_pixels(draw_sprite(t, "anything", nullptr)), 0);
}

// The battle backdrop scrolls sideways and repeats: its right edge must meet its left one, or a
// seam runs down the hills.
TEST(SpriteTable, TheBackdropRepeatsWithoutASeam) {
    SpriteTable t;
    std::vector<std::string> errors;
    ASSERT_TRUE(t.load_file(SpriteTable::default_path(), errors));
    for (const char* name : {"bg/bg_stage1", "title_bg"}) {
        Picture p = draw_sprite(t, name, nullptr);
        ASSERT_GT(p.w, 2) << name;
        // Rows where the two edges differ as two different hills would; a smooth edge ridge
        // crosses only where its outline is smoothed.
        int seam_rows = 0;
        for (int y = 0; y < p.h; ++y) {
            int worst = 0;
            // Compares the three colour channels and leaves alpha out.
            for (int c = 0; c < 3; ++c) {
                int left = p.rgba[(static_cast<std::size_t>(y) * p.w) * 4 + c];
                // The last pixel of the row: with w = 100 and y = 2 the edges are pixels 200 and
                // 299, whose bytes start at 800 and 1196.
                int right = p.rgba[(static_cast<std::size_t>(y) * p.w + p.w - 1) * 4 + c];
                worst = std::max(worst, std::abs(left - right));
            }
            // A row counts once, by its worst channel, when that differs by more than 24 of 255.
            seam_rows += worst > 24;
        }
        EXPECT_LE(seam_rows, 3) << name;
    }
}
