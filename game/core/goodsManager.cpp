#include "game/core/goodsManager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "game/core/events.hpp"
#include "game/core/numToStr.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

std::optional<engine::BigInt> stored(std::string_view key) {
    auto v = engine::BigInt::parse(engine::app().prefs.get_text(key));
    if (!v)
        engine::log("goodsManager: stored \"" + std::string(key) +
                    "\" is not a decimal integer; left as it is");
    return v;
}

engine::GameObject& counter_text(engine::GameObject& parent, const char* name, float x, const char* icon) {
    engine::GameObject& box =
        ui::image(parent, std::string(name) + "_box", "top_counter_bg", x, -50, 220, 56);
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
    engine::GameObject& gold = counter_text(obj, "txt_gold", 125, "icon_gold");
    engine::GameObject& ruby = counter_text(obj, "txt_ruby", 360, "icon_ruby");
    engine::GameObject& mile = counter_text(obj, "txt_mile_top", 595, "icon_mile");
    goodsManager& g = obj.add_component<goodsManager>();
    g.txt_gold = &gold;
    g.txt_ruby = &ruby;
    g.txt_mile_top = &mile;
    return g;
}

bool goodsManager::add_big(std::string_view key, const engine::BigInt& amount) {
    auto value = stored(key);
    if (!value) return false;
    engine::Prefs& p = engine::app().prefs;
    p.set_text(key, (*value + amount).str());
    p.save();
    return true;
}

void goodsManager::add_counter(std::string_view key, int amount) {
    engine::Prefs& p = engine::app().prefs;
    // A stock past the 32-bit range stops at its end instead of wrapping round.
    std::int64_t sum = std::int64_t{p.get_int(key)} + amount;
    std::int64_t clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    if (clamped != sum)
        engine::log("goodsManager: \"" + std::string(key) + "\" held at the end of its range");
    p.set_int(key, static_cast<std::int32_t>(clamped));
    p.save();
}

void goodsManager::show(engine::GameObject* txt, std::string_view key, std::string_view prefix) {
    if (!txt) return;
    auto value = stored(key);
    if (!value) return;
    txt->add_text().text = std::string(prefix) + numToStr::format(*value);
}

void goodsManager::calcGold(const engine::BigInt& amount) {
    if (!add_big("gold", amount)) return;
    show(txt_gold, "gold");
    events().emit(GoldChanged{amount});
}

void goodsManager::calcRuby(const engine::BigInt& amount) {
    if (!add_big("ruby", amount)) return;
    show(txt_ruby, "ruby");
}

void goodsManager::calcMile(const engine::BigInt& amount) {
    if (!add_big("mile", amount)) return;
    show(txt_mile_top, "mile");
    // Mileage is spent in the shop, so only spending rewrites the shop's own line.
    if (amount.sign() < 0) show(txt_mile, "mile", "마일리지 : ");
}

void goodsManager::calcDunKey(int amount) { add_counter("dun_ticket", amount); }
void goodsManager::calcRulletKey(int amount) { add_counter("rullet_ticket", amount); }
void goodsManager::calcDrink(int amount) { add_counter("energy_drink", amount); }
void goodsManager::calcJjambab(int amount) { add_counter("jjambab", amount); }
void goodsManager::calcAbility(int amount) { add_counter("ability", amount); }
void goodsManager::calcGarchar_point(int amount) { add_counter("garchar_point", amount); }
void goodsManager::calcGarchar_count(int amount) { add_counter("garchar_count", amount); }
void goodsManager::calcEnhence_stone_count(int amount) { add_counter("enhence_stone", amount); }
void goodsManager::calcSpecial_Enhence_stone_count(int amount) { add_counter("spl_enhence_stone", amount); }
void goodsManager::calcEnhence_Pieace_count(int amount) { add_counter("enhence_pieace", amount); }
void goodsManager::calcEnhence_jr_stone(int amount) { add_counter("jr_ticket", amount); }
void goodsManager::calcEnhence_Iron(int amount) { add_counter("iron_cnt", amount); }
void goodsManager::calcJr_point(int amount) { add_counter("jr_point", amount); }

void goodsManager::setGoods() {
    show(txt_gold, "gold");
    show(txt_ruby, "ruby");
    show(txt_mile_top, "mile");
}

}  // namespace game
