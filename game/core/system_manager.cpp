/*
 * Closes windows on the back key, runs the exit dialog and starts the saves that go with quitting
 * and with the manual save. update passes the key to back_key, which works through two window
 * lists that collect_windows refreshes at each press. Confirming the exit outside the title scene
 * sets quitting_, which makes the back key and the dialog's toggle, confirm and cancel return
 * early until quit_after_upload ends the game; bt_exitNosave quits regardless.
 */
#include "game/core/system_manager.hpp"

#include <algorithm>

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/services.hpp"
#include "game/core/Sound.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/core/toastMessage.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// How long quitting waits at most for the upload: the one that may still be on the wire and the
// forced one after it, each ending by its own 3 s time-out.
constexpr double kQuitWaitLimit = 7.0;

void click() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
}

void keep_screen_on() { engine::app().device().set_screen_never_sleep(true); }

}  // namespace

system_manager& system_manager::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "system_manager");
    engine::GameObject& win = ui::window(obj, "exit_winodw", 600, 420);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_exit", "게임을 종료하시겠습니까?", 80, 540, 160);
    engine::GameObject& ok = ui::button(panel, "bt_exitOk", "저장 후 종료", -185, -120, {}, 170, 80);
    engine::GameObject& nosave = ui::button(panel, "bt_exitNosave", "종료", 0, -120, {}, 170, 80);
    engine::GameObject& cancel = ui::button(panel, "bt_exitCancle", "취소", 185, -120, {}, 170, 80);

    system_manager& m = obj.add_component<system_manager>();
    m.exit_winodw = &win;
    // The handlers are added only now because they capture the component, which did not exist when
    // the buttons were made. It must outlive them.
    ok.add_button([&m] { m.bt_exitOk(); });
    nosave.add_button([&m] { m.bt_exitNosave(); });
    cancel.add_button([&m] { m.bt_exitCancle(); });
    return m;
}

void system_manager::awake() { keep_screen_on(); }

void system_manager::start() {
    keep_screen_on();
    collect_windows();
}

void system_manager::collect_windows() {
    for (auto* list : {&windows_dep1, &windows_dep2})
        std::erase_if(*list, [](const engine::ObjectHandle& h) { return !h; });
    engine::app().scenes.visit([this](engine::GameObject& o) {
        const ui::Back level = ui::back_of(o);
        if (level == ui::Back::stays) return;
        // A mark other than stays or main puts the window among the inner pop-ups.
        auto& list = level == ui::Back::main ? windows_dep1 : windows_dep2;
        // The same windows are visited again at each press, so without this search the lists would
        // gain duplicates every time.
        if (std::find(list.begin(), list.end(), engine::ObjectHandle(&o)) == list.end()) list.push_back(&o);
    });
}

void system_manager::update() {
    if (engine::app().input.back_down()) back_key();
}

void system_manager::back_key() {
    if (quitting_) return;  // the dialog waits for the upload to quit
    collect_windows();
    bool closed = false;
    // One press hides all the shown pop-ups together and leaves the main windows for the next.
    // With a pop-up over a main window, the first press hides the pop-up, the second the main
    // window, and the third opens the exit dialog.
    for (const engine::ObjectHandle& w : windows_dep2) {
        if (ui::shown(w)) {
            ui::show(w, false);
            closed = true;
        }
    }
    if (closed) {
        click();
        return;
    }
    for (const engine::ObjectHandle& w : windows_dep1) {
        if (ui::shown(w)) {
            ui::show(w, false);
            closed = true;
        }
    }
    if (closed) {
        click();
        // A change already marked goes out now, past the cool-down.
        if (auto* s = saveData::Instance()) {
            s->save = true;
            s->save_item();
        }
        return;
    }
    // On the low-power screen a press that closed nothing does nothing more.
    if (!store::low_power()) oepn_exit_winodw();
}

void system_manager::oepn_exit_winodw() {
    if (quitting_) return;
    click();
    engine::log("oepn_exit_winodw");
    // The flag, not the window, decides what the toggle does, so code that hides the dialog must
    // also clear isPopup, as bt_exitCancle does. Otherwise the next press would only flip the flag
    // to false and show nothing.
    isPopup = !isPopup;
    ui::show(exit_winodw, isPopup);
}

void system_manager::bt_exitOk() {
    if (quitting_) return;
    if (engine::app().scenes.active_name() == "StartScene") {
        quit();
        return;
    }
    // Set before the save is asked for, so a second press on the button returns at the top instead
    // of asking again.
    quitting_ = true;
    if (auto* s = saveData::Instance()) {
        s->compose = true;
        s->save = true;
        s->save_item();
    }
    // The upload carries the last state: the game quits once its reply or failure is in.
    start_routine("quit_after_upload", quit_after_upload());
}

engine::Routine system_manager::quit_after_upload() {
    // Fixed once before the loop, so the limit covers both uploads together: two time-outs of 3 s
    // make 6 s, which leaves 1 s to spare.
    const double give_up = engine::app().now() + kQuitWaitLimit;
    for (;;) {
        auto* s = saveData::Instance();
        // The instance is looked up anew each frame, since it may be gone after a wait. Only
        // busy() is asked, not how the upload ended, so a failed one lets the game quit too.
        if (!s || !s->busy() || engine::app().now() >= give_up) break;
        co_await engine::next_frame();
    }
    quit();
}

void system_manager::bt_exitNosave() { quit(); }

void system_manager::bt_exitCancle() {
    if (quitting_) return;
    click();
    ui::show(exit_winodw, false);
    isPopup = false;
}

void system_manager::data_save() {
    if (saved) {
        if (auto* s = saveData::Instance()) {
            s->compose = true;
            s->save = true;
            // Offline nothing was saved: the no-internet alert stands, and the next press tries again.
            if (s->save_item() == saveData::Asked::offline) return;
        }
    }
    click();
    if (auto* t = toastMessage::Instance()) t->showToast1("데이터가 서버에 저장되었습니다.");
    // Disarmed once a press gets this far, so further presses upload nothing until saved is set
    // again. The offline return above skips this line and leaves it armed.
    saved = false;
}

void system_manager::quit() {
    engine::app().device().request_quit();
    engine::app().quit_requested = true;
}

}  // namespace game
