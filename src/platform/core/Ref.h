#pragma once

#include <memory>

namespace engine {

// A reference to an object or component that may be destroyed: once its target is gone it reads as empty.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : target_(std::move(target)) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    T* get() const { return target_.expired() ? nullptr : target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
