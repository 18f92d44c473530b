#pragma once
// The guide-quest chain: 13 steps that lead a new player through the first actions and open the
// menus one by one. "guide" is the step (0 to 12, 13 when the chain is done) and "guide_amount"
// the progress in it. The acting features report their action while "guide" is their step:
//
//   store::add(keys::guide_amount, 1);
//   events().emit(GuideProgress{store::get(keys::guide)});   // or guide_quest::Instance()->chk_guide(...)
//   store::save();
//
// chk_guide writes the progress on the guide panel, completes the step when it is due (rubies,
// the next step, a forced upload) and always ends with the menu locks' refresh.
#include <array>
#include <string>

#include "common/data/loader.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class guide_quest : public engine::Component, public engine::Single<guide_quest> {
public:
    static constexpr int kSteps = 13;  // "guide" 13: the chain is done
    static constexpr double kHelpDelay = 2.5;

    explicit guide_quest(const data::exl_guide_quest* table = &data::tables().exl_guide_quest);

    // The guide panel of the main screen (the world boss and the duel hide it while they run).
    engine::ObjectHandle win_guide;
    engine::GameObject* txt_guide_step = nullptr;
    engine::GameObject* txt_guide_contents = nullptr;
    engine::GameObject* txt_guide_rwd = nullptr;
    const data::exl_guide_quest* exl_guide;
    engine::GameObject* window_guide = nullptr;
    engine::GameObject* window_guide_help = nullptr;
    engine::GameObject* txt_guide_help = nullptr;
    std::array<std::string, 15> str_guide_help{};
    // Rubies of the last completed step, waiting for the upload of the user state to report them.
    int guideRuby = 0;

    // The panel under `panel_parent`, the help window under `parent`.
    static guide_quest& create(engine::GameObject& parent, engine::GameObject& panel_parent);

    void start() override;

    // The reporter has already added 1 to "guide_amount"; `step` is the current "guide".
    void chk_guide(int step);
    void setinit(int step);
    void open_guideHelp();
    void close_guideHelp();
    void bt_show_guide();
    void win_show_guide(const std::string& message);

private:
    void getGuidRwd(int step);
    // "contents (a unit / b unit)".
    std::string progress_text(const data::row::exl_guide_quest& row) const;

    Subscription on_progress_;
};

}  // namespace game
