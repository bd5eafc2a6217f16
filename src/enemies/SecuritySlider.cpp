/*
 * Applies VB_COMPONENT to SecuritySlider; its behaviour is inherited from EnemySlider.
 */
#include "enemies/SecuritySlider.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(SecuritySlider);

}  // namespace vb
