#pragma once
// The collection register: nine pages of ten entries, each naming five items of one kind by
// grade. Registering an entry gives up one copy of each of the five and raises the entry's count
// ("collect_" + N) by one, up to the entry's maximum. The counts of entries 1 to 40 times their
// values per registration (`collect_attr`) add to the stat sheet's attack.
//
// The window hangs in the collection tab of the bottom tabs and repaints its page whenever the
// tab opens. No server request: the counts travel with the next upload of the user state.
#include <array>
#include <string>
#include <vector>

#include "common/data/tables.hpp"
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"
#include "game/core/events.hpp"

namespace game {

class collection : public engine::Component, public engine::Single<collection> {
public:
    static constexpr int kEntries = 90;
    static constexpr int kPages = 9;
    static constexpr int kRows = 10;
    static constexpr int kItems = 5;

    int nowTab = 1;    // page shown, from 1
    int nowOrder = 1;  // row chosen for registration, from 1

    // Entry N - 1: the attack one registration of collection entry N adds. All 0 until
    // setCollectAttr() fills them from the table.
    std::array<engine::BigInt, kEntries> collect_attr{};
    // The entries: sheet p - 1 is page p, row r - 1 its row r.
    const data::collection_table* excel_collect = nullptr;
    // Helmet picture heights by grade 1 to 30.
    std::vector<int> helmet_height;

    engine::GameObject* txt_title = nullptr;
    std::array<engine::GameObject*, kPages> bt_degree{};
    std::array<engine::GameObject*, kRows> txt_ett{}, txt_count{}, txt_complete{}, slider_complete{}, slider_txt{},
        bt_buy{}, obj_levelup{}, txt_levelup{};
    std::array<std::array<engine::GameObject*, kItems>, kRows> img_item{}, txt_item_kind{}, txt_item_dgree{};
    std::array<std::string, 2> spr_buy{"bt_no", "bt_ok"};  // [0] off, [1] on
    engine::GameObject* win_regidit = nullptr;
    engine::GameObject* win_regidit_fail = nullptr;

    // The component and its window under `parent`; start() hangs the window in the collection tab.
    static collection& create(engine::GameObject& parent);
    engine::GameObject* window() const { return window_; }

    void start() override;

    // Shows page idx + 1 (0 to 8).
    void tab_coll_degre(int idx);
    // The register button of row order (1 to 10): opens the confirmation.
    void bt_regist(int order);
    void ok_regist();
    void cancle_regist();
    void ok_regist_fail();
    // Registers the entry of page and row (both from 1).
    void regist_item(int page, int order);
    // The shortage refusal.
    void open_win_regist_fail(const std::string& str);
    // The flash of row obj (0 to 9).
    engine::Routine levelUp(int obj);
    // Fills collect_attr from the table.
    void setCollectAttr();

private:
    Subscription on_tab_;
    engine::GameObject* window_ = nullptr;
};

}  // namespace game
