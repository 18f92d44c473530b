#pragma once
// The gold stat list: nine lasting stats bought a level at a time with gold, the first page of
// the enhancement screen. Each level selects a row of the `enhence` table, which the damage model
// reads on every hit (so a level counts from the next hit on); the levels go to the server with
// the upload and come back with the login. Nothing here asks the server.
//
// A buy button held down buys on: one purchase step a frame, the first at the press itself, until
// the release (or the bottom tab is no longer this one). The press reaches PointerDown then
// payTobuy, the release PointerUp; a tap is the three in a row.
//
// What other features read: bool_btDown (the bottom tabs do not switch while a button is held)
// and enhenceLvMax (the guide's steps 0, 6 and 7 end at a cap).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "engine/prefs.hpp"
#include "engine/task.hpp"

namespace game {

class bottom_tab_enhence_list : public engine::Component, public engine::Single<bottom_tab_enhence_list> {
public:
    static constexpr int kStats = 9;
    // Entry i: the highest level of stat i + 1.
    static constexpr std::array<int, kStats> kCaps = {35000, 18000, 10000, 8000, 1000, 1000, 1000, 6000, 1000};
    // Supply-10 items past this many take nothing more off a price.
    static constexpr int kDiscountItems = 100;
    static constexpr float kRowHeight = 110;

    int enhenceLv1Max = kCaps[0], enhenceLv2Max = kCaps[1], enhenceLv3Max = kCaps[2], enhenceLv4Max = kCaps[3],
        enhenceLv5Max = kCaps[4], enhenceLv6Max = kCaps[5], enhenceLv7Max = kCaps[6], enhenceLv8Max = kCaps[7],
        enhenceLv9Max = kCaps[8];
    std::array<int, kStats> enhenceLvMax = kCaps;
    // Per row: its buy button is held. bool_btDown: a buy button of the list is held (one for all).
    std::array<bool, kStats> ButtonDown{};
    bool bool_btDown = false;

    // The rows' objects, by row 0 to 8; the refresh walks as many rows as there are icons.
    std::vector<engine::GameObject*> obj_weapon_img, obj_weapon_name_txt, obj_weapon_lv_txt, obj_now_lv_txt,
        obj_next_lv_txt, obj_now_pro_txt, obj_buy_button, obj_price_txt, obj_levelup, txt_levelup;
    // The locks over rows 2, 3, 5, 6, 7 and 8.
    std::array<engine::GameObject*, 6> obj_lock{};
    const data::enhence* en_table;

    explicit bottom_tab_enhence_list(const data::enhence* table = &data::tables().enhence) : en_table(table) {}

    // The list with its nine rows, a scrolling page over `page`.
    static bottom_tab_enhence_list& create(engine::GameObject& page);

    void start() override;

    // The buy button of row idx went down / came up; payTobuy is its operation, run on the press.
    void PointerDown(int idx);
    void PointerUp(int idx);
    void payTobuy(int idx);
    // Redraws every row from the store and the table.
    void set_enhence_init();

    // The level of row idx ("enhence<idx+1>_lv").
    int level(int idx) const;
    // The gold the next level of row idx costs now, the supply discount taken off. The reference
    // holds until the next call for the same row.
    const engine::BigInt& price(int idx) const;
    // Whether row idx can go no higher: at its cap, or where the table ends.
    bool at_top(int idx) const;
    // Whether row idx is behind its lock (the stat that opens it is below its cap).
    bool locked(int idx) const;
    // The price of a table price `p` with `supply10` supply-10 items held.
    static engine::BigInt discounted(const engine::BigInt& p, int supply10);

private:
    // What the rows are drawn from in the store: the nine levels and the supply-10 count, followed
    // as a watched group, so that the many reads of a purchase look nothing up by name.
    struct Inputs {
        std::array<std::int32_t, kStats> level{};
        std::int32_t supply10 = 0;
    };
    struct InputsSeen {
        const engine::Prefs* store = nullptr;
        std::size_t group = 0;
        std::uint64_t revision = 0;
        Inputs values;
    };
    mutable InputsSeen inputs_seen_;
    const Inputs& inputs() const;

    // The last price worked out for each row and what it was worked out from: the simulated
    // player asks every row's price every second, and converting and discounting each time costs.
    struct PriceSeen {
        const data::enhence* table = nullptr;
        int level = 0;
        std::int32_t supply10 = 0;
        engine::BigInt price;
    };
    mutable std::array<PriceSeen, kStats> price_seen_{};
    // What each row was drawn from last: after a purchase only the rows whose inputs moved are
    // drawn again (the bought one, and the rows its cap opens), not all nine.
    struct RowDrawn {
        const data::enhence* table = nullptr;
        int level = 0, cap = 0, opener_level = 0, opener_cap = 0;
        std::int32_t supply10 = 0;
        friend bool operator==(const RowDrawn&, const RowDrawn&) = default;
    };
    std::array<std::optional<RowDrawn>, kStats> drawn_{};
    // The numbers each row last wrote into its value texts, and its chance line, with the exact
    // value each was written for: a purchase moves a row one table row on, so one of the two
    // numbers and often the chance are already there.
    struct Written {
        struct Number {
            std::uint64_t bits = 0;
            std::string text;
            bool set = false;
        };
        Number now, next;
        std::uint32_t chance_bits = 0;
        bool chance_set = false;
        std::string chance;
    };
    std::array<Written, kStats> written_{};
    RowDrawn drawn_from(int r) const;
    void redraw(bool every_row);

    engine::Routine payItem(int idx);
    void levelUp(int obj, int status);
    void draw_row(int r);
};

}  // namespace game
