/*
 * Registers the Famas's projectile as a component; LaunchedProjectile supplies its motion.
 */
#include "player/FamasBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(FamasBullet1);

}  // namespace vb
