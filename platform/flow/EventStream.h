#pragma once
// Event streams: synchronous multicast of a value to subscribers, the way the game's views,
// presenters and effects talk to each other (taps, finished containers, finished moves).
//
// Rules:
//  - Publish(v) calls every live subscriber synchronously, in order of subscription, before
//    it returns. Nothing is queued and nothing runs later.
//  - A subscriber added during a publication is not called by that publication; it receives
//    the next one. A subscriber disposed during a publication (by itself or by an earlier
//    subscriber) is not called again, also not later in the same publication.
//  - An exception thrown by a subscriber propagates out of Publish to the publisher; the
//    subscribers after it are not called for that value. Every subscription stays as it was
//    and the stream remains usable.
//  - Publishing from inside a subscriber (nested publication) is allowed and runs the nested
//    value through all subscribers first.
//  - Subscription is a plain token, not an RAII guard: dropping it keeps the subscriber in
//    place (like the game code expects of "subscribe and forget"). Dispose() ends it;
//    AddTo(component) ends it when the engine destroys that component (checked at each
//    publication, so a destroyed component is never called). ScopedSubscription is the RAII
//    form for C++ owners that want it.
//  - A stream may be destroyed at any time, even by one of its own subscribers during a
//    publication; tokens outliving it read inactive and Dispose() does nothing.
//  - Publishing allocates nothing: removal marks a slot dead and the slots are swept once the
//    outermost publication ends.
//  - Single thread (the main thread), like the rest of the engine.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

/// The value of a stream that carries no data.
struct Unit {};

namespace detail {

/// Calls `f(v)` if f takes the value, else `f()`: subscribers and filters may ignore it.
template <class F, class T>
decltype(auto) InvokeWithOrWithout(F& f, const T& v) {
    if constexpr (std::is_invocable_v<F&, const T&>)
        return f(v);
    else
        return f();
}

class StreamCoreBase {
public:
    virtual ~StreamCoreBase() = default;
    virtual void Dispose(uint64_t id) = 0;
    virtual bool IsActive(uint64_t id) const = 0;
    virtual void Bind(uint64_t id, std::weak_ptr<const Object> owner, const Object* raw) = 0;
};

template <class T>
class StreamCore final : public StreamCoreBase {
public:
    using Fn = std::function<void(const T&)>;

    uint64_t Add(Fn fn) {
        uint64_t id = nextId_++;
        if (depth_ > 0) {
            added_.push_back(Slot{std::move(fn), false, false, id, nullptr, {}});
            settle_ = true;
        } else {
            slots_.push_back(Slot{std::move(fn), false, false, id, nullptr, {}});
        }
        return id;
    }

#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    void
    Publish(const T& v) {
        ++depth_;
        DepthGuard guard{this};
        RunSlots(v);
    }

    void Dispose(uint64_t id) override {
        if (Slot* s = Find(id); s && !s->dead) {
            Kill(*s);
            if (depth_ == 0) Settle();
        }
    }
    bool IsActive(uint64_t id) const override {
        const Slot* s = const_cast<StreamCore*>(this)->Find(id);
        if (!s || s->dead) return false;
        return !s->ownerRaw || (!s->owner.expired() && !s->ownerRaw->IsDestroyed());
    }
    void Bind(uint64_t id, std::weak_ptr<const Object> owner, const Object* raw) override {
        if (Slot* s = Find(id); s && !s->dead) {
            s->owner = std::move(owner);
            s->ownerRaw = raw;
            s->special = true;
        }
    }

    size_t LiveCount() const {
        size_t n = 0;
        for (auto* v : {&slots_, &added_})
            for (auto& s : *v)
                if (!s.dead && (!s.ownerRaw || (!s.owner.expired() && !s.ownerRaw->IsDestroyed())))
                    ++n;
        return n;
    }

