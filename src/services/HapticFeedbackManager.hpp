#pragma once
// Haptic feedback for the mobile build. Callers check, in this order, that
// SaveData.vibrationEnabled is on, that the game runs as mobile, and that
// they hold this manager, before calling.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class HapticFeedbackManager : public Component {
public:
    void LightFeedback();
    void MediumFeedback();
    void HeavyFeedback();
    void HandheldVibrate();

    void Describe(Fields& f) override {
        f.Operation("LightFeedback", &HapticFeedbackManager::LightFeedback)
            .Operation("MediumFeedback", &HapticFeedbackManager::MediumFeedback)
            .Operation("HeavyFeedback", &HapticFeedbackManager::HeavyFeedback)
            .Operation("HandheldVibrate", &HapticFeedbackManager::HandheldVibrate);
    }
};

}  // namespace vb
