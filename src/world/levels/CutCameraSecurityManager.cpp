/*
 * Registers the component whose named play operation runs the shared Play().
 */
#include "world/levels/CutCameraSecurityManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutCameraSecurityManager);

}  // namespace vb
