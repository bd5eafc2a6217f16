#pragma once
// Colours in data files: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Math.hpp"

namespace vb {

// Throws AssetError naming `where` for anything else.
Color ParseLookColor(const nlohmann::json& j, const std::string& where);

}  // namespace vb
