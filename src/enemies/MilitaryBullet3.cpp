/*
 * Applies VB_COMPONENT to MilitaryBullet3; its behaviour is inherited from EnemyRound.
 */
#include "enemies/MilitaryBullet3.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MilitaryBullet3);

}  // namespace vb
