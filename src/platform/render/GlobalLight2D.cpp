/*
 * Registers the component and describes its light settings together with the three operations that
 * switch it, each under its own name.
 */
#include "platform/render/GlobalLight2D.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(GlobalLight2D);

void GlobalLight2D::Describe(Fields& f) {
    f("color", color)("intensity", intensity)("on", on);
    f.Operation("TurnOn", &GlobalLight2D::TurnOn)
        .Operation("TurnOff", &GlobalLight2D::TurnOff)
        .Operation("Toggle", &GlobalLight2D::Toggle);
}

}  // namespace vb
