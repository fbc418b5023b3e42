#pragma once
// Engine objects and the handles game code holds to them.
//
// Every node and component lives in a std::shared_ptr owned by its scene (a node owns its
// components and children). When the engine destroys an object it marks it destroyed and
// drops its own reference:
//  - a Handle<T> (non-owning) then reads as none, and using it anyway throws
//    DestroyedObjectError; it never touches freed memory;
//  - a Ref<T> (owning) keeps the C++ object alive, so an asynchronous sequence can hold what
//    it works on; access through it after destruction throws as well, which ends the
//    sequence with that error.
// Scene references set in data are Handles, so scenes never form ownership cycles.

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

/// Thrown when a destroyed (or never set) object is used through a Handle or Ref.
class DestroyedObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything the engine creates and destroys (nodes, components, assets).
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// True once the engine has destroyed the object (it may still be kept alive by a Ref).
    bool IsDestroyed() const { return destroyed_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Marks the object destroyed. Engine use only: game code calls World::Destroy.
    void MarkDestroyed() { destroyed_ = true; }

private:
    std::string name_;
    bool destroyed_ = false;
};

template <class T>
class Ref;

/// Non-owning reference to an engine object. Reads as none (false, == nullptr) once the
/// object is destroyed; dereferencing it then throws DestroyedObjectError.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
    Handle(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(raw->shared_from_this());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : ptr_(other.Weak()) {}

    /// Live: set, not freed and not destroyed by the engine.
    bool Alive() const {
        auto p = ptr_.lock();
        return p && !p->IsDestroyed();
    }
    explicit operator bool() const { return Alive(); }
    friend bool operator==(const Handle& h, std::nullptr_t) { return !h.Alive(); }

    /// The object, or throws DestroyedObjectError.
    T* Get() const {
        auto p = ptr_.lock();
        if (!p || p->IsDestroyed())
            throw DestroyedObjectError("use of a destroyed or missing object");
        return p.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// The object or nullptr, never throws.
    T* TryGet() const {
        auto p = ptr_.lock();
        return (p && !p->IsDestroyed()) ? p.get() : nullptr;
    }
    /// An owning reference that keeps the C++ object alive (empty if already gone).
    Ref<T> Lock() const;

    const std::weak_ptr<T>& Weak() const { return ptr_; }
    /// Same object (both unset counts as the same).
    template <class U>
    bool Is(const Handle<U>& o) const {
        return !ptr_.owner_before(o.Weak()) && !o.Weak().owner_before(ptr_);
    }
    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        return a.TryGet() == b.TryGet();
    }

private:
    std::weak_ptr<T> ptr_;
};

/// Owning reference: keeps the object's memory alive; access still checks destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    Ref(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(raw->shared_from_this());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Shared()) {}

    bool Alive() const { return ptr_ && !ptr_->IsDestroyed(); }
    explicit operator bool() const { return Alive(); }
    T* Get() const {
        if (!Alive()) throw DestroyedObjectError("use of a destroyed or missing object");
        return ptr_.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T* TryGet() const { return Alive() ? ptr_.get() : nullptr; }
    Handle<T> AsHandle() const { return Handle<T>(ptr_); }
    operator Handle<T>() const { return Handle<T>(ptr_); }
    const std::shared_ptr<T>& Shared() const { return ptr_; }

private:
    std::shared_ptr<T> ptr_;
};

template <class T>
Ref<T> Handle<T>::Lock() const {
    return Ref<T>(ptr_.lock());
}

/// Handle of a derived type from one of a base type, or none when the object is of another type.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& h) {
    return Handle<To>(std::dynamic_pointer_cast<To>(h.Weak().lock()));
}

}  // namespace eng
