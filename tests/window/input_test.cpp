// SDL events to the engine's input: clicks, drags, the back key, typing; and the window's loop
// on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/input_bridge.hpp"
#include "engine/sdl/window.hpp"
#include "window_util.hpp"

using namespace engine;
using engine::sdl::InputBridge;
using engine::sdl::Viewport;
using wtest::place;

namespace {

// A 540 x 960 window: the canvas at three quarters.
struct Bridge : ::testing::Test {
    Bridge() { bridge.set_mapping(vp, 540, 960); }
    SDL_Event mouse(Uint32 type, Vec2 canvas) {
        Vec2 px = vp.to_pixels(canvas);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(px.x);
            e.motion.y = static_cast<int>(px.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(px.x);
            e.button.y = static_cast<int>(px.y);
        }
        return e;
    }
    SDL_Event key(SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event text(const char* t, Uint32 type = SDL_TEXTINPUT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        else
            SDL_strlcpy(e.edit.text, t, sizeof e.edit.text);
        return e;
    }
    void click(Vec2 p) {
        bridge.handle(mouse(SDL_MOUSEBUTTONDOWN, p));
        bridge.handle(mouse(SDL_MOUSEBUTTONUP, p));
    }

    Engine eng;
    Viewport vp = Viewport::fit(540, 960);
    InputBridge bridge{eng};
};

struct BackWatcher : Component {
    std::vector<bool>* seen;
    explicit BackWatcher(std::vector<bool>* s) : seen(s) { set_updates(Updates::every_frame); }
    void update() override { seen->push_back(app().input.back_down()); }
};

}  // namespace

TEST_F(Bridge, ClickAtAButtonsRectCallsItsOperation) {
    int clicks = 0;
    place(eng.scenes.root(), "bt_ok", 200, 300, 200, 100).add_button([&] { ++clicks; });
    EXPECT_EQ(bridge.to_canvas(150, 720).x, 200);  // pixel (150, 720) of the window is canvas (200, 320)
    EXPECT_EQ(bridge.to_canvas(150, 720).y, 320);
    click({300, 350});
    EXPECT_EQ(clicks, 1);
    click({100, 350});  // beside it
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released elsewhere: no press, as on the phone.
    bridge.handle(mouse(SDL_MOUSEBUTTONDOWN, {300, 350}));
    bridge.handle(mouse(SDL_MOUSEMOTION, {500, 700}));
    bridge.handle(mouse(SDL_MOUSEBUTTONUP, {500, 700}));
    EXPECT_EQ(clicks, 1);
    // Other buttons of the mouse are not presses.
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, {300, 350});
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(bridge.handle(right));
    right.type = SDL_MOUSEBUTTONUP;
    EXPECT_FALSE(bridge.handle(right));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Bridge, ADragReachesTheObjectThatGotTheDown) {
    std::vector<std::string> log;
    auto handler = [&](GameObject& o) {
        auto& h = o.add_pointer_handler();
        std::string n = o.name();
        h.on_down = [&log, n](Vec2 p) { log.push_back(n + " down " + std::to_string(int(p.x))); };
        h.on_drag = [&log, n](Vec2 p) { log.push_back(n + " drag " + std::to_string(int(p.x))); };
        h.on_up = [&log, n](Vec2 p) { log.push_back(n + " up " + std::to_string(int(p.x))); };
    };
    handler(place(eng.scenes.root(), "cell1", 100, 100, 100, 100));
    handler(place(eng.scenes.root(), "cell2", 300, 100, 100, 100));
    bridge.handle(mouse(SDL_MOUSEMOTION, {120, 150}));  // moving without a press is no drag
    bridge.handle(mouse(SDL_MOUSEBUTTONDOWN, {120, 150}));
    bridge.handle(mouse(SDL_MOUSEMOTION, {200, 150}));
    bridge.handle(mouse(SDL_MOUSEMOTION, {320, 150}));    // over the other cell
    bridge.handle(mouse(SDL_MOUSEBUTTONUP, {600, 150}));  // off both
    std::vector<std::string> want{"cell1 down 120", "cell1 drag 200", "cell1 drag 320", "cell1 up 600"};
    EXPECT_EQ(log, want);

    // A window that loses focus mid-drag never sees the release: the press ends where it was.
    log.clear();
    bridge.handle(mouse(SDL_MOUSEBUTTONDOWN, {320, 150}));
    bridge.handle(mouse(SDL_MOUSEMOTION, {360, 150}));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bridge.handle(lost);
    bridge.handle(mouse(SDL_MOUSEBUTTONUP, {500, 150}));
    want = {"cell2 down 320", "cell2 drag 360", "cell2 up 360"};
    EXPECT_EQ(log, want);
}

