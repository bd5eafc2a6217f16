/*
 * Reads the sorting layers from a JSON asset, where a name's place in the list is its rank.
 * IndexOf() and Exists() call Names() afresh each time, so a malformed file makes them throw as
 * well.
 */
#include "platform/render/SortingLayers.hpp"

#include <algorithm>

#include "platform/Assets.hpp"

namespace vb {
namespace {
constexpr const char* kFile = "sorting_layers.json";
}

std::vector<std::string> SortingLayers::Names() {
    if (!Assets::Exists(kFile)) return {"Background", "Below", "Default", "Foreground"};
    const nlohmann::json& j = Assets::ReadJson(kFile);
    const std::string file = Assets::Path(kFile).string();
    if (!j.contains("layers") || !j["layers"].is_array())
        throw AssetError(file + ": expected {\"layers\": [names]}");
    std::vector<std::string> names;
    for (const auto& n : j["layers"]) {
        if (!n.is_string()) throw AssetError(file + ": layer names are strings");
        names.push_back(n.get<std::string>());
    }
    // Unknown names rank as "Default", so a list without it would leave them no rank.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        throw AssetError(file + ": the layer \"Default\" is missing");
    return names;
}

int SortingLayers::IndexOf(std::string_view name) {
    const std::vector<std::string> names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    // With the built-in list "Default" has rank 2, and so does a misspelt "Forground".
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

bool SortingLayers::Exists(std::string_view name) {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace vb
