/*
 * Registers the Boito's projectile as a component; LaunchedProjectile supplies its motion.
 */
#include "player/BoitoBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(BoitoBullet1);

}  // namespace vb
