#pragma once
// A loop over every animator of a big crowd spends most of its frame waiting for each
// object's memory: a thousand cops do not fit in a core's cache, so each pass meets their
// objects cold. These helpers ask for an object's memory a few turns before the loop
// reaches it, so that the waits overlap.
//
//   ForEachAhead(list.size(),
//       [&](std::size_t i) { Prefetch(list[i], sizeof(Walker)); },   // the object itself
//       [&](std::size_t i) { Prefetch(&list[i]->gameObject()); },   // what it points at
//       [&](std::size_t i) { Update(*list[i]); });
//
// A prefetch is a hint and never reads: the address may be stale. What `near` reads to find
// an address (list[i]->gameObject() above) must be live when it runs. Whether asking ahead
// pays is for a benchmark to say: in loops that read little per object it only adds work.
#include <cstddef>

namespace vb {

inline constexpr std::size_t kCacheLine = 64;

// Asks for the `bytes` of memory from `p` on.
inline void Prefetch(const void* p, std::size_t bytes = kCacheLine) {
    const char* at = static_cast<const char*>(p);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(at + offset);
}

// Calls `each(i)` for i from 0 to count - 1, in order. Before each turn, `far` is called for
// the place twice the lead ahead (to ask for the objects of the list) and `near` for the place
// one lead ahead (whose objects have come in by then, so it may read them to ask for what they
// point at).
template <class Far, class Near, class Each>
void ForEachAhead(std::size_t count, Far&& far, Near&& near, Each&& each) {
    constexpr std::size_t kLead = 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kLead < count) far(i + 2 * kLead);
        if (i + kLead < count) near(i + kLead);
        each(i);
    }
}

}  // namespace vb
