#pragma once
// The player's damage model: the shot interval and one rolled hit from the persisted state of
// nearly every feature. Nothing here is persisted: every call takes the store as it is now and
// writes nothing, so any change counts from the next hit on.
//
// All damage is a big integer; every bonus is a percent step v + v * p / 100 that truncates by
// itself, one after another in a fixed order, so the order matters.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "common/data/loader.hpp"

namespace game {

class spec_manager : public engine::Component, public engine::Single<spec_manager> {
public:
    // What the scene gives before the component wakes; null tables mean the installed ones.
    struct Setup {
        const data::item_table_edit* itemTb_edit = nullptr;
        const data::enhence* en_table = nullptr;
        const data::item_supply* exl_supply = nullptr;
        const data::item_collect* item_collect = nullptr;
        const data::exl_level* exl_level = nullptr;
        int gunMax = 48;
        int helmetMax = 38;
        int knifeMax = 38;
    };

    spec_manager() : spec_manager(Setup{}) {}
    explicit spec_manager(const Setup& setup);
    ~spec_manager() override;

    static constexpr int kSpeedSteps = 30;

    float speed = 0;          // seconds between two shots
    engine::BigInt power;     // damage of the last rolled hit
    bool isCritical = false;  // the last hit rolled any critical tier
    const data::item_table_edit* itemTb_edit;
    const data::enhence* en_table;
    std::array<float, kSpeedSteps> itme4_speed_float{};
    const data::item_supply* exl_supply;
    int criticalStep = 0;  // 0 none, 1 critical, 2 penetration, 3 head-shot, 4 super
    int foodbf = 30;       // percent per food item
    const data::item_collect* item_collect;
    int gunMax;
    int helmetMax;
    int knifeMax;
    std::vector<int> arr_item_collect1;  // gun sets: 1 complete
    std::vector<int> arr_item_collect2;  // helmet sets
    std::vector<int> arr_item_collect3;  // knife sets
    const data::exl_level* exl_level;

    void awake() override;

    void setSpeed();
    // setSpeed, then one hit into power, isCritical and criticalStep.
    void setSpec();
    // The stat sheet's attack: base, the collection register's term, the attack chain; no roll.
    engine::BigInt getDamage();
    engine::BigInt getCriDamage(const engine::BigInt& item_damage);
    engine::BigInt getPassDamage(const engine::BigInt& item_damage);
    engine::BigInt getHeadDamage(const engine::BigInt& item_damage);
    engine::BigInt getSuperDamage(const engine::BigInt& item_damage);
    engine::BigInt finalDamage(const engine::BigInt& item_damage);
    int getItemCollectDamage1();
    int getItemCollectDamage2();
    int getItemCollectDamage3();
    // Recomputes the set flags of 0 guns, 1 helmets, 2 knives; any other value does nothing.
    void setItemCollect(int idx);
    // The flag of one set of kind idx (0 guns, 1 helmets, 2 knives) from the ever-owned keys: 1
    // when exactly `item_need_cnt` of its grades were owned, else 0 (no row: 0). The set window's
    // own flags follow the same rule.
    static int set_complete(int idx, const data::row::item_collect* r);

    // A percentage built from a count of the store and its weight (food count x 30, say), as a
    // 32-bit integer: a count below 0 (a corrupt or hostile store) counts as none, and absurd
    // counts saturate.
    static std::int32_t count_percent(std::int32_t count, std::int32_t weight);
    // The ad-buff percentage of buff flag `flag` ("ad1On" for attack, "ad2On" for kill gold) at
    // bought level `advertise` ("item_advertise"); none means no step.
    static std::optional<std::int32_t> ad_buff_percent(std::int32_t flag, std::int32_t advertise);
    // The package percentage of a column of the package table ("effect_atk" for attack,
    // "effect_gold" for kill gold) for the stored "package_step": 0 below step 1.
    static engine::BigInt package_percent(double data::row::exl_package::*column);

    struct Impl;

    // The duel opponent's gun: these same chains in their reduced form (no pistol, no medals 16 to
    // 20, no item-collection sets or refine levels, growth levels only to 40, the ad buff's +500 %
    // and halved interval only at bought level 1), on values the caller gives by store key name
    // instead of the store's.
    class Reduced {
    public:
        struct Tables {
            const data::item_table_edit* itemTb_edit = nullptr;
            const data::enhence* en_table = nullptr;
            const data::item_supply* exl_supply = nullptr;
            const data::exl_level* exl_level = nullptr;
            std::int32_t foodbf = 30;
        };
        Reduced();
        ~Reduced();
        // The values the next rolls take; a key not given is 0, a key the chains do not read is
        // ignored.
        void load(const std::vector<std::pair<std::string_view, std::int32_t>>& values);
        // The shot interval, with the interval table refilled.
        float speed(const Tables& t, std::array<float, kSpeedSteps>& table);
        // One hit into `power`; the tier it rolled (0 none to 4 super).
        int roll(const Tables& t, engine::BigInt& power);

    private:
        void bind(const Tables& t);
        std::unique_ptr<Impl> impl_;
    };

private:
    // The chains with this component's tables and sets.
    Impl& bound();
    std::unique_ptr<Impl> impl_;
};

}  // namespace game
