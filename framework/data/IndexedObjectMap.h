#pragma once
// The member list of a dino::Json object: members in the order they were
// written (so records are written member by member as declared), found by
// key through an ordered index once an object has more than a few members
// (ordered, so that no choice of keys makes it slow). A
// plain ordered list searches linearly, which makes reading an object of N
// members cost N² (a million keys froze the game for minutes).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dino {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedObjectMap : public std::vector<std::pair<const Key, T>, Allocator> {
 public:
  using key_type = Key;
  using mapped_type = T;
  using Container = std::vector<std::pair<const Key, T>, Allocator>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using value_type = typename Container::value_type;
  using key_compare = std::equal_to<>;

  // Smaller objects are searched in order: cheaper than keeping an index.
  static constexpr size_type kIndexedFrom = 9;

  IndexedObjectMap() noexcept = default;
  explicit IndexedObjectMap(const Allocator& alloc) noexcept : Container(alloc) {}
  template <class It>
  IndexedObjectMap(It first, It last, const Allocator& alloc = Allocator()) : Container(alloc) {
    insert(first, last);
  }
  IndexedObjectMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
      : Container(alloc) {
    insert(init.begin(), init.end());
  }
  // The index refers to its own list, so copies and moves build their own.
  IndexedObjectMap(const IndexedObjectMap& other) : Container(other) { Reindex(); }
  IndexedObjectMap(IndexedObjectMap&& other) : Container(std::move(other)) {
    other.index_.reset();
    Reindex();
  }
  IndexedObjectMap& operator=(const IndexedObjectMap& other) {
    if (this != &other) {
      Container::operator=(other);
      Reindex();
    }
    return *this;
  }
  IndexedObjectMap& operator=(IndexedObjectMap&& other) {
    if (this != &other) {
      Container::operator=(std::move(other));
      other.index_.reset();
      Reindex();
    }
    return *this;
  }
  ~IndexedObjectMap() = default;

  template <class K>
  std::pair<iterator, bool> emplace(K&& key, T&& t) {
    if (index_) {
      // One walk of the index finds the key or the place for it.
      const std::string_view view = View(key);
      auto at = index_->lower_bound(view);
      if (at != index_->end() && std::string_view(at->first) == view)
        return {Container::begin() + at->second, false};
      Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
      index_->emplace_hint(at, Container::back().first,
                           static_cast<uint32_t>(Container::size() - 1));
      return {std::prev(Container::end()), true};
    }
    if (auto found = Find(View(key)); found != npos) return {Container::begin() + found, false};
    Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
    Added();
    return {std::prev(Container::end()), true};
  }

  template <class K>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  template <class K>
  const T& operator[](K&& key) const {
    return at(std::forward<K>(key));
  }

  template <class K>
  T& at(const K& key) {
    const size_type found = Find(View(key));
    if (found == npos) throw std::out_of_range("key not found");
    return Container::operator[](found).second;
  }
  template <class K>
  const T& at(const K& key) const {
    const size_type found = Find(View(key));
    if (found == npos) throw std::out_of_range("key not found");
    return Container::operator[](found).second;
  }

  template <class K>
  size_type count(const K& key) const {
    return Find(View(key)) == npos ? 0 : 1;
  }
  template <class K>
  iterator find(const K& key) {
    const size_type found = Find(View(key));
    return found == npos ? Container::end() : Container::begin() + found;
  }
  template <class K>
  const_iterator find(const K& key) const {
    const size_type found = Find(View(key));
    return found == npos ? Container::end() : Container::begin() + found;
  }

  template <class K, std::enable_if_t<!std::is_convertible_v<const K&, const_iterator>, int> = 0>
  size_type erase(const K& key) {
    const size_type found = Find(View(key));
    if (found == npos) return 0;
    erase(Container::begin() + found);
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
  iterator erase(iterator first, iterator last) {
    if (first == last) return first;
    const auto offset = std::distance(Container::begin(), first);
    const auto gone = std::distance(first, last);
    // Keys are const: rebuild the moved members in place.
    for (auto it = first; std::next(it, gone) != Container::end(); ++it) {
      it->~value_type();
      new (&*it) value_type{std::move(*std::next(it, gone))};
    }
    Container::resize(Container::size() - static_cast<size_type>(gone));
    Reindex();
    return Container::begin() + offset;
  }

  void clear() noexcept {
    Container::clear();
    index_.reset();
  }

  std::pair<iterator, bool> insert(value_type&& value) {
    return emplace(value.first, std::move(value.second));
  }
  std::pair<iterator, bool> insert(const value_type& value) {
    if (auto found = Find(View(value.first)); found != npos)
      return {Container::begin() + found, false};
    Container::push_back(value);
    Added();
    return {std::prev(Container::end()), true};
  }
  template <
      class InputIt,
      class = std::enable_if_t<std::is_convertible_v<
          typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (auto it = first; it != last; ++it) insert(*it);
  }

 private:
  static constexpr size_type npos = static_cast<size_type>(-1);

  template <class K>
  static std::string_view View(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>)
      return std::string_view(key);
    else
      return std::string_view(key.data(), key.size());
  }

  // Each key (a copy: members move when the list grows) with its position.
  using Index = std::map<Key, uint32_t, std::less<>>;

  std::string_view KeyAt(size_type i) const { return View(Container::operator[](i).first); }

  size_type Find(std::string_view key) const {
    if (index_) {
      auto it = index_->find(key);
      return it == index_->end() ? npos : it->second;
    }
    for (size_type i = 0; i < Container::size(); ++i)
      if (KeyAt(i) == key) return i;
    return npos;
  }

  // The last member was just appended.
  void Added() {
    const size_type n = Container::size();
    if (index_)
      index_->emplace(Container::back().first, static_cast<uint32_t>(n - 1));
    else if (n >= kIndexedFrom)
      Reindex();
  }

  void Reindex() {
    index_.reset();
    const size_type n = Container::size();
    if (n < kIndexedFrom) return;
    index_ = std::make_unique<Index>();
    for (size_type i = 0; i < n; ++i)
      index_->emplace(Container::operator[](i).first, static_cast<uint32_t>(i));
  }

  std::unique_ptr<Index> index_;
};

}  // namespace dino
