#pragma once

#include <memory>

namespace engine {

// A reference to an object or component that may be destroyed: once its target is gone it reads as empty.
// The target is reached through a plain pointer once the weak one says it is alive: the game runs on one
// thread, and a target only goes at the end of a frame.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : target_(std::move(target)), raw_(target_.lock().get()) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()), raw_(other.get()) {}

    T* get() const { return target_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    void reset() {
        target_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return target_; }

  private:
    std::weak_ptr<T> target_;
    T* raw_ = nullptr;
};

}  // namespace engine
