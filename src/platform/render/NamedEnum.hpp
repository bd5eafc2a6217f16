#pragma once
// Scene fields of enum types, written by name ("MiddleCenter") or by number.
//
//   template <> struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};
//   template <> struct EnumNames<TextAnchor> { static constexpr std::array names{...}; };
#include <array>
#include <string>
#include <string_view>

#include "platform/Fields.hpp"
#include "platform/render/LookDrawing.hpp"
#include "platform/render/Painter.hpp"

namespace vb {

// Specialise with `static constexpr std::array<std::string_view, N> names`,
// one per enumerator in order.
template <class T>
struct EnumNames;

template <class T>
struct NamedEnumTraits {
    static void Read(const Json& j, T& v, FieldReader& r) {
        const auto& names = EnumNames<T>::names;
        if (j.is_number_integer()) {
            const auto i = j.get<long long>();
            if (i < 0 || i >= static_cast<long long>(names.size())) r.Fail("out of range");
            v = static_cast<T>(i);
            return;
        }
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == s) {
                    v = static_cast<T>(i);
                    return;
                }
            }
        }
        std::string all;
        for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        r.Fail("expected one of " + all);
    }
    static Json Write(T v) { return std::string(EnumNames<T>::names[static_cast<std::size_t>(v)]); }
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};

}  // namespace vb
