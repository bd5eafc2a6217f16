/*
 * Applies VB_COMPONENT to MilitaryBullet1 and defines nothing else.
 */
#include "enemies/MilitaryBullet1.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MilitaryBullet1);

}  // namespace vb
