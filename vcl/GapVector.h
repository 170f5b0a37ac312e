// A vector with a gap of spare items at the place of the last insertion or
// removal, so that rows inserted or removed one at a time near each other
// (a record inserted where the user stands, every tenth row hidden top
// down) move the few items between two places instead of every item after
// the place. Items are reached by index as in a vector; whole passes
// (range-for, algorithms) see them in one piece: the gap then moves to the
// end first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class TGapVector {
 public:
  size_t size() const { return v_.size() - gapLen_; }
  bool empty() const { return size() == 0; }
  T& operator[](size_t i) { return v_[i + (i >= gapAt_ ? gapLen_ : 0)]; }
  const T& operator[](size_t i) const { return v_[i + (i >= gapAt_ ? gapLen_ : 0)]; }
  size_t capacity() const { return v_.capacity() - gapLen_; }
  void reserve(size_t n) { v_.reserve(n + gapLen_); }

  // Grows or shrinks at the end; the gap stays where it is.
  void resize(size_t n) {
    if (n >= size()) {
      v_.resize(v_.size() + (n - size()));
    } else if (n >= gapAt_) {
      v_.resize(n + gapLen_);
    } else {
      v_.resize(n);
      gapAt_ = gapLen_ = 0;
    }
  }

  // How many times items were moved as a whole (rotations, swaps, passes in
  // one piece): whoever must know that the items stood still compares it.
  uint64_t Moves() const { return moves_; }
  void Swap(size_t i, size_t j) {
    ++moves_;
    std::swap((*this)[i], (*this)[j]);
  }

  // The items in one piece.
  std::vector<T>& Flat() {
    ++moves_;
    if (gapLen_ > 0) {
      MoveGapTo(size());
      v_.resize(v_.size() - gapLen_);
    }
    gapAt_ = gapLen_ = 0;
    return v_;
  }
  typename std::vector<T>::iterator begin() { return Flat().begin(); }
  typename std::vector<T>::iterator end() { return Flat().end(); }

  // std::rotate(first, middle, last) over the items: a small block moves
  // through the gap, at the cost of the items between the gap and its
  // places; two large blocks rotate in one piece.
  void Rotate(size_t First, size_t Middle, size_t Last) {
    if (First >= Middle || Middle >= Last) return;
    ++moves_;
    const size_t left = Middle - First, right = Last - Middle;
    if (std::min(left, right) > kSmallBlock) {
      std::vector<T>& v = Flat();
      std::rotate(v.begin() + std::ptrdiff_t(First), v.begin() + std::ptrdiff_t(Middle),
                  v.begin() + std::ptrdiff_t(Last));
      return;
    }
    std::vector<T> block;
    if (right <= left) {
      Take(Middle, right, block);
      Put(First, block);
    } else {
      Take(First, left, block);
      Put(Last - left, block);
    }
  }

 private:
  static constexpr size_t kSmallBlock = 64;

  void MoveGapTo(size_t At) {
    const auto b = v_.begin();
    if (gapLen_ > 0) {
      if (At < gapAt_)
        std::move_backward(b + std::ptrdiff_t(At), b + std::ptrdiff_t(gapAt_), b + std::ptrdiff_t(gapAt_ + gapLen_));
      else if (At > gapAt_)
        std::move(b + std::ptrdiff_t(gapAt_ + gapLen_), b + std::ptrdiff_t(At + gapLen_), b + std::ptrdiff_t(gapAt_));
    }
    gapAt_ = At;
  }

  // The Count items at At move into Out and leave their places.
  void Take(size_t At, size_t Count, std::vector<T>& Out) {
    Out.clear();
    Out.reserve(Count);
    for (size_t i = 0; i < Count; ++i) Out.push_back(std::move((*this)[At + i]));
    if (At + Count == size() && gapAt_ <= At) {
      // The last items are the last in storage too.
      v_.resize(v_.size() - Count);
      return;
    }
    MoveGapTo(At);
    gapLen_ += Count;
  }

  // The items of In go in before the item at At.
  void Put(size_t At, std::vector<T>& In) {
    if (At == size()) {
      // Past the gap, the storage's end is the items' end.
      for (T& x : In) v_.push_back(std::move(x));
      return;
    }
    MoveGapTo(At);
    if (gapLen_ < In.size()) {
      // The gap grows by a share of the items, so that growing it (which
      // moves every item after it) comes seldom.
      const size_t add = std::max(In.size() - gapLen_, std::max<size_t>(64, size() / 32));
      v_.insert(v_.begin() + std::ptrdiff_t(gapAt_ + gapLen_), add, T());
      gapLen_ += add;
    }
    for (T& x : In) v_[gapAt_++] = std::move(x);
    gapLen_ -= In.size();
  }

  std::vector<T> v_;
  size_t gapAt_ = 0, gapLen_ = 0;
  uint64_t moves_ = 0;
};
