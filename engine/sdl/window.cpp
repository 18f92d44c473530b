/*
 * Opens an SDL window with the best renderer it can get and drives the engine from it. Each tick
 * reads the waiting events, turns elapsed real time into whole frame steps, brings SDL's text
 * input in line with the focused field, and presents a picture if a step ran or the window asked
 * for one. run repeats tick and sleeps in between. The viewport is shared: the painter draws
 * through it and the input bridge maps positions back with it, so both change together in
 * update_viewport.
 */
#include "engine/sdl/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/engine.hpp"
#include "engine/base/log.hpp"

namespace engine::sdl {

Window::Window(Engine& eng) : eng_(eng), input_(eng) {}

// Undoes open in reverse order. Each handle is tested by itself, so a window whose open stopped
// halfway is taken down too.
Window::~Window() {
    if (text_field_) SDL_StopTextInput();
    painter_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A second call on an open window succeeds and ignores the new options.
bool Window::open(const WindowOptions& options, std::string& error) {
    if (window_) return true;
    options_ = options;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    sdl_started_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string drv = driver ? driver : "";
    if (!options.allow_offscreen && (drv == "dummy" || drv == "offscreen")) {
        error = "no display (SDL's " + drv + " video driver)";
        return false;
    }

    // Only the height is held to 90% of the usable screen, and the width shrinks by the same
    // factor. With 1000 usable pixels the default 540 x 960 gets k = 900 / 960 = 0.9375 and opens
    // at 506 x 900.
    int w = std::max(90, options.width), h = std::max(160, options.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200 && h > usable.h * 9 / 10) {
        float k = static_cast<float>(usable.h) * 0.9f / static_cast<float>(h);
        w = static_cast<int>(static_cast<float>(w) * k);
        h = static_cast<int>(static_cast<float>(h) * k);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // Renderers are tried from best to plainest: accelerated with vsync, accelerated, software
    // with vsync, software. The check for processor-drawn OpenGL sits in the middle, because it
    // can only be made on a live renderer and must empty renderer_ for the software attempts to
    // run.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && !options.keep_software_gl && gl_is_software()) {
        // OpenGL drawn by the processor (a virtual display, a machine without a GPU): SDL's own
        // software renderer straight into the window costs a fraction of it.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // Keeps SDL from showing the software picture through an accelerated texture, which would
        // bring back the OpenGL path just dropped.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    // Taken from what the renderer reports, not from the flags asked for.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log(std::string("window: renderer ") + (SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?") +
        (vsync_ ? ", vsync" : ", no vsync"));
    // SDL starts with text input on; it runs only while a field is focused, so keys stay keys.
    SDL_StopTextInput();

    std::string font_error;
    if (!fonts_.open(options.font_path, font_error)) log("window: " + font_error + "; texts are not drawn");
    painter_ = std::make_unique<Painter>(renderer_, fonts_);
    // Most frames change a small part of the picture: only that part is drawn again.
    painter_->set_incremental(true);
    update_viewport();
    return true;
}

// Output size is in pixels and window size in SDL's window units, and they differ on a high-DPI
// screen. The picture is fitted to the pixels; the bridge gets both sizes because SDL gives mouse
// positions in window units.
void Window::update_viewport() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    vp_ = Viewport::fit(ow, oh);
    input_.set_mapping(vp_, ww, wh);
}

// Needs the renderer's OpenGL context to be current, so it is called right after creation. The
// prefix test also accepts the names opengles and opengles2; any other renderer answers false.
bool Window::gl_is_software() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so the program needs no link to an OpenGL library. A missing function
    // or name gives an empty string, which matches none of the names below.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    std::string who = name ? reinterpret_cast<const char*>(name) : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (who.find(soft) != std::string::npos) return true;
    return false;
}

bool Window::quitting() const {
    return eng_.quit_requested || input_.quit_requested() || (options_.should_quit && options_.should_quit());
}