    /// The stream object went away while this core is publishing: keep the core alive until
    /// the outermost publication ends.
    void KeepAliveUntilIdle(std::shared_ptr<StreamCore> self) {
        if (depth_ > 0) {
            selfWhilePublishing_ = std::move(self);
            settle_ = true;
        }
    }

private:
    struct Slot {
        Fn fn;
        bool special;  // dead or bound: the publication loop looks closer
        bool dead;
        uint64_t id;
        const Object* ownerRaw;  // set when bound; only read while `owner` is unexpired
        std::weak_ptr<const Object> owner;
    };
    // Only the outermost publication settles (sweeps dead slots, appends additions), and
    // only when something asked for it: one flag, so the common path stays a few instructions.
    struct DepthGuard {
        StreamCore* c;
        ~DepthGuard() {
            if (--c->depth_ == 0 && c->settle_) [[unlikely]] {
                c->Settle();
                auto keep = std::move(c->selfWhilePublishing_);  // may free c: last step
            }
        }
    };

    // Slots never move during a publication: additions wait in added_ and erasure waits for
    // the outermost publication to end, so the pointers stay valid while a subscriber runs
    // (even one that destroys the stream: the core then keeps itself alive).
    void RunSlots(const T& v) {
        for (Slot *s = slots_.data(), *e = s + slots_.size(); s != e; ++s) {
            if (s->special) [[unlikely]] {
                if (s->dead) continue;
                if (s->owner.expired() || s->ownerRaw->IsDestroyed()) {
                    Kill(*s);
                    continue;
                }
            }
            s->fn(v);
        }
    }

    void Kill(Slot& s) {
        s.dead = true;
        s.special = true;
        settle_ = true;
        ++dead_;
    }
    // Ids grow monotonically and both vectors keep insertion order: binary search.
    Slot* Find(uint64_t id) {
        for (auto* v : {&slots_, &added_}) {
            auto it = std::lower_bound(v->begin(), v->end(), id,
                                       [](const Slot& s, uint64_t k) { return s.id < k; });
            if (it != v->end() && it->id == id) return &*it;
        }
        return nullptr;
    }
    void Settle() {
        settle_ = false;
        if (dead_ > 0) {
            slots_.erase(
                std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.dead; }),
                slots_.end());
            added_.erase(
                std::remove_if(added_.begin(), added_.end(), [](const Slot& s) { return s.dead; }),
                added_.end());
            dead_ = 0;
        }
        if (!added_.empty()) {
            for (auto& s : added_) slots_.push_back(std::move(s));
            added_.clear();
        }
    }

    std::vector<Slot> slots_, added_;
    std::shared_ptr<StreamCore> selfWhilePublishing_;
    int depth_ = 0;        // nesting of publications in progress
    bool settle_ = false;  // dead slots, additions or a pending self-release await Settle
    size_t dead_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace detail

/// A token for one subscriber. Copyable; dropping it does not unsubscribe.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::StreamCoreBase> core, uint64_t id)
        : core_(std::move(core)), id_(id) {}

    /// Ends the subscription. Idempotent; safe after the stream is gone and during a
    /// publication (the subscriber is not called again).
    void Dispose() {
        if (auto c = core_.lock()) c->Dispose(id_);
        core_.reset();
    }
    /// Still subscribed: not disposed, stream alive, bound object (if any) not destroyed.
    bool Active() const {
        auto c = core_.lock();
        return c && c->IsActive(id_);
    }
    /// Binds the subscription to an engine object (usually a component): it ends when the
    /// engine destroys that object. Binding to an object already destroyed disposes at once.
    /// Throws std::invalid_argument for an object the engine does not own (not made through
    /// the scene).
    Subscription& AddTo(const Object& owner) {
        std::shared_ptr<const Object> sp = owner.weak_from_this().lock();
        if (!sp) throw std::invalid_argument("AddTo: the object is not owned by the engine");
        if (owner.IsDestroyed()) {
            Dispose();
        } else if (auto c = core_.lock()) {
            c->Bind(id_, sp, &owner);
        }
        return *this;
    }

private:
    std::weak_ptr<detail::StreamCoreBase> core_;
    uint64_t id_ = 0;
};

/// RAII form: disposes its subscription when it goes out of scope. Move-only.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription s) : sub_(std::move(s)) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : sub_(std::exchange(o.sub_, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            sub_.Dispose();
            sub_ = std::exchange(o.sub_, {});
        }
        return *this;
    }
    ~ScopedSubscription() { sub_.Dispose(); }
    void Dispose() { sub_.Dispose(); }
    Subscription& Get() { return sub_; }

private:
    Subscription sub_;
};

template <class T, class Pred>
class FilteredStream;

