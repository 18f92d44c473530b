#pragma once
// The nickname word filter: the banned-word list and the character rule. Both come from the rule
// the server judges names by, so the device refuses exactly what the server would.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace game {

class swear_word_chk : public engine::Component, public engine::Single<swear_word_chk> {
public:
    // The banned words in their fixed order (49 entries).
    std::vector<std::string> stringArray;

    static swear_word_chk& create(engine::GameObject& parent);

    // The list is there from creation on, before any start hook of the scene asks.
    void awake() override;

    // True when every character is an ASCII digit, an ASCII letter or a Hangul syllable; the
    // empty text passes.
    static bool checkHangulEnglishNumeric(std::string_view text);

    // Index of the first entry of `stringArray` that `text` contains, in list order; -1 for none.
    int find_banned(std::string_view text) const;
};

}  // namespace game
