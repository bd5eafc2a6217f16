/*
 * Fires the tube's puff animation when a collider tagged "Player" enters; an unset animator is
 * skipped.
 */
#include "world/props/Tube3.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/physics/Collider2D.hpp"

namespace vb {

VB_COMPONENT(Tube3);

void Tube3::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player") && _tube3Anim)
        _tube3Anim->SetTrigger("releasingSmoke");
}

}  // namespace vb
