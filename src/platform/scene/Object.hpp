#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a weak handle can point at. The alive token dies with the object,
// so every Ref to it reads null from then on.
class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { deaths_.fetch_add(1, std::memory_order_relaxed); }

    std::weak_ptr<void> aliveToken() const { return alive_; }
    // Moves on whenever any object is deleted: while it stands still, a handle seen live stays
    // live, so hot loops can skip reading its token.
    static uint64_t deaths() { return deaths_.load(std::memory_order_relaxed); }

private:
    std::shared_ptr<char> alive_;
    static inline std::atomic<uint64_t> deaths_{0};
};

// Weak handle to a scene node or component: reads null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->aliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.token()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    // The pointer as stored, without the check: only for callers that saw get() return it and
    // know Object::deaths() has not moved since.
    T* unchecked() const { return ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    const std::weak_ptr<void>& token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
