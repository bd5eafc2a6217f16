/*
 * Applies VB_COMPONENT to MilitaryBullet2; its behaviour is inherited from EnemyRound.
 */
#include "enemies/MilitaryBullet2.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MilitaryBullet2);

}  // namespace vb
