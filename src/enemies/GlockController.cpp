/*
 * Ties the shared gun code to one security guard: the guard's randomMove chooses between aiming
 * and carrying level, and its animator supplies the pose for the level gun.
 */
#include "enemies/GlockController.hpp"

#include "enemies/SecurityController.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(GlockController);

void GlockController::Describe(Fields& f) {
    f("security", security)("_securityAnimator", _securityAnimator)("_securityController",
                                                                    _securityController);
    DescribeGun(f);
    f("_audioShootGlock", _audioShootGlock);
    f.Operation("ShootGlock", &GlockController::ShootGlock)
        .Operation("GlockRotation", &GlockController::GlockRotation);
}

void GlockController::OnStart() {
    StartGun();
    // The sound source is shared, found by tag; without a tagged object the field keeps its
    // earlier value.
    if (GameObject* shared = FindWithTag("AudioSource"))
        _audioShootGlock = shared->GetComponent<AudioSource>();
}

// A guard that has fallen has no controller left: its pistol stays down.
bool GlockController::OwnerWanders() const {
    return !_securityController || _securityController->randomMove;
}

}  // namespace vb