// Acts on SDL only when the focused field's id changes, with 0 standing for no field. The
// composition is passed to the painter on each call, as it changes while the focus stays.
void Window::sync_text_input() {
    GameObject* field = input_.focused_field();
    std::uint64_t id = field ? field->id() : 0;
    if (id != text_field_) {
        // What was being composed belonged to the field that lost the focus.
        input_.clear_composition();
        if (field) {
            // The input method's candidate box goes under the field.
            Rect wr = field->world_rect();
            // Canvas y grows upwards, so the top-left corner is at y + h and the bottom-right one
            // at y.
            Vec2 tl = vp_.to_pixels({wr.x, wr.y + wr.h}), br = vp_.to_pixels({wr.x + wr.w, wr.y});
            int ow = 0, oh = 0, ww = 0, wh = 0;
            SDL_GetRendererOutputSize(renderer_, &ow, &oh);
            SDL_GetWindowSize(window_, &ww, &wh);
            // From output pixels to window units: a window 540 wide with an output of 1080 gives
            // 0.5. An output size of zero falls back to 1 to avoid dividing by it.
            float kx = ow > 0 ? static_cast<float>(ww) / ow : 1,
                  ky = oh > 0 ? static_cast<float>(wh) / oh : 1;
            SDL_Rect r{static_cast<int>(tl.x * kx), static_cast<int>(tl.y * ky),
                       static_cast<int>((br.x - tl.x) * kx), static_cast<int>((br.y - tl.y) * ky)};
            SDL_SetTextInputRect(&r);
            // Moving straight from one field to another leaves text input running.
            if (!text_field_) SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        text_field_ = id;
    }
    if (painter_) painter_->set_composition(field ? field->handle() : ObjectHandle(), input_.composition());
}

bool Window::tick(double elapsed) {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            // Done before the event reaches the input bridge, so later positions in the same queue
            // are mapped with the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                update_viewport();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
        }
        input_.handle(e);
    }
    if (quitting()) return false;
    const double step = eng_.frame_time();
    pending_ += std::max(0.0, elapsed);
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum just short of it. With a
    // step of 0.02 s, a limit of 4 and 0.11 s pending, four steps run and 0.03 s remain; the fmod
    // below then keeps 0.01 s, so the game loses one step instead of chasing it.
    while (pending_ + 1e-9 >= step && steps < std::max(1, options_.max_catch_up) && !eng_.quit_requested) {
        eng_.step_frame();
        pending_ -= step;
        ++steps;
    }
    if (pending_ >= step) pending_ = std::fmod(pending_, step);  // too far behind (a stall): drop the backlog
    // Asked again because a step may itself have requested the quit; nothing more is drawn then.
    if (quitting()) return false;
    sync_text_input();
    // One picture per frame step: drawing faster than the game moves only burns the processor.
    if ((steps > 0 || redraw_) && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) present();
    return true;
}

void Window::present() {
    if (!painter_) return;
    // Handed over before each picture, so a source replaced in the engine takes effect at the next
    // one.
    painter_->set_images(eng_.images);
    painter_->draw(eng_.scenes, vp_, eng_.now());
    SDL_RenderPresent(renderer_);
    // Cleared only here, so a redraw asked for while the window is minimized stays pending until a
    // picture is shown.
    redraw_ = false;
    ++presented_;
}

double Window::until_next_step() const { return std::max(0.0, eng_.frame_time() - pending_); }

void Window::run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured from the start of one pass to the start of the next, so drawing and sleeping
        // count as game time too.
        double elapsed = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        if (!tick(elapsed)) break;
        // Sleep until the next frame step is due, counting the time this pass took (a vsync wait
        // included). Rounded up: waking a little late costs nothing, as real time carries over.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        double wait = until_next_step() - spent;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
    }
}

// Reads environment variables only and starts nothing in SDL; an unset variable counts the same as
// an empty one.
bool display_available(std::string& why) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string drv = env("SDL_VIDEODRIVER");
    if (drv == "dummy" || drv == "offscreen") {
        why = "SDL_VIDEODRIVER is " + drv;
        return false;
    }
    if (!drv.empty()) return true;
    if (env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty()) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    return true;
}

void copy_to_desktop_clipboard(std::string_view text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Copied into a string first because SDL wants a terminating zero, which a string_view need
    // not have.
    SDL_SetClipboardText(std::string(text).c_str());
}

// The hook is a plain function that holds no Window, so it may outlive one.
std::function<void(std::string_view)> desktop_clipboard_hook() { return copy_to_desktop_clipboard; }

}  // namespace engine::sdl
