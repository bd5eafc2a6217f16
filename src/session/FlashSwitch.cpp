/*
 * Finds its animator once at start, then writes the negated flashes setting into it on each frame;
 * without an animator, nothing happens.
 */
#include "session/FlashSwitch.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/Accessibility.hpp"

namespace vb {

VB_COMPONENT(FlashSwitch);

void FlashSwitch::OnStart() {
    if (!_animator) _animator = GetComponent<Animator>();
    OnFrame();
}

void FlashSwitch::OnFrame() {
    if (Animator* animator = _animator.Get())
        animator->SetBool(parameter, !Accessibility::Get().Flashes());
}

}  // namespace vb
