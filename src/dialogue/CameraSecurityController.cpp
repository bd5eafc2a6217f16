/*
 * Picks the node for the inherited talk: progress 2 in English gives
 * "CameraSecurity_EN_ComputersRoom", other codes an empty name.
 */
#include "dialogue/CameraSecurityController.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(CameraSecurityController);

std::string CameraSecurityController::StartNode() const {
    if (ProgressCode() != 2) return {};
    return NodeName("CameraSecurity", SelectedLanguageCode(), "ComputersRoom");
}

}  // namespace vb
