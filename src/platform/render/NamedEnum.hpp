/*
 * Pairs the values of TextAnchor and FillMethod with the strings used for them in data, and makes
 * both readable as fields by deriving their FieldTraits from NamedEnumTraits.
 */
#pragma once
// The names scene files give the drawing layer's enums.
#include "platform/NamedEnum.hpp"
#include "platform/render/LookDrawing.hpp"
#include "platform/render/Painter.hpp"

namespace vb {

template <>
struct EnumNames<TextAnchor> {
    // A new enum value needs its own pair here, and changing a string changes what scene files
    // have to say.
    static constexpr std::pair<TextAnchor, const char*> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},
        {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},
        {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"},
        {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},
        {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};

template <>
struct EnumNames<FillMethod> {
    // These names decide how a LookFill's origin is read, since it counts different sides for each
    // method.
    static constexpr std::pair<FillMethod, const char*> names[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial360, "Radial360"}};
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};

}  // namespace vb
