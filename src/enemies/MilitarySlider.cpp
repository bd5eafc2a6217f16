/*
 * Applies VB_COMPONENT to MilitarySlider; its behaviour is inherited from EnemySlider.
 */
#include "enemies/MilitarySlider.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(MilitarySlider);

}  // namespace vb
