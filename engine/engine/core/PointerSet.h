#pragma once
// An unordered set of pointers kept in a vector: adding, removing and testing
// cost the same however many there are, and iterating is a plain loop.
// Removing moves the last entry into the gap, so the order is not kept.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class PointerSet {
 public:
  // False when `p` was in already.
  bool Add(T* p) {
    if (!index_.try_emplace(p, items_.size()).second) return false;
    items_.push_back(p);
    return true;
  }

  // False when `p` was not in.
  bool Remove(T* p) {
    auto it = index_.find(p);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    if (at + 1 != items_.size()) {
      items_[at] = items_.back();
      index_[items_[at]] = at;
    }
    items_.pop_back();
    return true;
  }

  bool Contains(const T* p) const { return index_.count(const_cast<T*>(p)) != 0; }
  size_t Size() const { return items_.size(); }
  const std::vector<T*>& Items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::unordered_map<T*, size_t> index_;
};

}  // namespace engine
