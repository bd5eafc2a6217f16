#pragma once
// Physics layers by name, from assets/layers.json: {"layers": [up to 32
// names, index = layer number], "ignore": [[a, b], ...] pairs that never
// collide}.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class Layers {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // A mask with the bits of the named layers.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Whether two layers collide, by the layers asset's matrix.
    static bool Collide(int a, int b);
    static const std::vector<std::string>& Names();
};

}  // namespace vb
