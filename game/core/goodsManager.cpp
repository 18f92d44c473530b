/*
 * Builds the top bar's gold, ruby and mileage counters and applies signed changes to the stored
 * stocks. Currencies go through add_big, which reads, adds and saves, and on success through show,
 * which reads the store again and formats what it finds. Counters go through add_counter and have
 * no text here. The component holds pointers to texts and no amounts, so a direct write to the
 * store stays invisible until a later change or setGoods redraws the text.
 */
#include "game/core/goodsManager.hpp"

#include <optional>
#include <string>

#include "engine/base/log.hpp"
#include "game/core/events.hpp"
#include "game/core/numToStr.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

// Returns the inner text object, not the box around it, because that is what show writes into.
engine::GameObject& counter_text(engine::GameObject& parent, const char* name, float x, const char* icon) {
    engine::GameObject& box =
        ui::image(parent, std::string(name) + "_box", "top_counter_bg", x, -50, 220, 56);
    // Pinned to the parent's top left corner, which is why y is negative and x counts from the
    // left edge.
    box.rect.anchor_min = box.rect.anchor_max = {0, 1};
    ui::image(box, "icon", icon, -84, 0, 44, 44);
    engine::GameObject& txt = ui::place(box, name, 22, 0, 160, 48);
    auto& t = txt.add_text("0");
    t.font_size = 26;
    t.align = engine::Text::Align::Right;
    return txt;
}

}  // namespace

goodsManager& goodsManager::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "goodsManager");
    // The boxes are 220 wide and start 235 apart (125, 360, 595), which leaves gaps of 15.
    engine::GameObject& gold = counter_text(obj, "txt_gold", 125, "icon_gold");
    engine::GameObject& ruby = counter_text(obj, "txt_ruby", 360, "icon_ruby");
    engine::GameObject& mile = counter_text(obj, "txt_mile_top", 595, "icon_mile");
    goodsManager& g = obj.add_component<goodsManager>();
    g.txt_gold = &gold;
    g.txt_ruby = &ruby;
    g.txt_mile_top = &mile;
    return g;
}

bool goodsManager::add_big(const keys::Key<engine::BigInt>& key, const engine::BigInt& amount) {
    // A missing or broken text is left as it is: nothing to add to.
    auto value = store::parsed(key);
    if (!value) return false;
    // A signed sum with no floor: 500 with -200 stores 300, and 100 with -300 would store -200,
    // hence the balance check expected of callers.
    store::set(key, *value + amount);
    store::save();
    return true;
}

void goodsManager::add_counter(const keys::Key<std::int32_t>& key, int amount) {
    // A stock past the 32-bit range stops at its end instead of wrapping round.
    if (!store::add(key, amount))
        engine::log("goodsManager: \"" + std::string(key.name()) + "\" held at the end of its range");
    // Saved in both cases, since a stock held at its limit may still have moved.
    store::save();
}

void goodsManager::show(engine::GameObject* txt, const keys::Key<engine::BigInt>& key,
                        std::string_view prefix) {
    // A scene without this counter passes null; the stored amount has already been changed by
    // then.
    if (!txt) return;
    auto value = store::parsed(key);
    if (!value) return;
    txt->add_text().text = std::string(prefix) + numToStr::format(*value);
}

// The event goes out last, so a listener that reads the store finds the new balance. It carries
// the change, not the total, and is not sent when the stored text did not parse.
void goodsManager::calcGold(const engine::BigInt& amount) {
    if (!add_big(keys::gold, amount)) return;
    show(txt_gold, keys::gold);
    events().emit(GoldChanged{amount});
}

void goodsManager::calcRuby(const engine::BigInt& amount) {
    if (!add_big(keys::ruby, amount)) return;
    show(txt_ruby, keys::ruby);
}

// txt_mile stays null until the shop's layout sets it, and show skips a null text, so spending
// mileage without the shop is fine.
void goodsManager::calcMile(const engine::BigInt& amount) {
    if (!add_big(keys::mile, amount)) return;
    show(txt_mile_top, keys::mile);
    // Mileage is spent in the shop, so only spending rewrites the shop's own line.
    if (amount.sign() < 0) show(txt_mile, keys::mile, "마일리지 : ");
}

// The counter operations from here on change the stored number and nothing else: no text is
// rewritten and no event is sent.
void goodsManager::calcDunKey(int amount) { add_counter(keys::dun_ticket, amount); }
void goodsManager::calcRulletKey(int amount) { add_counter(keys::rullet_ticket, amount); }
void goodsManager::calcDrink(int amount) { add_counter(keys::energy_drink, amount); }
void goodsManager::calcJjambab(int amount) { add_counter(keys::jjambab, amount); }
void goodsManager::calcAbility(int amount) { add_counter(keys::ability, amount); }
void goodsManager::calcGarchar_point(int amount) { add_counter(keys::garchar_point, amount); }
void goodsManager::calcGarchar_count(int amount) { add_counter(keys::garchar_count, amount); }
void goodsManager::calcEnhence_stone_count(int amount) { add_counter(keys::enhence_stone, amount); }
void goodsManager::calcSpecial_Enhence_stone_count(int amount) {
    add_counter(keys::spl_enhence_stone, amount);
}
void goodsManager::calcEnhence_Pieace_count(int amount) { add_counter(keys::enhence_pieace, amount); }
void goodsManager::calcEnhence_jr_stone(int amount) { add_counter(keys::jr_ticket, amount); }
void goodsManager::calcEnhence_Iron(int amount) { add_counter(keys::iron_cnt, amount); }
void goodsManager::calcJr_point(int amount) { add_counter(keys::jr_point, amount); }

// Run by start() to replace the initial "0" of the texts. A currency that does not parse keeps
// whatever its text showed before.
void goodsManager::setGoods() {
    show(txt_gold, keys::gold);
    show(txt_ruby, keys::ruby);
    show(txt_mile_top, keys::mile);
}

}  // namespace game
