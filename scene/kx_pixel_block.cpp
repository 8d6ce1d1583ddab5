#include "kx_pixel_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace kx {

namespace {

// The size of a transparent huge page on x86-64 and arm64 with 4 KB pages; blocks of at least
// this size are mapped, rounded up to whole huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

TkxPixelBlock::TkxPixelBlock(std::size_t Count) {
  if (Count > SIZE_MAX / sizeof(TkxColor)) throw std::bad_alloc();
  const std::size_t bytes = Count * sizeof(TkxColor);
  if (bytes >= kHugePage) {
    const std::size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only advice: where huge pages are off the block works with small pages all the same.
    madvise(p, mapped, MADV_HUGEPAGE);
    data_ = static_cast<TkxColor*>(p);
    mappedBytes_ = mapped;
    return;
  }
  data_ = static_cast<TkxColor*>(std::calloc(Count == 0 ? 1 : Count, sizeof(TkxColor)));
  if (!data_) throw std::bad_alloc();
}

TkxPixelBlock::~TkxPixelBlock() { Release(); }

TkxPixelBlock::TkxPixelBlock(TkxPixelBlock&& Other) noexcept
    : data_(std::exchange(Other.data_, nullptr)), mappedBytes_(std::exchange(Other.mappedBytes_, 0)) {}

TkxPixelBlock& TkxPixelBlock::operator=(TkxPixelBlock&& Other) noexcept {
  if (this != &Other) {
    Release();
    data_ = std::exchange(Other.data_, nullptr);
    mappedBytes_ = std::exchange(Other.mappedBytes_, 0);
  }
  return *this;
}

void TkxPixelBlock::Release() noexcept {
  if (!data_) return;
  if (mappedBytes_)
    munmap(data_, mappedBytes_);
  else
    std::free(data_);
  data_ = nullptr;
  mappedBytes_ = 0;
}

}  // namespace kx
