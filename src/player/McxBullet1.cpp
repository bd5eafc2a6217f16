/*
 * Registers the MCX's projectile as a component; LaunchedProjectile supplies its motion.
 */
#include "player/McxBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(McxBullet1);

}  // namespace vb
