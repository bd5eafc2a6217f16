/*
 * Each method plays one fixed kind on the shared Haptics object and looks at neither the vibration
 * setting nor the platform, so that decision stays with the caller.
 */
#include "services/HapticFeedbackManager.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/haptics/Haptics.hpp"

namespace vb {

VB_COMPONENT(HapticFeedbackManager);

void HapticFeedbackManager::LightFeedback() { Haptics::Get().Play(HapticKind::LightImpact); }
void HapticFeedbackManager::MediumFeedback() { Haptics::Get().Play(HapticKind::MediumImpact); }
void HapticFeedbackManager::HeavyFeedback() { Haptics::Get().Play(HapticKind::HeavyImpact); }
void HapticFeedbackManager::HandheldVibrate() { Haptics::Get().Play(HapticKind::Vibrate); }

}  // namespace vb
