#pragma once
// Base of everything the runtime can destroy, and the weak handle to it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared by an object and all handles to it; `alive` turns false on destruction.
struct ObjectControl {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components come from a pool: a scene's objects sit
  // side by side, and unloading one hands them back without the heap merging
  // each chunk with its neighbours.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* p, std::size_t bytes);

  uint64_t InstanceId() const { return id_; }
  bool IsAlive() const { return control_->alive; }
  const std::shared_ptr<ObjectControl>& Control() const { return control_; }

  // Called by the owner when destruction ends; handles go null from here on.
  void MarkDead();
  // How many times an object was marked dead (or destroyed) so far, in the
  // process: while it stays the same, every object seen alive is alive still,
  // so code watching many objects need not look at each one.
  static uint64_t Deaths() { return deaths_.load(std::memory_order_relaxed); }

 private:
  uint64_t id_;
  std::shared_ptr<ObjectControl> control_;
  static inline std::atomic<uint64_t> deaths_{0};
};

// Weak handle: tests as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), control_(p ? p->Control() : nullptr) {}
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.RawUnchecked()), control_(o.ControlBlock()) {}

  T* Get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // For casts between handle types; not for use.
  T* RawUnchecked() const { return ptr_; }
  const std::shared_ptr<ObjectControl>& ControlBlock() const { return control_; }

  template <class U>
  Ref<U> As() const {
    U* u = dynamic_cast<U*>(Get());
    return Ref<U>(u);
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectControl> control_;
};

// The engine's null test for raw pointers too.
template <class T>
bool IsAlive(const T* p) {
  return p && p->IsAlive();
}

}  // namespace engine
