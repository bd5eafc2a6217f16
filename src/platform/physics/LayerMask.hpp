#pragma once
// A set of physics layers, one bit per layer number. Scene files give it as
// a number, a layer name or a list of names: "playerLayer": ["Player"].
#include <cstdint>

#include "platform/Fields.hpp"
#include "platform/Layers.hpp"

namespace vb {

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u);
    }
    static LayerMask GetMask(std::initializer_list<std::string_view> names) {
        return Layers::GetMask(names);
    }
};

template <>
struct FieldTraits<LayerMask> {
    static void Read(const Json& j, LayerMask& v, FieldReader& r);
    static Json Write(LayerMask v);
};

}  // namespace vb
