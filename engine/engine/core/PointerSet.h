#pragma once
// An unordered set of pointers kept in a vector: adding, removing and testing
// cost the same however many there are, and iterating is a plain loop.
// Removing moves the last entry into the gap, so the order is not kept.
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// A base for types held in a PointerSet by the thousand: the entry keeps its
// own place in the set, so no hash map is looked up (a cache miss or more
// each, once the set outgrows the cache). Such an entry is in one set at a time.
class PointerSetEntry {
 protected:
  PointerSetEntry() = default;
  ~PointerSetEntry() = default;

 private:
  template <class>
  friend class PointerSet;
  size_t pointerSetSlot_ = static_cast<size_t>(-1);
};

template <class T>
class PointerSet {
  static constexpr bool kIntrusive = std::is_base_of_v<PointerSetEntry, T>;

 public:
  // False when `p` was in already.
  bool Add(T* p) {
    if constexpr (kIntrusive) {
      if (Contains(p)) return false;
      Slot(p) = items_.size();
    } else {
      if (!index_.try_emplace(p, items_.size()).second) return false;
    }
    items_.push_back(p);
    return true;
  }

  // False when `p` was not in.
  bool Remove(T* p) {
    size_t at;
    if constexpr (kIntrusive) {
      if (!Contains(p)) return false;
      at = Slot(p);
      Slot(p) = static_cast<size_t>(-1);
    } else {
      auto it = index_.find(p);
      if (it == index_.end()) return false;
      at = it->second;
      index_.erase(it);
    }
    if (at + 1 != items_.size()) {
      items_[at] = items_.back();
      if constexpr (kIntrusive)
        Slot(items_[at]) = at;
      else
        index_[items_[at]] = at;
    }
    items_.pop_back();
    return true;
  }

  bool Contains(const T* p) const {
    if constexpr (kIntrusive) {
      const size_t at = static_cast<const PointerSetEntry*>(p)->pointerSetSlot_;
      return at < items_.size() && items_[at] == p;
    } else {
      return index_.count(const_cast<T*>(p)) != 0;
    }
  }
  size_t Size() const { return items_.size(); }
  const std::vector<T*>& Items() const { return items_; }

 private:
  static size_t& Slot(T* p) { return static_cast<PointerSetEntry*>(p)->pointerSetSlot_; }

  std::vector<T*> items_;
  std::unordered_map<T*, size_t> index_;  // unused for intrusive entries
};

}  // namespace engine
