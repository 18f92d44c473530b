#pragma once
// The phone's side of the game: the screen kept on, the back key, the exit dialog and the manual
// save of the settings window.
//
// The back key closes the inner pop-ups first (`windows_dep2`), then the main windows
// (`windows_dep1`, sending a pending upload), and otherwise toggles the exit dialog. A window
// joins a list by its mark, given where it is built:
//
//   ui::window(obj, "win_settings", 640, 900, ui::Back::main);
//   ui::window(obj, "win_coupon", 560, 360, ui::Back::popup);
//
// The marked windows of the scene are gathered at its start and again at each press (windows
// built since), so no scene needs to know them.
#include <vector>

#include "engine/component.hpp"

namespace game {

class system_manager : public engine::Component, public engine::Single<system_manager> {
public:
    engine::GameObject* exit_winodw = nullptr;
    bool saved = false;  // the next manual save may upload; armed by the settings window's opening
    std::vector<engine::ObjectHandle> windows_dep1;  // main windows
    std::vector<engine::ObjectHandle> windows_dep2;  // inner pop-ups
    bool isPopup = false;                            // the exit dialog is shown

    // Makes the component's object under `parent` with the exit dialog (hidden) and its buttons.
    static system_manager& create(engine::GameObject& parent);

    // The back key is looked at in frames with input only.
    system_manager() { set_updates(Updates::on_input); }

    void awake() override;
    void start() override;
    void update() override;

    void oepn_exit_winodw();
    // Upload, then quit once its reply or failure is in (at once in the title scene).
    void bt_exitOk();
    void bt_exitNosave();
    void bt_exitCancle();
    void data_save();

    // The confirm button was pressed and the game waits for its upload to quit.
    bool quitting() const { return quitting_; }

    // Adds the scene's marked windows that the lists do not hold yet.
    void collect_windows();

private:
    void back_key();
    engine::Routine quit_after_upload();
    static void quit();

    bool quitting_ = false;
};

}  // namespace game
