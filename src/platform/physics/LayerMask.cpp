/*
 * Converts layer masks between JSON and bits: reading accepts a number, one name or a list of
 * names, and writing prefers names.
 */
#include "platform/physics/LayerMask.hpp"

namespace vb {

void FieldTraits<LayerMask>::Read(const Json& j, LayerMask& v, FieldReader& r) {
    if (j.is_number_integer()) {
        v.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
        return;
    }
    const Json names = j.is_string() ? Json::array({j}) : j;
    if (!names.is_array()) r.Fail("expected a layer mask: a number, a layer name or a list of names");
    std::uint32_t bits = 0;
    for (const Json& name : names) {
        if (!name.is_string()) r.Fail("expected layer names");
        const int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0 || layer >= 32) r.Fail("no layer named \"" + name.get<std::string>() + "\"");
        // Names on layers 3 and 5 give 8 | 32 = 40; an empty list gives 0.
        bits |= 1u << layer;
    }
    v.value = bits;
}

Json FieldTraits<LayerMask>::Write(LayerMask v) {
    Json names = Json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!v.Contains(layer)) continue;
        const std::string name = Layers::LayerToName(layer);
        // One unnamed bit turns the whole mask into its number, since a list of names would lose
        // that bit.
        if (name.empty()) return v.value;  // a bit without a name: keep the number
        names.push_back(name);
    }
    return names;
}

}  // namespace vb
