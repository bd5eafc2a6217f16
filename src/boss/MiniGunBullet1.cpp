/*
 * Registers the round as a component; it adds nothing to EnemyRound.
 */
#include "boss/MiniGunBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MiniGunBullet1);

}  // namespace vb
