/*
 * Registers the bomb thrower's life bar, whose behaviour comes from EnemySlider.
 */
#include "enemies/BombermanSlider.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(BombermanSlider);

}  // namespace vb
