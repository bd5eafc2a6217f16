/*
 * Deactivates its object on mobile and otherwise leaves it alone. The platform manager decides;
 * Application::IsMobile() answers when it or GameManager is absent.
 */
#include "frontend/PcOnly.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(PcOnly);

void PcOnly::OnCreate() {
    const GameManager* gm = GameManager::Instance();
    const bool mobile = gm && gm->ChangePlatformManager() ? gm->ChangePlatformManager()->IsMobile()
                                                          : Application::IsMobile();
    if (mobile) gameObject().SetActive(false);
}

}  // namespace vb
