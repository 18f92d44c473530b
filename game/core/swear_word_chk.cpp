/*
 * Checks a name against the banned words and the character rule. awake fills the list that
 * find_banned searches, so a search before it finds nothing, while checkHangulEnglishNumeric
 * passes straight to the shared rules and needs no list.
 */
#include "game/core/swear_word_chk.hpp"

#include "common/account/nickname_rule.hpp"

namespace game {

swear_word_chk& swear_word_chk::create(engine::GameObject& parent) {
    return parent.add_child("swear_word_chk").add_component<swear_word_chk>();
}

void swear_word_chk::awake() { stringArray = rules::swear_words(); }

bool swear_word_chk::checkHangulEnglishNumeric(std::string_view text) {
    return rules::checkHangulEnglishNumeric(text);
}

int swear_word_chk::find_banned(std::string_view text) const {
    // UTF-8 is self-synchronising: a byte substring is a character substring.
    for (std::size_t i = 0; i < stringArray.size(); ++i)
        if (text.find(stringArray[i]) != std::string_view::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace game
