/*
 * Registers the camera security cutscene, whose named operation forwards to CutsceneManager::Play.
 */
#include "world/CutCameraSecurityManager.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CutCameraSecurityManager);

}  // namespace vb
