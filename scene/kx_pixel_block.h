#pragma once
// TkxPixelBlock: an owned, zeroed block of pixel words. Large blocks are mapped straight from
// the kernel, which hands them over zeroed, and are offered transparent huge pages: touching a
// picture of many megabytes for the first time then costs a few large page faults instead of
// thousands of small ones. Small blocks come from calloc.
#include <cstddef>

#include "kx_color.h"

namespace kx {

class TkxPixelBlock {
public:
  TkxPixelBlock() = default;
  // Count words, all zero; throws std::bad_alloc when the memory cannot be had.
  explicit TkxPixelBlock(std::size_t Count);
  ~TkxPixelBlock();
  TkxPixelBlock(TkxPixelBlock&& Other) noexcept;
  TkxPixelBlock& operator=(TkxPixelBlock&& Other) noexcept;
  TkxPixelBlock(const TkxPixelBlock&) = delete;
  TkxPixelBlock& operator=(const TkxPixelBlock&) = delete;

  TkxColor* get() const { return data_; }
  TkxColor& operator[](std::size_t Index) const { return data_[Index]; }

private:
  void Release() noexcept;

  TkxColor* data_ = nullptr;
  std::size_t mappedBytes_ = 0;  // 0: from calloc
};

}  // namespace kx
