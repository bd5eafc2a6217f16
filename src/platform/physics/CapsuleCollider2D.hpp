#pragma once
// A capsule that fills `size`: a box with a half circle at each end, the
// ends along `direction`. When the size is no longer than it is wide, it is
// one circle.
#include "platform/physics/Collider2D.hpp"
#include "platform/NamedEnum.hpp"

namespace vb {

enum class CapsuleDirection2D { Vertical, Horizontal };

inline constexpr std::pair<CapsuleDirection2D, const char*> kCapsuleDirectionNames[] = {
    {CapsuleDirection2D::Vertical, "Vertical"}, {CapsuleDirection2D::Horizontal, "Horizontal"}};

template <>
struct FieldTraits<CapsuleDirection2D> {
    static void Read(const Json& j, CapsuleDirection2D& v, FieldReader& r) {
        detail::ReadNamedEnum(j, v, r, kCapsuleDirectionNames);
    }
    static Json Write(CapsuleDirection2D v) {
        return detail::WriteNamedEnum(v, kCapsuleDirectionNames);
    }
};

class CapsuleCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D Direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

    void Describe(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace vb
