/*
 * Subscribes listeners that record what they hear, emits events, and compares the record with the
 * expected order. Handlers are grouped by event type, and a Subscription object keeps its handler
 * registered until it is reset or destroyed. The handlers point at variables of the test, so none
 * may be called after those are gone.
 */
#include "game/core/events.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

using game::events;
using game::Kill;
using game::Subscription;

namespace {

// A listener that ends with its component.
struct Listener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    std::string name;
    // The handler captures this, so the subscription lives in the component and ends with it. A
    // Kill sent before heard is set would dereference null, which is why add wires both fields
    // before anything is emitted.
    Subscription on_kill =
        events().on<Kill>([this](const Kill& k) { heard->push_back(name + ":" + std::to_string(k.step)); });
};

TEST(Events, ListenersHearInTheOrderTheySubscribedUntilTheirComponentGoes) {
    engine::Engine eng;
    std::vector<std::string> heard;
    auto add = [&](const char* name) {
        auto& l = eng.scenes.root().add_child(name).add_component<Listener>();
        l.heard = &heard;
        l.name = name;
        return &l;
    };
    add("drops");
    Listener* tallies = add("tallies");
    add("missions");
    int golds = 0;
    Subscription gold = events().on<game::GoldChanged>([&](const game::GoldChanged&) { ++golds; });

    events().emit(Kill{12, 1, 12, false});
    EXPECT_EQ(heard, (std::vector<std::string>{"drops:12", "tallies:12", "missions:12"}));
    EXPECT_EQ(golds, 0);  // another type, another list

    // No frame is stepped before the next emit, so destroying the object has to remove its handler
    // at once.
    tallies->object().destroy();
    heard.clear();
    events().emit(Kill{13, 1, 13, false});
    EXPECT_EQ(heard, (std::vector<std::string>{"drops:13", "missions:13"}));

    gold.reset();
    events().emit(game::GoldChanged{engine::BigInt(5)});
    EXPECT_EQ(golds, 0);
}

TEST(Events, ListenersMayComeAndGoWhileAnEventIsSent) {
    std::vector<std::string> heard;
    std::optional<Subscription> second, late;
    Subscription first = events().on<Kill>([&](const Kill& k) {
        heard.push_back("first");
        second.reset();  // the one after it leaves before its turn
        // The check keeps a second kill from replacing the subscription made during the first.
        if (!late) late.emplace(events().on<Kill>([&](const Kill&) { heard.push_back("late"); }));
        if (k.boss) first.reset();  // and it may end itself
    });
    second.emplace(events().on<Kill>([&](const Kill&) { heard.push_back("second"); }));

    events().emit(Kill{1, 1, 1, false});
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));  // the newcomer waits for the next one
    heard.clear();
    // The true sets boss: first records itself and then unsubscribes, yet late still gets its turn
    // in the same emit.
    events().emit(Kill{2, 1, 2, true});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
    heard.clear();
    events().emit(Kill{3, 1, 3, false});
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
}

}  // namespace
