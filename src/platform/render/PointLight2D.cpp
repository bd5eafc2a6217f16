/*
 * Registers the light component and exposes its four fields, plus three operations that do no more
 * than change `on`.
 */
#include "platform/render/PointLight2D.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(PointLight2D);

void PointLight2D::Describe(Fields& f) {
    f("color", color)("radius", radius)("intensity", intensity)("on", on);
    f.Operation("TurnOn", &PointLight2D::TurnOn)
        .Operation("TurnOff", &PointLight2D::TurnOff)
        .Operation("Toggle", &PointLight2D::Toggle);
}

}  // namespace vb
