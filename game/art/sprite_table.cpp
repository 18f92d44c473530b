/*
 * Turns the text of a sprite table into rules and answers lookups on them. load_file reads the
 * whole file and hands it to parse, which cuts comments, splits each line into words and either
 * replaces the label or band list or stores a checked rule; a faulty row adds a message and the
 * next row goes on. Rules live in rules_, and exact_ maps a marked name to its index there, so the
 * two must change together. placeholder_art owns one table, fills it in its constructor and passes
 * it to draw_sprite for each picture.
 */
#include "game/art/sprite_table.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/log.hpp"
#include "common/data/loader.hpp"

namespace game::art {

using engine::parse_hex_color;

namespace {

// Splits at blanks, tabs and carriage returns; the last matter because load_file reads in binary,
// so a CRLF line still ends in '\r'. Runs of separators give no empty words, which parse relies on
// when it calls back() on a row's name.
std::vector<std::string> split_ws(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Takes the text only if strtof uses all of it, so "12px" fails. The range test is written as a
// negated "inside" so that NaN fails too. `out` is left as it was on failure.
bool parse_number(std::string_view s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    // strtof needs a terminating null, which a string_view does not promise, hence the copy.
    std::string t(s);
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

bool valid_colour_option(std::string_view v) {
    Color c;
    return v == "band" || v == "hue" || (v.size() > 1 && v[0] == '#' && parse_hex_color(v.substr(1), c));
}

// Checks one option of a row; the text of the fault, or empty.
std::string check_option(const std::string& key, const std::string& value) {
    float n = 0;
    if (key == "size") {
        // "64x32" splits at index 2 into 64 and 32. "64x" fails because the empty second half is
        // no number.
        auto x = value.find('x');
        float w = 0, h = 0;
        if (x == std::string::npos || !parse_number(std::string_view(value).substr(0, x), 1, 1024, w) ||
            !parse_number(std::string_view(value).substr(x + 1), 1, 1024, h))
            return "size must be WxH with each side 1 to 1024";
        return {};
    }
    if (key == "color" || key == "border" || key == "accent")
        return valid_colour_option(value) ? "" : key + " must be #RRGGBB, #RRGGBBAA, band or hue";
    if (key == "radius" || key == "line" || key == "slice")
        return parse_number(value, 0, 512, n) ? "" : key + " must be a number from 0 to 512";
    if (key == "symbol") {
        auto& s = SpriteTable::symbols();
        return std::find(s.begin(), s.end(), value) != s.end() ? "" : "unknown symbol \"" + value + "\"";
    }
    if (key == "label") return value.empty() ? "label must not be empty" : "";
    if (key == "boss") return value == "0" || value == "1" ? "" : "boss must be 0 or 1";
    return "unknown option \"" + key + "\"";
}

}  // namespace

// The shapes a row may name; parse rejects a row with any other. The list is built once, on the
// first call, so the reference stays good.
const std::vector<std::string>& SpriteTable::shapes() {
    static const std::vector<std::string> s{"rect",     "panel",   "button",  "bar",   "circle",
                                            "ring",     "soldier", "monster", "item",  "icon",
                                            "backdrop", "bullet",  "smoke",   "spark", "unknown"};
    return s;
}

const std::vector<std::string>& SpriteTable::symbols() {
    static const std::vector<std::string> s{"gun",  "pistol", "helmet", "vest",   "glove",
                                            "boot", "knife",  "box",    "food",   "coin",
                                            "gem",  "star",   "heart",  "shield", "medal", "tick",   "crown"};
    return s;
}

// An unreadable file gives both a message and false. True means only that the file could be
// opened: faults in its rows are found in `errors`.
bool SpriteTable::load_file(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back("cannot read the sprite table " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str(), path, errors);
    return true;
}

// Adds to what the table already holds, so a second text can override rows of the first. `text`
// shrinks by one line per turn, and a last line without a newline is read as well.
void SpriteTable::parse(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    int line_no = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++line_no;
        // A comment starts with "#" at the start of a line or of a word; colour values follow "=".
        for (std::size_t h = 0; h < line.size(); ++h)
            if (line[h] == '#' && (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t')) {
                line = line.substr(0, h);
                break;
            }
        auto words = split_ws(line);
        if (words.empty()) continue;
        std::string where = source + ":" + std::to_string(line_no);
        auto fault = [&](const std::string& what) { errors.push_back(where + ": " + what); };

        // The first word after "@labels" becomes the label of 1. A later "@labels" row replaces
        // the whole list.
        if (words[0] == "@labels") {
            labels_.assign(words.begin() + 1, words.end());
            continue;
        }
        if (words[0] == "@bands") {
            std::vector<std::pair<int, Color>> bands;
            bool good = true;
            for (std::size_t i = 1; i < words.size() && good; ++i) {
                // "10=#FF0000" has "=#" at index 2: the bound is the text before it, the colour
                // the text from index 4. Bounds are compared after truncation to int, so 1.9
                // following 1.5 does not count as rising.
                auto eq = words[i].find("=#");
                float upto = 0;
                Color c;
                good = eq != std::string::npos &&
                       parse_number(std::string_view(words[i]).substr(0, eq), 0, 1e6f, upto) &&
                       parse_hex_color(std::string_view(words[i]).substr(eq + 2), c) &&
                       (bands.empty() || static_cast<int>(upto) > bands.back().first);
                if (good) bands.emplace_back(static_cast<int>(upto), c);
            }
            // The new bands are gathered aside and moved in only when the entire row is good, so a
            // faulty row leaves the earlier bands in force.
            if (good && !bands.empty())
                bands_ = std::move(bands);
            else
                fault("@bands needs rising N=#RRGGBB entries");
            continue;
        }
        if (words.size() < 2) {
            fault("a row needs a name and a shape");
            continue;
        }
        SpriteRule rule;
        rule.where = where;
        rule.pattern = words[0];
        // "gun_*" becomes the prefix "gun_". A lone "*" becomes an empty prefix, which matches
        // each name but loses to any longer one.
        if (rule.pattern.back() == '*') {
            rule.prefix = true;
            rule.pattern.pop_back();
        }
        if (rule.pattern.find('*') != std::string::npos) {
            fault("\"*\" may only end a name");
            continue;
        }
        rule.shape = words[1];
        auto& sh = shapes();
        if (std::find(sh.begin(), sh.end(), rule.shape) == sh.end()) {
            fault("unknown shape \"" + rule.shape + "\"");
            continue;
        }
        bool good = true;
        for (std::size_t i = 2; i < words.size() && good; ++i) {
            auto eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                fault("option \"" + words[i] + "\" must be key=value");
                good = false;
                break;
            }
            std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
            if (std::string why = check_option(key, value); !why.empty()) {
                fault(why);
                good = false;
            }
            // If a key is given twice, the later value stays. A value that failed its check is
            // stored here too, but the whole rule is then dropped below.
            rule.options[key] = value;
        }
        if (!good) continue;
        // The mark keeps "gun" and "gun*" apart, as "=gun" and "*gun", so both rows can exist and
        // neither overwrites the other.
        std::string key = (rule.prefix ? "*" : "=") + rule.pattern;
        if (auto it = exact_.find(key); it != exact_.end()) {
            rules_[it->second] = std::move(rule);  // a later row of the same name wins
        } else {
            // The size before push_back is the index the new rule will get. An index stays right
            // when the vector grows, where a pointer would not.
            exact_[key] = rules_.size();
            rules_.push_back(std::move(rule));
        }
    }
}

// The pointer returned leads into rules_, so a later parse can invalidate it or change the rule
// behind it.
const SpriteRule* SpriteTable::find(std::string_view name) const {
    auto lookup = [this](std::string_view n) -> const SpriteRule* {
        if (auto it = exact_.find("=" + std::string(n)); it != exact_.end()) return &rules_[it->second];
        const SpriteRule* best = nullptr;
        // Tries each prefix rule and keeps the longest: for "gun_30", "gun_*" beats "gun*". Two
        // matching prefixes of equal length would be the same text, and that is stored once, so
        // ties do not arise.
        for (auto& r : rules_)
            if (r.prefix && n.substr(0, r.pattern.size()) == r.pattern &&
                (!best || r.pattern.size() > best->pattern.size()))
                best = &r;
        return best;
    };
    // "battle/bullet_smoke/8": a name in folders that no row names is looked up without its
    // first folder, then without the next ("bullet_smoke/8", "8").
    for (;;) {
        // The full name is tried first, prefixes included, before a folder is cut off, so a short
        // prefix that fits the full name wins over an exact row for the part after the slash.
        if (const SpriteRule* r = lookup(name)) return r;
        auto slash = name.find('/');
        if (slash == std::string_view::npos) return nullptr;
        name.remove_prefix(slash + 1);
        if (name.empty()) return nullptr;
    }
}

// Labels count from 1, so 1 reads labels_[0]. Zero and negative numbers come back as digits, like
// those past the end.
std::string SpriteTable::label_for(int number) const {
    if (number >= 1 && static_cast<std::size_t>(number) <= labels_.size()) return labels_[number - 1];
    return std::to_string(number);
}

// Works because parse keeps the bounds rising, so the first hit is the tightest. With bounds 10
// and 20, 10 takes the first colour, 11 the second and 25 also the second. Without bands the
// answer is a light grey.
Color SpriteTable::band_color(int number) const {
    if (bands_.empty()) return Color::rgba8(200, 200, 200);
    for (auto& [upto, c] : bands_)
        if (number <= upto) return c;
    return bands_.back().second;
}

std::string SpriteTable::default_path() { return (data::default_assets_folder() / "sprites" / "sprites.txt").string(); }

// Walks back over the digits at the end: "gun_12" stops at index 4 and gives 12. More than six
// digits give 0, which keeps the value well inside an int.
int name_number(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    std::string_view digits = name.substr(i);
    if (digits.empty() || digits.size() > 6) return 0;
    return std::atoi(std::string(digits).c_str());
}

placeholder_art::placeholder_art(const std::string& table_path) {
    std::vector<std::string> faults;
    // The result can be ignored because a file that cannot be read also leaves a message in
    // `faults`. The table is then empty and find returns null for each name.
    table_.load_file(table_path, faults);
    for (auto& f : faults) engine::log("sprite table: " + f);
}

std::optional<engine::Picture> placeholder_art::picture(std::string_view name, engine::TextPainter* text) {
    return draw_sprite(table_, name, text);
}

// Replaces whatever picture source the engine had, and reads the table at its default path right
// here.
void install_art(engine::Engine& eng) { eng.images = std::make_shared<placeholder_art>(); }

}  // namespace game::art
