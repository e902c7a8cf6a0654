#pragma once
// An append-only list held in fixed blocks: what it holds never moves,
// growing copies nothing, and clearing keeps the blocks for the next fill.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace dino {

template <class T, size_t kBlock = 1024>
class BlockList {
 public:
  BlockList() = default;
  BlockList(const BlockList&) = delete;
  BlockList& operator=(const BlockList&) = delete;
  ~BlockList() { clear(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return *std::launder(reinterpret_cast<T*>(Slot(i))); }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (next_ == end_) NextBlock();
    T* made = ::new (next_->bytes) T(std::forward<Args>(args)...);
    ++next_;
    ++size_;
    return *made;
  }
  void push_back(T&& value) { emplace_back(std::move(value)); }

  // Destroys the elements in order; the blocks stay.
  void clear() {
    for (size_t i = 0; i < size_; ++i) (*this)[i].~T();
    size_ = 0;
    next_ = end_ = nullptr;
  }

  friend void swap(BlockList& a, BlockList& b) noexcept {
    std::swap(a.size_, b.size_);
    std::swap(a.next_, b.next_);
    std::swap(a.end_, b.end_);
    a.blocks_.swap(b.blocks_);
  }

 private:
  struct Storage {
    alignas(T) std::byte bytes[sizeof(T)];
  };
  void* Slot(size_t i) { return blocks_[i / kBlock][i % kBlock].bytes; }
  // The current block is full (or there is none yet): the next one, kept
  // from an earlier fill or new.
  void NextBlock() {
    const size_t index = size_ / kBlock;
    if (index == blocks_.size())
      // Left uninitialised: slots are built in place.
      blocks_.push_back(std::unique_ptr<Storage[]>(new Storage[kBlock]));
    next_ = blocks_[index].get();
    end_ = next_ + kBlock;
  }

  // What an append touches comes first, on one line with whatever precedes
  // the list; the blocks' own list is read once a block.
  size_t size_ = 0;
  Storage* next_ = nullptr;  // the free slot of the current block
  Storage* end_ = nullptr;
  std::vector<std::unique_ptr<Storage[]>> blocks_;
};

}  // namespace dino
