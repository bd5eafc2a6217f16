/*
 * Overwrites both scene-set flags at creation from one platform query, so they stay opposite.
 */
#include "services/ChangePlatformManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(ChangePlatformManager);

void ChangePlatformManager::OnCreate() {
    isMobile = Application::IsMobile();
    isPC = !isMobile;
}

}  // namespace vb
