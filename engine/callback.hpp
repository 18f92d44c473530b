#pragma once
// A move-only `void()` callable for the scene clock's events. A callable of up to kInline bytes
// (a lambda holding a few pointers, an id, a shared_ptr, a std::function) lives inside the
// Callback itself, so scheduling it allocates nothing; a larger one goes to the heap.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class Callback {
public:
    static constexpr std::size_t kInline = 56;

    Callback() = default;
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
    Callback(F&& f) {  // NOLINT: implicit on purpose, as std::function
        using T = std::decay_t<F>;
        if constexpr (fits_inline<T>()) {
            ::new (static_cast<void*>(buf_)) T(std::forward<F>(f));
            ops_ = &kInlineOps<T>;
        } else {
            ::new (static_cast<void*>(buf_)) T*(new T(std::forward<F>(f)));
            ops_ = &kHeapOps<T>;
        }
    }
    Callback(Callback&& o) noexcept { take(o); }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(buf_); }
    void reset() noexcept {
        if (ops_ && ops_->destroy) ops_->destroy(buf_);
        ops_ = nullptr;
    }

private:
    // A null move is a plain copy of the bytes; a null destroy, nothing to do.
    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };

    template <class T>
    static constexpr bool fits_inline() {
        return sizeof(T) <= kInline && alignof(T) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<T>;
    }
    template <class T>
    static constexpr Ops kInlineOps{
        [](void* p) { (*std::launder(static_cast<T*>(p)))(); },
        std::is_trivially_copyable_v<T> ? nullptr
                                        : +[](void* from, void* to) noexcept {
                                              T* src = std::launder(static_cast<T*>(from));
                                              ::new (to) T(std::move(*src));
                                              src->~T();
                                          },
        std::is_trivially_destructible_v<T> ? nullptr
                                            : +[](void* p) noexcept { std::launder(static_cast<T*>(p))->~T(); },
    };
    template <class T>
    static constexpr Ops kHeapOps{
        [](void* p) { (**std::launder(static_cast<T**>(p)))(); },
        nullptr,
        [](void* p) noexcept { delete *std::launder(static_cast<T**>(p)); },
    };

    void take(Callback& o) noexcept {
        ops_ = std::exchange(o.ops_, nullptr);
        if (!ops_) return;
        if (ops_->move) ops_->move(o.buf_, buf_);
        else std::memcpy(buf_, o.buf_, kInline);  // a fixed size: a few moves, no call
    }

    alignas(std::max_align_t) unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
