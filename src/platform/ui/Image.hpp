#pragma once
// A UI picture: a sprite look stretched over the rectangle (or a plain
// rectangle without a sprite), tinted by the colour. A filled image
// (imageType "Filled") shows
// only `fillAmount` of itself, swept from its origin: horizontally,
// vertically or radially (360 degrees about its middle).
#include <string>

#include "platform/render/LookDrawing.hpp"
#include "platform/render/NamedEnum.hpp"
#include "platform/ui/Graphic.hpp"

namespace vb {

enum class ImageType { Simple, Filled };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> names[] = {
        {ImageType::Simple, "Simple"},
        {ImageType::Filled, "Filled"}};
};
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};

class Image : public Graphic {
  public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
    // radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Describe(Fields& f) override {
        f("sprite", sprite)("imageType", imageType)("fillMethod", fillMethod)(
            "fillAmount", fillAmount)("fillOrigin", fillOrigin)("fillClockwise", fillClockwise)(
            "preserveAspect", preserveAspect);
        DescribeGraphic(f);
    }
    void DrawUI(UIDrawContext& ctx) override;
};

}  // namespace vb
