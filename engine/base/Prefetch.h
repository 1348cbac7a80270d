#pragma once

namespace kiln
{

// Asks for the cache line at `address` to be written: it comes owned, so the first store to it does not
// wait for the line to be claimed a second time. A hint only: x86-64 processors without the instruction
// take it as a no-op, and ARM has its own form.
[[gnu::always_inline]] inline void prefetchForWrite(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

} // namespace kiln