TEST_F(Bridge, EscapeAndAndroidBackReachTheBackKeyInTheNextFrame) {
    std::vector<bool> seen;
    eng.scenes.root().add_child("w").add_component<BackWatcher>(&seen);
    eng.step_frame();
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        seen.clear();
        EXPECT_TRUE(bridge.handle(key(k)));
        EXPECT_FALSE(eng.input.back_down());
        eng.step_frame();
        eng.step_frame();
        EXPECT_EQ(seen, (std::vector<bool>{true, false})) << k;
    }
    // Held down, the key repeats: still one back press.
    seen.clear();
    SDL_Event rep = key(SDLK_ESCAPE);
    rep.key.repeat = 1;
    bridge.handle(rep);
    eng.step_frame();
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(Bridge, TypingGoesToTheFocusedField) {
    std::vector<std::string> ended;
    auto& obj = place(eng.scenes.root(), "nick", 100, 600, 400, 80);
    auto& f = obj.add_input_field();
    f.character_limit = 8;
    f.on_end_edit = [&](const std::string& t) { ended.push_back(t); };
    bridge.handle(text("lost"));  // nothing focused yet
    EXPECT_EQ(f.text, "");
    click({200, 640});
    ASSERT_TRUE(f.focused);
    EXPECT_EQ(bridge.focused_field(), &obj);

    bridge.handle(text("ㅎ", SDL_TEXTEDITING));  // the input method composing a syllable
    EXPECT_EQ(bridge.composition(), "ㅎ");
    bridge.handle(key(SDLK_BACKSPACE));  // the input method's own
    bridge.handle(text("하", SDL_TEXTEDITING));
    bridge.handle(text("한"));
    EXPECT_EQ(bridge.composition(), "");
    bridge.handle(text("글 a\tb"));  // control characters are dropped
    EXPECT_EQ(f.text, "한글 ab");
    bridge.handle(key(SDLK_BACKSPACE));
    bridge.handle(key(SDLK_BACKSPACE));
    EXPECT_EQ(f.text, "한글 ");
    // The limit counts UTF-16 units: an emoji is two.
    bridge.handle(
        text("12\xF0\x9F\x98\x80"
             "3456"));
    EXPECT_EQ(f.text,
              "한글 12\xF0\x9F\x98\x80"
              "3");
    bridge.clipboard_text = [] { return std::string("붙여넣기"); };
    f.text = "닉";
    bridge.handle(key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(f.text, "닉붙여넣기");

    bridge.handle(key(SDLK_RETURN));
    EXPECT_FALSE(f.focused);
    EXPECT_EQ(ended, (std::vector<std::string>{"닉붙여넣기"}));
    bridge.handle(text("x"));
    EXPECT_EQ(f.text, "닉붙여넣기");

    // A press elsewhere ends the editing too.
    click({200, 640});
    ASSERT_TRUE(f.focused);
    click({600, 100});
    EXPECT_FALSE(f.focused);
    EXPECT_EQ(ended.size(), 2u);
    // A hidden field takes no typing.
    f.focused = true;
    obj.set_active(false);
    EXPECT_EQ(bridge.focused_field(), nullptr);
}

TEST_F(Bridge, WheelMovesTheScrollListUnderThePointer) {
    auto& list = place(eng.scenes.root(), "list", 100, 100, 400, 400);
    auto& s = list.add_scroll_list();
    s.content_height = 1200;
    s.value = 1;
    Vec2 px = vp.to_pixels({300, 300});
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.mouseX = static_cast<int>(px.x);
    e.wheel.mouseY = static_cast<int>(px.y);
    EXPECT_TRUE(bridge.handle(e));
    EXPECT_NEAR(s.value, 1 - 160.0f / 800.0f, 1e-4);
    e.wheel.y = 100;
    bridge.handle(e);
    EXPECT_EQ(s.value, 1);
    px = vp.to_pixels({600, 600});
    e.wheel.mouseX = static_cast<int>(px.x);
    e.wheel.mouseY = static_cast<int>(px.y);
    EXPECT_FALSE(bridge.handle(e));
}

TEST(Window, RunsFramesDrawsAndTakesEventsOnTheDummyDriver) {
    wtest::use_dummy_video();
    Engine eng;
    int clicks = 0;
    place(eng.scenes.root(), "bg", 0, 0, 720, 1280).add_image("backdrop");
    place(eng.scenes.root(), "bt", 200, 300, 200, 100).add_button([&] { ++clicks; });
    sdl::Window win(eng);
    std::string err;
    sdl::WindowOptions opts;
    opts.hidden = true;
    opts.allow_offscreen = true;
    ASSERT_TRUE(win.open(opts, err)) << err;
    EXPECT_GT(win.viewport().scale, 0);

    // Real time runs the engine in whole frame steps.
    EXPECT_TRUE(win.tick(1.0 / 120));
    EXPECT_EQ(eng.frame_count(), 0u);
    EXPECT_TRUE(win.tick(1.0 / 120));
    EXPECT_EQ(eng.frame_count(), 1u);
    // A stall is not caught up in full.
    EXPECT_TRUE(win.tick(2.0));
    EXPECT_EQ(eng.frame_count(), 1u + 4u);
    EXPECT_GT(win.painter()->stats().objects, 0u);
    // One picture per pass that ran a frame step: passes between two steps show nothing new.
    std::uint64_t shown = win.presented();
    EXPECT_TRUE(win.tick(1.0 / 480));
    EXPECT_TRUE(win.tick(1.0 / 480));
    EXPECT_EQ(win.presented(), shown);
    EXPECT_GT(win.until_next_step(), 0.0);
    EXPECT_TRUE(win.tick(1.0 / 60));
    EXPECT_EQ(win.presented(), shown + 1);
    // What was drawn is in the window: the backdrop, not the black of an empty frame.
    Vec2 mid = win.viewport().to_pixels({360, 900});
    SDL_Rect one{static_cast<int>(mid.x), static_cast<int>(mid.y), 1, 1};
    Uint32 argb = 0;
    ASSERT_EQ(SDL_RenderReadPixels(win.sdl_renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0)
        << SDL_GetError();
    EXPECT_GT(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF), 150u);

    // Pushed SDL events reach the button.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win.sdl_window(), &ww, &wh);
    Vec2 px = win.viewport().to_pixels({300, 350});
    float kx = static_cast<float>(ww) / win.viewport().width,
          ky = static_cast<float>(wh) / win.viewport().height;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(px.x * kx);
        e.button.y = static_cast<int>(px.y * ky);
        SDL_PushEvent(&e);
    }
    EXPECT_TRUE(win.tick(0));
    EXPECT_EQ(clicks, 1);

    // A focused field switches SDL's text input on, and off again.
    auto& field = place(eng.scenes.root(), "field", 100, 600, 400, 80);
    field.add_input_field().focused = true;
    win.tick(0);
    EXPECT_TRUE(SDL_IsTextInputActive());
    field.input_field()->focused = false;
    win.tick(0);
    EXPECT_FALSE(SDL_IsTextInputActive());

    eng.quit_requested = true;
    EXPECT_FALSE(win.tick(1.0 / 60));
    eng.quit_requested = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(win.tick(0));
}
