#pragma once
// Placeholder art. We have no sprite files: every sprite name maps, through one table
// (assets/sprites/sprites.txt), to a drawing made from simple shapes at first use. Real art can
// replace a row by name later. A name that no row matches gets a neutral panel with its first
// letters, never a failure.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

struct SDL_Surface;

namespace engine::sdl {

class Fonts;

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

    // assets/sprites/sprites.txt of the source tree ($IDLEFIRE_SOURCE_DIR first).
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

struct SpriteArt {
    SDL_Surface* surface = nullptr;  // owned by the caller (SDL_FreeSurface)
    float slice = 0;                 // nine-slice border in pixels of the surface, 0: stretched
};

// Draws the sprite of `name` by its row of the table. `fonts` (may be null) draws labels.
SpriteArt draw_sprite(const SpriteTable& table, std::string_view name, Fonts* fonts);

}  // namespace engine::sdl