/// A multicast stream of T (see the rules at the top of this file). Movable, not copyable;
/// subscriptions follow a moved stream, and the moved-from one starts empty.
template <class T>
class EventStream {
public:
    using Value = T;

    EventStream() : core_(std::make_shared<detail::StreamCore<T>>()) {}
    EventStream(EventStream&&) noexcept = default;
    EventStream& operator=(EventStream&& o) noexcept {
        if (this != &o) {
            Release();
            core_ = std::move(o.core_);
        }
        return *this;
    }
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;
    ~EventStream() { Release(); }

    /// Calls every live subscriber with `v`, in subscription order, before returning.
    /// A moved-from stream has no subscribers: publishing to it does nothing.
    void Publish(const T& v) {
        if (core_) [[likely]]
            core_->Publish(v);
    }

    /// Adds a subscriber: a callable taking `const T&`, or taking nothing.
    template <class F>
    Subscription Subscribe(F&& fn) {
        using D = std::decay_t<F>;
        if (!core_) core_ = std::make_shared<detail::StreamCore<T>>();  // reused after a move
        if constexpr (std::is_invocable_v<D&, const T&>) {
            return Make(core_->Add(typename detail::StreamCore<T>::Fn(std::forward<F>(fn))));
        } else {
            static_assert(std::is_invocable_v<D&>, "subscriber must take (const T&) or ()");
            return Make(core_->Add([f = D(std::forward<F>(fn))](const T&) mutable { f(); }));
        }
    }
    /// Adds a subscriber bound to `owner`'s lifetime (see Subscription::AddTo).
    template <class F>
    Subscription Subscribe(const Object& owner, F&& fn) {
        Subscription s = Subscribe(std::forward<F>(fn));
        s.AddTo(owner);
        return s;
    }

    /// A view that passes on only the values for which `pred(v)` (or `pred()`) is true.
    /// The view refers to this stream: use it right away (`s.Where(p).Subscribe(f)`).
    template <class Pred>
    FilteredStream<T, std::decay_t<Pred>> Where(Pred&& pred) {
        return FilteredStream<T, std::decay_t<Pred>>(*this, std::forward<Pred>(pred));
    }

    /// Live subscribers (bound ones whose object is destroyed do not count).
    size_t SubscriberCount() const { return core_ ? core_->LiveCount() : 0; }

private:
    Subscription Make(uint64_t id) {
        return Subscription(std::weak_ptr<detail::StreamCoreBase>(core_), id);
    }
    void Release() {
        if (core_) core_->KeepAliveUntilIdle(core_);
        core_.reset();
    }
    std::shared_ptr<detail::StreamCore<T>> core_;
};

/// A stream without a value. Subscribers take nothing (or a Unit).
template <>
class EventStream<void> : public EventStream<Unit> {
public:
    void Publish() { EventStream<Unit>::Publish(Unit{}); }
};

/// A filtered view of a stream, made by EventStream::Where. Filters chain.
template <class T, class Pred>
class FilteredStream {
public:
    FilteredStream(EventStream<T>& src, Pred p) : src_(&src), pred_(std::move(p)) {}

    template <class F>
    Subscription Subscribe(F&& fn) {
        return src_->Subscribe(Wrap(std::forward<F>(fn)));
    }
    template <class F>
    Subscription Subscribe(const Object& owner, F&& fn) {
        return src_->Subscribe(owner, Wrap(std::forward<F>(fn)));
    }
    template <class P2>
    auto Where(P2&& p2) {
        auto both = [p1 = pred_, p2 = std::decay_t<P2>(std::forward<P2>(p2))](const T& v) mutable {
            return static_cast<bool>(detail::InvokeWithOrWithout(p1, v)) &&
                   static_cast<bool>(detail::InvokeWithOrWithout(p2, v));
        };
        return FilteredStream<T, decltype(both)>(*src_, std::move(both));
    }

private:
    template <class F>
    auto Wrap(F&& fn) {
        return [p = pred_, f = std::decay_t<F>(std::forward<F>(fn))](const T& v) mutable {
            if (detail::InvokeWithOrWithout(p, v)) detail::InvokeWithOrWithout(f, v);
        };
    }
    EventStream<T>* src_;
    Pred pred_;
};

}  // namespace eng
