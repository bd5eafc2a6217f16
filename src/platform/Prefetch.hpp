#pragma once
// The engine's loops over every animator, agent and body of a floor spend most of a big
// crowd's frame waiting for each object's memory: a thousand cops do not fit in a core's
// cache, so each pass meets their objects cold. Asking for an object's memory a few turns
// before the loop reaches it lets the waits overlap:
//
//   for (std::size_t i = 0; i < list.size(); ++i) {
//       if (i + 8 < list.size()) Prefetch<3>(list[i + 8]);                // the object
//       if (i + 4 < list.size()) Prefetch(&list[i + 4]->gameObject());    // what it points at
//       Update(*list[i]);
//   }
//
// A prefetch is a hint and never reads: the address may be stale. What is read to find an
// address (list[i + 4]->gameObject() above) must be live. Whether asking ahead pays is for a
// benchmark to say: in loops that read little per object it only adds work.
#include <cstddef>
#include <utility>

namespace vb {

inline constexpr std::size_t kCacheLine = 64;

template <std::size_t... Line>
[[gnu::always_inline]] inline void PrefetchLines(const char* at, std::index_sequence<Line...>) {
    (__builtin_prefetch(at + Line * kCacheLine), ...);
}

// Asks for `Lines` cache lines of memory from `p` on. The prefetches are written out in the
// loop that uses them: GCC takes a function or a lambda that only prefetches for one without
// effect, and drops the call (so no loop helper that takes a lambda, either).
template <std::size_t Lines = 1>
[[gnu::always_inline]] inline void Prefetch(const void* p) {
    PrefetchLines(static_cast<const char*>(p), std::make_index_sequence<Lines>{});
}

}  // namespace vb
