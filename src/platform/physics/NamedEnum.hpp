#pragma once
// Scene files name enum values ("Kinematic") instead of numbering them. A
// header that defines an enum lists its names once and specialises
// FieldTraits through these helpers; a number is still accepted.
#include <string>
#include <utility>

#include "platform/Fields.hpp"

namespace vb::detail {

template <class E, std::size_t N>
void ReadNamedEnum(const Json& j, E& v, FieldReader& r,
                   const std::pair<E, const char*> (&names)[N]) {
    if (j.is_number_integer()) {
        v = static_cast<E>(j.get<int>());
        return;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [value, name] : names)
            if (s == name) {
                v = value;
                return;
            }
    }
    std::string expected;
    for (const auto& [value, name] : names)
        expected += (expected.empty() ? "" : ", ") + std::string("\"") + name + "\"";
    r.Fail("expected one of " + expected);
}

template <class E, std::size_t N>
Json WriteNamedEnum(E v, const std::pair<E, const char*> (&names)[N]) {
    for (const auto& [value, name] : names)
        if (value == v) return name;
    return static_cast<int>(v);
}

}  // namespace vb::detail
