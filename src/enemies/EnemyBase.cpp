/*
 * Keeps the fallen mark: Die sets the flag that arenas read.
 */
#include "enemies/EnemyBase.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(EnemyBase);

void EnemyBase::Die() {
    isDead = true;
}

}  // namespace vb
