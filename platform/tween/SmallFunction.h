#pragma once
// A move-only callable with fixed inline storage and no heap: the tween library keeps its
// callbacks in pooled slots, so making or dropping one never allocates.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Sig, std::size_t Capacity = 48>
class SmallFunction;

/// Holds any callable whose size is at most `Capacity` bytes (48 by default: a lambda that
/// captures up to six pointers). A bigger capture is a compile error, never a hidden
/// allocation. Calling an empty SmallFunction does nothing and returns R{}.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callback captures too much for SmallFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callback");
        static_assert(std::is_nothrow_move_constructible_v<D>,
                      "callback must move without throwing");
        ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void Reset() {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }
    R operator()(Args... args) {
        if (!ops_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return ops_->call(buf_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };
    template <class D>
    struct OpsFor {
        static R Call(void* p, Args&&... a) {
            return (*static_cast<D*>(p))(std::forward<Args>(a)...);
        }
        static void Move(void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Call, &Move, &Destroy};
    };
    void MoveFrom(SmallFunction& o) {
        if (o.ops_) {
            o.ops_->move(buf_, o.buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
