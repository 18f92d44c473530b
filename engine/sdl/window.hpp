#pragma once
// The game's window: the 720 x 1280 portrait canvas scaled to fit a resizable SDL2 window (bars
// around it), the engine run at its fixed frame step against real time, the tree drawn and shown
// once per pass that ran a frame step (with the screen's vsync when the renderer has it, and a
// sleep until the next step is due in any case), and SDL's input fed to the engine. The game never
// sees any of this.
//
//   engine::sdl::Window win(eng);
//   std::string err;
//   if (!win.open({}, err)) { /* no display: run headless */ }
//   win.run();  // until the window closes or eng.quit_requested
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/fonts.hpp"
#include "engine/sdl/input_bridge.hpp"
#include "engine/sdl/painter.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace engine::sdl {

struct WindowOptions {
    std::string title = "idlefire";
    // Fits a 1080p screen; a smaller screen shrinks it to fit, keeping the portrait shape.
    int width = 540;
    int height = 960;
    std::string font_path;     // empty: the Hangul font fontconfig finds
    // Frame steps run at most per pass; past that the game slows rather than spiral.
    int max_catch_up = 4;
    bool hidden = false;  // tests
    // SDL's dummy and offscreen drivers show nothing to anyone: a window on them counts as no
    // display, except for tests.
    bool allow_offscreen = false;
    // Tests: keep an OpenGL renderer that the processor draws, instead of SDL's software one.
    bool keep_software_gl = false;
    // Polled every pass besides Engine::quit_requested (the device's quit, say).
    std::function<bool()> should_quit;
};

class Window {
public:
    explicit Window(Engine& eng);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window. False with `error` set when there is no display (or SDL fails); a
    // missing font is logged and texts are left out.
    bool open(const WindowOptions& options, std::string& error);
    bool is_open() const { return window_ != nullptr; }

    // Runs until the window is closed or quit is asked for.
    void run();
    // One pass with `elapsed` seconds of real time: events, the frame steps now due, and drawing
    // when a step ran or the window needs it (shown again, resized). False once the window should close.
    bool tick(double elapsed);
    // Draws the tree and shows it.
    void present();

    InputBridge& input() { return input_; }
    Painter* painter() { return painter_.get(); }
    Fonts& fonts() { return fonts_; }
    const Viewport& viewport() const { return vp_; }
    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    // Frames shown so far, and whether showing one waits for the screen's refresh.
    std::uint64_t presented() const { return presented_; }
    bool vsync() const { return vsync_; }
    // Seconds of real time until the next frame step is due.
    double until_next_step() const;

private:
    void update_viewport();
    void sync_text_input();
    bool quitting() const;
    // The OpenGL renderer draws with the processor (Mesa's llvmpipe, say).
    bool gl_is_software() const;

    Engine& eng_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool sdl_started_ = false;
    Fonts fonts_;
    std::unique_ptr<Painter> painter_;
    InputBridge input_;
    Viewport vp_;
    double pending_ = 0;            // real time not yet run as frame steps
    bool vsync_ = false;
    bool redraw_ = true;  // shown, exposed or resized since the last frame
    std::uint64_t presented_ = 0;
    std::uint64_t text_field_ = 0;  // the field SDL's text input runs for, 0: none
};

// Whether a screen can be reached at all: false, with the reason, when neither DISPLAY nor
// WAYLAND_DISPLAY is set or SDL_VIDEODRIVER names the dummy or offscreen driver. A driver named
// otherwise (kmsdrm, say) is trusted to find its own screen.
bool display_available(std::string& why);

// Hands a text to the desktop clipboard; a no-op without a running video system. Give it to
// the device service as its copy hook.
void copy_to_desktop_clipboard(std::string_view text);
std::function<void(std::string_view)> desktop_clipboard_hook();

}  // namespace engine::sdl
