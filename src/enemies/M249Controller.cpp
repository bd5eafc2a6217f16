#include "enemies/M249Controller.hpp"

#include "enemies/MilitaryController.hpp"
#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(M249Controller);

void M249Controller::Describe(Fields& f) {
    f("military", military)("_militaryController", _militaryController)("_militaryAnimator",
                                                                        _militaryAnimator);
    DescribeGun(f);
    f("_audioShootM249", _audioShootM249);
    f.Operation("ShootM249", &M249Controller::ShootM249)
        .Operation("M249Rotation", &M249Controller::M249Rotation);
}

// A soldier that has fallen has no controller left: its gun stays down.
bool M249Controller::OwnerWanders() const {
    return !_militaryController || _militaryController->randomMove;
}

}  // namespace vb
