/*
 * Registers the cop's life bar, which adds nothing to EnemySlider.
 */
#include "enemies/CopsSlider.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CopsSlider);

}  // namespace vb
