#pragma once
// Sorting layers by name, drawn in the order of assets/sorting_layers.json:
// {"layers": ["Background", "Below", "Default", ...]}. Renderers draw by
// layer, then by order within the layer, then in creation order.
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class SortingLayers {
  public:
    // The drawing rank of a layer; unknown names rank as "Default".
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace vb
