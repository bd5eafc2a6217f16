/*
 * Applies VB_COMPONENT to SecurityBullet1; its behaviour is inherited from EnemyRound.
 */
#include "enemies/SecurityBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(SecurityBullet1);

}  // namespace vb
