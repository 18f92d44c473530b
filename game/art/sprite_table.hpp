#pragma once
// Placeholder art. We have no sprite files: every sprite name maps, through one table
// (assets/sprites/sprites.txt), to a drawing made from simple shapes at first use. Real art can
// replace a row by name later. A name that no row matches gets a neutral panel with its first
// letters, never a failure.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/math.hpp"

namespace game::art {

using engine::Color;

struct SpriteRule {
    std::string pattern;  // a whole name, or the start of names when `prefix`
    bool prefix = false;
    std::string shape;
    std::map<std::string, std::string> options;
    std::string where;  // "file:line", for messages
};

class SpriteTable {
public:
    // Reads the table file. False when it cannot be read; rows with faults are skipped and each
    // is reported in `errors` with its file and line.
    bool load_file(const std::string& path, std::vector<std::string>& errors);
    void parse(std::string_view text, const std::string& source, std::vector<std::string>& errors);

    // The row of a name: the exact one, else the longest matching prefix; a name in folders
    // ("battle/bullet_smoke/8") that matches none is tried without its first folder, and so on.
    // Null when nothing matches.
    const SpriteRule* find(std::string_view name) const;
    std::size_t size() const { return rules_.size(); }

    // The label of the number that ends a sprite name ("gun_30" gives label 30), from the
    // table's "@labels" list; the number itself past the list's end.
    std::string label_for(int number) const;
    // The colour of the band a number falls in ("@bands"): the first band whose upper bound is
    // at least the number, else the last band.
    Color band_color(int number) const;

    // sprites/sprites.txt of the assets folder.
    static std::string default_path();
    static const std::vector<std::string>& shapes();
    static const std::vector<std::string>& symbols();

private:
    std::vector<SpriteRule> rules_;
    std::map<std::string, std::size_t, std::less<>> exact_;
    std::vector<std::string> labels_;
    std::vector<std::pair<int, Color>> bands_;
};

// The number at the end of a name ("gun_12": 12), 0 when it has none.
int name_number(std::string_view name);

// Draws the sprite of `name` by its row of the table. `text` (may be null) draws labels.
engine::Picture draw_sprite(const SpriteTable& table, std::string_view name, engine::TextPainter* text);

// The game's pictures for the window backend: the table of assets/sprites, drawn at first use.
class placeholder_art : public engine::ImageSource {
public:
    // Reads the table; its faults are logged and the bad rows skipped.
    explicit placeholder_art(const std::string& table_path = SpriteTable::default_path());
    std::optional<engine::Picture> picture(std::string_view name, engine::TextPainter* text) override;
    const SpriteTable& table() const { return table_; }

private:
    SpriteTable table_;
};

// Registers the game's pictures on the engine.
void install_art(engine::Engine& eng);

}  // namespace game::art
