/*
 * Exercises the object tree with its handles and hooks, then input, scenes, tweens and random
 * numbers, in most tests on an engine of their own whose clock moves only through advance(). Much
 * of it turns on when an object really goes: destroyed outside an event it is freed at once, while
 * inside one its handles read null immediately and its memory lasts until the event ends. Scene
 * loads asked for by a routine wait in the same way.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"

using namespace engine;

namespace {
// Writes one letter per hook into a string owned by the test, so the record outlives the component
// and can show its destruction.
struct Hooks : Component {
    std::string* log;
    explicit Hooks(std::string* l) : log(l) {}
    void awake() override { *log += "a"; }
    void start() override { *log += "s"; }
    void on_enable() override { *log += "e"; }
    void on_disable() override { *log += "d"; }
    void on_destroy() override { *log += "x"; }
};
struct Solo : Component, Single<Solo> {
    int n;
    explicit Solo(int v) : n(v) {}
};
}  // namespace

TEST(Objects, TreeNamesAndVisibility) {
    Engine eng;
    auto& root = eng.scenes.root();
    auto& win = root.add_child("win");
    auto& bt = win.add_child("panel").add_child("bt_ok");
    EXPECT_EQ(eng.scenes.find("win/panel/bt_ok"), &bt);
    EXPECT_EQ(win.child(0)->name(), "panel");
    EXPECT_EQ(win.child(5), nullptr);
    win.set_active(false);
    // shown() reads the object's own switch, while visible() also needs its parents to be on.
    // Hiding the window therefore changes only the second.
    EXPECT_TRUE(bt.shown());
    EXPECT_FALSE(bt.visible());
    ObjectHandle h = bt.handle();
    // Takes the whole subtree along, so the handle to the button two levels down goes null too.
    win.destroy();
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(eng.scenes.find("win"), nullptr);
}

TEST(Objects, AHandleReadsNullOnceItsObjectIsDestroyedOrFreed) {
    Engine eng;
    auto& a = eng.scenes.root().add_child("a");
    auto& b = eng.scenes.root().add_child("b");
    ObjectHandle ha = &a, hb = &b, none = nullptr;
    EXPECT_EQ(ha.get(), &a);
    EXPECT_EQ(ha->name(), "a");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    // Destroyed inside an event: null at once, though the object is freed only when it ends.
    struct Killer : Component {
        GameObject* victim;
        ObjectHandle* h;
        bool seen_null = false;
        Killer(GameObject* v, ObjectHandle* hh) : victim(v), h(hh) {}
        void start() override {
            victim->destroy();
            // Read straight after destroy(), while the event is still running and the object's
            // memory is still there.
            seen_null = h->get() == nullptr;
        }
    };
    auto& k = eng.scenes.root().add_child("k").add_component<Killer>(&a, &ha);
    // add_component() does not call start(); it runs in this advance, which makes the destruction
    // happen inside an event.
    eng.advance(0);
    EXPECT_TRUE(k.seen_null);
    EXPECT_EQ(ha.get(), nullptr);
    EXPECT_EQ(GameObject::lookup_any(ha.id()), nullptr);  // freed now
    // A new object never takes a dead one's id.
    auto& c = eng.scenes.root().add_child("c");
    // The new object may take over the freed one's storage, so an old handle is told apart by its
    // id and not by its address.
    EXPECT_NE(ObjectHandle(&c), ha);
    EXPECT_EQ(ha.get(), nullptr);
    // A scene load frees everything it built.
    eng.scenes.register_scene("S", [](GameObject& root) { root.add_child("x"); });
    eng.scenes.load("S");
    EXPECT_EQ(hb.get(), nullptr);
}

TEST(Objects, HooksInOrder) {
    Engine eng;
    std::string log;
    auto& o = eng.scenes.root().add_child("o");
    o.add_component<Hooks>(&log);
    // awake and on_enable run inside add_component(); start waits for the clock to run, even by
    // zero.
    EXPECT_EQ(log, "ae");
    eng.advance(0.0);
    EXPECT_EQ(log, "aes");
    o.set_active(false);
    o.set_active(true);
    o.destroy();
    // Switching off and on adds "de" without a second start, and destroying an active object
    // disables it first, which adds "dx".
    EXPECT_EQ(log, "aesdedx");
}

TEST(Objects, FirstSingleInstanceWinsWhileLive) {
    Engine eng;
    auto& a = eng.scenes.root().add_child("a");
    auto& b = eng.scenes.root().add_child("b");
    a.add_component<Solo>(1);
    b.add_component<Solo>(2);
    EXPECT_EQ(Solo::Instance()->n, 1);
    a.destroy();
    EXPECT_EQ(Solo::Instance(), nullptr);  // the second never took over
    eng.scenes.root().add_child("c").add_component<Solo>(3);
    // The place is free once the first holder is gone, and the next one created takes it, though
    // the one on b has been alive all along.
    EXPECT_EQ(Solo::Instance()->n, 3);
}

TEST(Input, PressRespectsVisibilityAndBlockingWindows) {
    Engine eng;
    int clicks = 0;
    auto& root = eng.scenes.root();
    auto& bt = root.add_child("bt");
    bt.add_button([&] { ++clicks; });
    auto& win = root.add_child("win_alert");
    win.set_blocks_input(true);
    // Anchors at 0 and 1 with a size of 0 stretch the window over its whole parent, so it covers
    // the button.
    win.rect.anchor_min = {0, 0};
    win.rect.anchor_max = {1, 1};
    win.rect.size = {0, 0};
    auto& ok = win.add_child("bt_ok");
    ok.add_button([&] { clicks += 10; });

    EXPECT_FALSE(eng.input.press("bt"));  // under the shown window
    // A blocking window stops touches for what lies under it, not for its own children.
    EXPECT_TRUE(eng.input.press("win_alert/bt_ok"));
    win.set_active(false);
    EXPECT_TRUE(eng.input.press("bt"));
    // Pressed again and again, the button follows every change of what lies over it.
    EXPECT_TRUE(eng.input.press("bt"));
    win.set_active(true);
    EXPECT_FALSE(eng.input.press("bt"));
    // Siblings are drawn in index order with later ones on top, so index 0 puts the window beneath
    // the button.
    win.set_sibling_index(0);  // now drawn before the button
    EXPECT_TRUE(eng.input.press("bt"));
    // Added last, it lies on top of the button, and from here on only its blocking flag decides.
    GameObject& veil = root.add_child("veil");
    veil.set_blocks_input(true);
    EXPECT_FALSE(eng.input.press("bt"));
    veil.set_blocks_input(false);
    EXPECT_TRUE(eng.input.press("bt"));
    veil.set_blocks_input(true);
    // Destroyed with its flag still set: a blocker that is gone must stop blocking.
    veil.destroy();
    EXPECT_TRUE(eng.input.press("bt"));
    bt.set_active(false);
    EXPECT_FALSE(eng.input.press("bt"));
    EXPECT_FALSE(eng.input.press("nothing/here"));
    // Five presses reached bt and one reached bt_ok, so 5 + 10 = 15; refused presses ran no
    // callback.
    EXPECT_EQ(clicks, 15);
}

TEST(Input, AScrollListsRowsTakeTouchesOnlyInsideIt) {
    Engine eng;
    int clicks = 0;
    auto& list = eng.scenes.root().add_child("list");  // centred, 200 x 200: 260..460 x 540..740
    list.rect.size = {200, 200};
    list.add_scroll_list();
    auto& row = list.add_child("row");  // reaches 300 below the list
    // The row's centre lies at 640 - 200 = 440, so it spans 240..640 and shares only 540..640 with
    // the list.
    row.rect.position = {0, -200, 0};
    row.rect.size = {200, 400};
    row.add_button([&] { ++clicks; });
    EXPECT_EQ(eng.input.hit_test({360, 600}), &row);
    EXPECT_EQ(eng.input.hit_test({360, 400}), nullptr);  // on the row, outside the list
    // This pair lands on the hidden part of the row and must not count; the pair at 600 gives the
    // single click.
    eng.input.pointer_down({360, 400});
    eng.input.pointer_up({360, 400});
    eng.input.pointer_down({360, 600});
    eng.input.pointer_up({360, 600});
    EXPECT_EQ(clicks, 1);
}

TEST(Input, PointerUpReachesTheObjectThatGotTheDownEvenHidden) {
    Engine eng;
    auto& tile = eng.scenes.root().add_child("tile");
    tile.rect.position = {0, 0, 0};  // centred, 100 x 100
    std::string log;
    auto& ph = tile.add_pointer_handler();
    ph.on_down = [&](Vec2) { log += "d"; };
    ph.on_drag = [&](Vec2) { log += "g"; };
    ph.on_up = [&](Vec2) { log += "u"; };
    // The press at the centre ties the pointer to the tile. The drag and the release far outside
    // still go to it, the release even after it was hidden.
    eng.input.pointer_down({360, 640});
    eng.input.pointer_drag({600, 100});
    tile.set_active(false);
    eng.input.pointer_up({600, 100});
    EXPECT_EQ(log, "dgu");
}

TEST(Input, BackKeyIsAnEdgeOfOneFrame) {
    Engine eng;
    struct Watch : Component {
        int seen = 0;
        Watch() { set_updates(Updates::on_input); }
        // Adds one for each update that reads the key as down, so a press still standing in a
        // later update would push the count past 1.
        void update() override { seen += app().input.back_down(); }
    };
    auto& w = eng.scenes.root().add_child("w").add_component<Watch>();
    eng.input.press_back();
    eng.advance(1.0);
    EXPECT_EQ(w.seen, 1);
}

TEST(Scenes, LoadKeepsKeptObjectsAndAsyncHoldsAtNinety) {
    Engine eng;
    int built = 0;
    eng.scenes.register_scene("StartScene", [&](GameObject& root) {
        ++built;
        root.add_child("title");
    });
    eng.scenes.register_scene("MainScene", [&](GameObject& root) { root.add_child("battle"); });
    eng.scenes.load("StartScene");
    EXPECT_EQ(eng.scenes.active_name(), "StartScene");
    auto& sound = eng.scenes.root().add_child("Sound");
    eng.scenes.keep(sound);

    // Loading stops at 0.9 and the old scene stays active, however long the clock runs, until
    // allow_activation is set.
    auto op = eng.scenes.load_async("MainScene");
    eng.advance(2.0);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->done);
    EXPECT_EQ(eng.scenes.active_name(), "StartScene");
    op->allow_activation = true;
    eng.advance(0.1);
    EXPECT_TRUE(op->done);
    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
    EXPECT_NE(eng.scenes.find("battle"), nullptr);
    EXPECT_EQ(eng.scenes.find("title"), nullptr);
    // The kept object outlives the switch, while "title", built by the old scene, is gone.
    EXPECT_NE(eng.scenes.find("Sound"), nullptr);
}

namespace {
// A global, because the component is freed along with its scene and could not be asked afterwards.
bool g_ran_past_load = false;
struct Loader : Component {
    Routine run() {
        co_await wait(1.0);
        // Only asks for the load. Freeing the scene on the spot would destroy this component while
        // its own routine is running.
        app().scenes.load("dupScene");
        g_ran_past_load = true;  // still here: the old scene goes when this event ends
    }
};
}  // namespace

TEST(Scenes, LoadAskedFromARoutineWaitsForTheEventToEnd) {
    Engine eng;
    eng.scenes.register_scene("dupScene", [](GameObject& root) { root.add_child("dup"); });
    auto& l = eng.scenes.root().add_child("l").add_component<Loader>();
    l.start_routine(l.run());
    eng.advance(2.0);
    EXPECT_TRUE(g_ran_past_load);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
    EXPECT_NE(eng.scenes.find("dup"), nullptr);
    EXPECT_EQ(eng.scenes.find("l"), nullptr);
}

TEST(Tweens, NewerTweenOfAPropertyTakesOver) {
    Engine eng;
    auto& o = eng.scenes.root().add_child("o");
    o.add_image("x").color = {1, 1, 1, 1};
    // Would run until 2.0 s. The newer tween goes from 0.5 to 1.25 s, and the last advance, to
    // 3.25 s, passes the older one's end.
    eng.tweens.to(o, TweenProp::ImageColor, Color{1, 0, 0, 1}, 2.0);
    eng.advance(0.5);
    bool done = false;
    eng.tweens.to(o, TweenProp::ImageColor, Color{0, 0, 1, 1}, 0.75,
                  TweenOpts{.on_complete = [&] { done = true; }});
    eng.advance(0.75);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.image()->color, (Color{0, 0, 1, 1}));
    eng.advance(2.0);  // the older one was killed and never writes again
    EXPECT_EQ(o.image()->color, (Color{0, 0, 1, 1}));

    // A sequence: grow in 0.2 s, then shrink after a hold.
    o.scale = {1, 0, 1};
    // Grows until 0.2 s, holds until 1.2 and shrinks until 1.4; the checks fall on those three
    // moments. The steps run on after this temporary is gone.
    Sequence(eng.tweens, o).append(TweenProp::ScaleY, 1.0f, 0.2).append_interval(1.0).append(TweenProp::ScaleY, 0.0f, 0.2);
    eng.advance(0.2);
    EXPECT_FLOAT_EQ(o.scale.y, 1.0f);
    eng.advance(1.0);
    EXPECT_FLOAT_EQ(o.scale.y, 1.0f);
    eng.advance(0.2);
    EXPECT_FLOAT_EQ(o.scale.y, 0.0f);
}

TEST(Tweens, AFreedObjectsTweensLeaveTheNextObjectInItsPlaceAlone) {
    Engine eng;
    auto& a = eng.scenes.root().add_child("a");
    std::uint32_t place = a.slot();
    // The delay keeps this tween waiting when its object is freed, so it comes up later with its
    // target gone.
    eng.tweens.to(a, TweenProp::PosX, 10.0f, 1.0, TweenOpts{.delay = 0.5, .ease = Ease::OutQuad, .on_complete = {}});
    TweenId a_move = eng.tweens.to(a, TweenProp::PosY, 10.0f, 1.0);
    a.destroy();  // freed at once: no event is running
    auto& b = eng.scenes.root().add_child("b");
    // The whole test rests on b taking a's slot; without that there would be nothing to mix up.
    ASSERT_EQ(b.slot(), place);
    bool done = false;
    eng.tweens.to(b, TweenProp::PosX, 5.0f, 1.0, TweenOpts{.on_complete = [&] { done = true; }});
    // The id belongs to a tween of the freed object, so it must not stop the one now running on b.
    eng.tweens.kill(a_move);
    EXPECT_TRUE(eng.tweens.is_tweening(b));
    eng.advance(1.0);  // a's delayed tween comes up on its gone object and goes
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(b.rect.position.x, 5.0f);
    // The freed object's tweens are dropped as well, not just skipped.
    EXPECT_EQ(eng.tweens.count(), 0u);
    // An id of a tween that ended never stops a newer one.
    eng.tweens.to(b, TweenProp::PosX, 7.0f, 1.0);
    eng.tweens.kill(a_move);
    EXPECT_TRUE(eng.tweens.is_tweening(b));
    // With true the tween jumps to its end value before it is removed, so x is 7 without the clock
    // moving.
    eng.tweens.kill_all(b, true);
    EXPECT_FLOAT_EQ(b.rect.position.x, 7.0f);
    EXPECT_FALSE(eng.tweens.is_tweening(b));
}

TEST(Random, RangesAndScripts) {
    Random r(7);
    for (int i = 0; i < 200000; ++i) {
        int v = r.range_int(1, 3);
        // The upper end of an integer range is left out, while the float range below may return
        // both of its ends.
        ASSERT_TRUE(v == 1 || v == 2);
        float f = r.range_float(0.0f, 1.0f);
        ASSERT_TRUE(f >= 0.0f && f <= 1.0f);
    }
    // Scripted values replace the random ones and are used up in order, one per call.
    r.script_floats({100.0f, 0.1f, 500.0f});
    EXPECT_EQ(r.range_float(0.1f, 100.0f), 100.0f);
    EXPECT_EQ(r.range_float(0.1f, 100.0f), 0.1f);
    EXPECT_EQ(r.range_float(0.1f, 100.0f), 100.0f);  // clamped to the range
    // An empty range gives back its lower end.
    EXPECT_EQ(r.range_int(5, 5), 5);
}

namespace {
struct SelfDestroying : Component {
    // Runs inside add_component(), so the object is destroyed while a component is still being
    // attached to it.
    void awake() override { object().destroy(); }
};
}  // namespace

TEST(Objects, AnAwakeThatDestroysItsObjectIsSafe) {
    Engine eng;
    auto& o = eng.scenes.root().add_child("dup");
    o.add_component<SelfDestroying>();
    EXPECT_FALSE(o.visible());  // still allocated until the next event ends
    eng.advance(0.1);
    EXPECT_EQ(eng.scenes.find("dup"), nullptr);
}

TEST(Objects, WorldRectCarriesTheParentsScaleToItsChildren) {
    Engine eng;
    auto& win = eng.scenes.root().add_child("win");  // centred, 100 x 100
    win.rect.size = {200, 100};
    auto& bt = win.add_child("bt");
    bt.rect.position = {50, 0, 0};
    bt.rect.size = {40, 20};
    Rect r = bt.world_rect();
    // The window's centre is at 360, the button's is 50 to the right, and half its width comes
    // off: 390.
    EXPECT_FLOAT_EQ(r.x, 360 + 50 - 20);
    EXPECT_FLOAT_EQ(r.w, 40);
    win.scale = {0.5f, 0.5f, 1};  // a window halfway through its opening tween
    r = bt.world_rect();
    // The parent's scale shrinks the offset as well as the size: 50 becomes 25 and the half width
    // 10, so the left edge is at 375.
    EXPECT_FLOAT_EQ(r.x, 360 + 25 - 10);
    EXPECT_FLOAT_EQ(r.y, 640 - 5);
    EXPECT_FLOAT_EQ(r.w, 20);
    EXPECT_FLOAT_EQ(r.h, 10);
}
