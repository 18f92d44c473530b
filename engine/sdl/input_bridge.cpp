/*
 * Passes SDL mouse, wheel, key and text events on to the engine. Positions go through to_canvas(),
 * which uses the viewport and scale last given to set_mapping(), so these must follow the output
 * and window sizes. A left press sets held_ and last_, and drags and releases count only while
 * held_ is set. Keys and text go to the field focused_field() finds, and leaving a field runs its
 * handler through end_edit(). Handlers may destroy objects, so the code around them works with
 * copies and handles rather than old pointers.
 */
#include "engine/sdl/input_bridge.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/engine.hpp"
#include "engine/base/text.hpp"

namespace engine::sdl {

namespace {

// Runs a game callback from outside the frame loop, as a button press would: objects it
// destroyed go and a scene it loaded comes once it returns.
template <class Fn>
void call_outside_frame(Fn&& fn) {
    // The state is read before fn runs. Inside a dispatch already under way, or with no app,
    // after_dispatch() is not called from here.
    bool outer = has_app() && !app().dispatching();
    fn();
    if (outer) app().after_dispatch();
}

}  // namespace

void InputBridge::set_mapping(const Viewport& vp, int window_w, int window_h) {
    vp_ = vp;
    // A window size of zero or less gives a factor of 1 instead of a division by zero. An output
    // 1440 pixels wide in a window 720 units wide gives 2, so mouse x 100 is output pixel 200.
    sx_ = window_w > 0 ? static_cast<float>(vp.width) / static_cast<float>(window_w) : 1.0f;
    sy_ = window_h > 0 ? static_cast<float>(vp.height) / static_cast<float>(window_h) : 1.0f;
}

Vec2 InputBridge::to_canvas(int x, int y) const {
    return vp_.to_canvas(static_cast<float>(x) * sx_, static_cast<float>(y) * sy_);
}

GameObject* InputBridge::focused_field() const {
    GameObject* found = nullptr;
    // Each match overwrites the one before, so the last field visited wins. Focused fields that
    // are not visible are passed over and get no text.
    eng_.scenes.visit([&](GameObject& o) {
        if (o.input_field() && o.input_field()->focused && o.visible()) found = &o;
    });
    return found;
}

void InputBridge::end_edit(GameObject& field) {
    InputField* f = field.input_field();
    if (!f) return;
    // Focus and composition are dropped before the handler is looked at, so this happens without a
    // handler too, and a handler finds the field already unfocused.
    f->focused = false;
    composition_.clear();
    if (!f->on_end_edit) return;
    auto fn = f->on_end_edit;  // the handler may destroy the field
    std::string text = f->text;
    call_outside_frame([&] { fn(text); });
}

void InputBridge::type_text(GameObject& field, const std::string& text) {
    InputField* f = field.input_field();
    if (!f) return;
    for (char32_t cp : utf8_decode(text)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        // Each code point is tried on a copy, so the text is cut between code points and never
        // inside one. With a limit of 5 and "abcd" in the field, an emoji of two UTF-16 units
        // would make 6, so it and all after it are left out. A limit of zero or less means none.
        std::string next = f->text;
        utf8_append(next, cp);
        // The limit counts as the phone's fields count: UTF-16 units.
        if (f->character_limit > 0 && utf16_length(next) > static_cast<std::size_t>(f->character_limit))
            break;
        f->text = std::move(next);
    }
}

bool InputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            return true;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 p = to_canvas(e.button.x, e.button.y);
            // A press elsewhere ends the typing in a focused field, as leaving it does on the phone.
            GameObject* hit = eng_.input.hit_test(p);
            // Handles are collected first and the edits ended after the visit, because end_edit()
            // runs game code that may destroy objects while the tree is walked. Each handle is
            // looked up again just before use.
            std::vector<ObjectHandle> to_end;
            eng_.scenes.visit([&](GameObject& o) {
                if (&o != hit && o.input_field() && o.input_field()->focused) to_end.push_back(o.handle());
            });
            for (auto& h : to_end)
                if (GameObject* o = h.get()) end_edit(*o);
            held_ = true;
            last_ = p;
            eng_.input.pointer_down(p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (!held_) return false;
            last_ = to_canvas(e.motion.x, e.motion.y);
            eng_.input.pointer_drag(last_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            // A release without a held press is ignored, for example after a loss of focus has
            // already ended that press.
            if (e.button.button != SDL_BUTTON_LEFT || !held_) return false;
            held_ = false;
            last_ = to_canvas(e.button.x, e.button.y);
            eng_.input.pointer_up(last_);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A release outside a window that lost focus never arrives: end the press where it was.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && held_) {
                held_ = false;
                eng_.input.pointer_up(last_);
                return true;
            }
            return false;
        case SDL_MOUSEWHEEL: {
            Vec2 p = to_canvas(e.wheel.mouseX, e.wheel.mouseY);
            GameObject* list = nullptr;
            eng_.scenes.visit([&](GameObject& o) {
                if (o.scroll_list() && o.visible() && o.world_rect().contains(p)) list = &o;
            });
            if (!list) return false;
            ScrollList& s = *list->scroll_list();
            // One wheel notch moves the list by 80 units of its hidden height. Content 1000 high
            // in a rect 600 high leaves room 400, so a notch changes the value by 0.2. With a room
            // of 1 or less the step is a fixed 0.1.
            float room = s.content_height - list->world_rect().h;
            float step = room > 1 ? 80.0f / room : 0.1f;
            s.value = std::clamp(s.value + static_cast<float>(e.wheel.y) * step, 0.0f, 1.0f);
            return true;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                // Repeats are swallowed but still count as handled, so holding the key gives a
                // single back press.
                if (!e.key.repeat) eng_.input.press_back();
                return true;
            }
            GameObject* field = focused_field();
            if (!field) return false;
            InputField& f = *field->input_field();
            if (k == SDLK_BACKSPACE) {
                // While the input method composes, Backspace is its own.
                if (!composition_.empty() || f.text.empty()) return true;
                // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so one
                // whole code point goes. A Hangul syllable of three bytes disappears in one press.
                std::size_t n = f.text.size();
                do --n;
                while (n > 0 && (static_cast<unsigned char>(f.text[n]) & 0xC0) == 0x80);
                f.text.resize(n);
                return true;
            }
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                if (!e.key.repeat) end_edit(*field);
                return true;
            }
            if (k == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                std::string pasted;
                if (clipboard_text) {
                    pasted = clipboard_text();
                } else if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
                    // SDL hands over ownership of this string, so it is copied and then released
                    // with SDL_free.
                    if (char* t = SDL_GetClipboardText()) {
                        pasted = t;
                        SDL_free(t);
                    }
                }
                type_text(*field, pasted);
                return true;
            }
            return false;
        }
        case SDL_TEXTINPUT: {
            // The committed text replaces what was being composed. If the composition stayed, a
            // display that appends it to the field's text would show it twice.
            composition_.clear();
            GameObject* field = focused_field();
            if (!field) return false;
            type_text(*field, e.text.text);
            return true;
        }
        case SDL_TEXTEDITING: {
            if (!focused_field()) return false;
            composition_ = e.edit.text;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine::sdl
