#pragma once
// Reports between features as typed events. The acting feature emits a struct; every listener of
// that type is called at once, on the main thread, in the order it subscribed. A subscription
// lasts as long as its token, so a component holds the token as a member and its listening ends
// when it is destroyed:
//
//   class Drop_item : ... {
//       Subscription on_kill_ = events().on<Kill>([this](const Kill& k) { drop_Item(k.step); });
//   };
//   events().emit(Kill{step, stage, substage, false});
//
// A listener may subscribe or unsubscribe while an event is being sent: one that subscribed
// meanwhile hears the next event, one that left is not called again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/bigint.hpp"

namespace game {

// ---- the reports ----

// A target killed on the stages (the side modes count their own), sent once the battle has paid
// and counted it: the step fought, its stage and sub-stage, and whether it was the boss.
struct Kill {
    int step = 0;
    int stage = 0;
    int substage = 0;
    bool boss = false;
};

// The boss of the frontier step killed: "step" has moved on past `stage`-`substage`.
struct StageCleared {
    int stage = 0;
    int substage = 0;
};

// The gold balance changed by a signed amount, already saved.
struct GoldChanged {
    engine::BigInt amount;
};

// The action of the current guide step happened: "guide_amount" is one higher already.
struct GuideProgress {
    int step = 0;  // the current "guide"
};

// Items drawn from the gacha: the kind (1 to 9) and how many.
struct Drawn {
    int kind = 0;
    int count = 0;
};

// ---- items ----

// An item equipped by hand: the kind (1 to 9) and the grade, already saved.
struct Equipped {
    int kind = 0;
    int grade = 0;
};

// ---- drops ----

// A stage drop added to the item model: the item kind (1 to 9) and its grade (the supply type for
// kind 6), already saved. The item window redraws the kind's rows when it shows them.
struct ItemDropped {
    int kind = 0;
    int grade = 0;
};

// ---- growth ----

// A gold stat bought a level: the row (0 to 8, stat row + 1 is its number) and the new level,
// already saved.
struct GoldStatBought {
    int row = 0;
    int level = 0;
};

// An ability-tab card bought a level on the server's word: the card (0 to 14) and the new level.
struct AbilityBought {
    int card = 0;
    int level = 0;
};

// The main screen's bottom tab idx was opened (0 enhancement, 1 items, 2 collection, 3 gacha,
// 5 shop, 6 medals; see tab_manager): its window is shown and wants its redraw.
struct TabOpened {
    int idx = 0;
};

// ---- side modes ----
// The bullet counts ("cnt_bullet" + n) were set from a dungeon reward, already saved: the bullet
// list of the collection repaints (reFresh_collect3).
struct BulletsChanged {};

// ---- the sink ----

// Ends what it stands for (a subscription, a registration) when it is destroyed or reset.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

class EventSink {
public:
    template <class E>
    [[nodiscard]] Subscription on(std::function<void(const E&)> listener) {
        return add(type_of<E>(),
                   [listener = std::move(listener)](const void* e) { listener(*static_cast<const E*>(e)); });
    }

    template <class E>
    void emit(const E& event) {
        emit(type_of<E>(), &event);
    }

private:
    using Type = const void*;
    using Call = std::function<void(const void*)>;
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<const Call> call;  // null once it left
    };

    template <class E>
    static Type type_of() {
        static const char tag = 0;
        return &tag;
    }

    Subscription add(Type type, Call call);
    void emit(Type type, const void* event);
    void remove(Type type, std::uint64_t id);

    std::map<Type, std::vector<Listener>> lists_;
    std::uint64_t next_id_ = 1;
    int sending_ = 0;  // nested emits in progress: listeners that leave meanwhile are dropped after
};

// The game's one sink.
EventSink& events();

}  // namespace game
