#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in the scene and can be destroyed while
// others still point at it. The shared "life" cell is what weak handles
// (Ref<T>) read: it is cleared when the object is really destroyed.
class Object {
public:
    Object() : life_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = nullptr; }

    // True from the destroy request until the object is gone at the end of
    // the frame; the object still answers calls meanwhile.
    bool isDestroying() const { return destroying_; }

    const std::shared_ptr<Object*>& lifeCell() const { return life_; }

private:
    friend class Scene;
    std::shared_ptr<Object*> life_;
    bool destroying_ = false;
};

// A weak handle that reads as null once its target has been destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) life_ = target->lifeCell();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_ && *life_ ? static_cast<T*>(*life_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { life_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Object*> life_;
};

} // namespace engine
