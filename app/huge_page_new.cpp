// Large blocks of the program's own allocations on transparent huge pages.
//
// Analysing a whole dump writes texts of tens of megabytes (the selected text,
// its digits, an error message that quotes them) into memory the process has
// never touched; at 4 KiB a page, the first touch of each page costs more
// than the copying itself. Blocks from 32 MiB on are aligned to 2 MiB and
// advised as huge pages, which the kernel then maps 512 pages at a time, as
// glibc's glibc.malloc.hugetlb=1 does for every large malloc block.
//
// Linked into the executables only; the sanitizer builds keep their own
// operator new.

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEXLOR_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VEXLOR_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__linux__) && !defined(VEXLOR_OWN_ALLOCATOR)
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = std::size_t{32} << 20;

void* Allocate(std::size_t size) {
  if (size >= kLargeBlock) {
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    if (void* block = std::aligned_alloc(kHugePage, rounded)) {
      // Advice only: without huge pages the block is an ordinary one.
      madvise(block, rounded, MADV_HUGEPAGE);
      return block;
    }
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every block, large or not, comes from malloc's family and goes back by free.
void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
  return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete[](void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

#endif
