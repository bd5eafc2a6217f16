/*
 * Applies VB_COMPONENT to MilitaryBullet4; its behaviour is inherited from EnemyRound.
 */
#include "enemies/MilitaryBullet4.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MilitaryBullet4);

}  // namespace vb
