/*
 * Registers the settings component, whose fields Navigation::SceneBuilt reads.
 */
#include "platform/navigation/NavMeshSettings.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(NavMeshSettings);

}  // namespace vb
