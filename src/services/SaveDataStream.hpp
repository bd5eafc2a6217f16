#pragma once
// The save record straight to and from its bytes, without the object tree in between. A save is
// written and read whole on the main thread, so it is worth doing without the tree's
// allocations: the bytes are the ones the general writer (NrbfWrite) puts out for the record's
// tree, record for record, and the reader takes only streams of exactly that shape. Anything else
// (a save of an older build, a foreign writer's layout, a damaged file) is left to the general
// reader, which says what is wrong.
#include <cstdint>
#include <span>
#include <vector>

#include "services/SaveData.hpp"

namespace vb::save_stream {

std::vector<std::uint8_t> Write(const SaveData& data);

// True when `bytes` are what Write puts out for some record, which then is in `data` exactly as
// the general reader would give it (before its values are checked for use). False otherwise,
// with `data` in no particular state.
bool Read(std::span<const std::uint8_t> bytes, SaveData& data);

}  // namespace vb::save_stream
