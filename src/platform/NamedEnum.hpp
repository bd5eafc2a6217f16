#pragma once
// Scene files name enum values ("Kinematic", "MiddleCenter") instead of
// numbering them. A header that defines an enum lists its names once, as a
// table of (value, name) pairs, and specialises FieldTraits through these
// helpers; a number is still accepted.
//
//   template <> struct EnumNames<ImageType> {
//       static constexpr std::pair<ImageType, const char*> names[] = {
//           {ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}};
//   };
//   template <> struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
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

namespace vb {

template <class T>
struct EnumNames;

// Traits for an enum whose every value is in its EnumNames table; a number
// that names no value is refused.
template <class T>
struct NamedEnumTraits {
    static void Read(const Json& j, T& v, FieldReader& r) {
        detail::ReadNamedEnum(j, v, r, EnumNames<T>::names);
        for (const auto& [value, name] : EnumNames<T>::names)
            if (value == v) return;
        r.Fail("out of range");
    }
    static Json Write(T v) { return detail::WriteNamedEnum(v, EnumNames<T>::names); }
};

}  // namespace vb
