#pragma once
// The settings switch for haptic feedback (toggleVibration and
// vibrationEnabled); vibrationEnabled gates every vibration of the game.
#include "frontend/SettingSwitch.hpp"
#include "platform/Fields.hpp"
#include "services/SaveData.hpp"

namespace vb {

class ToggleVibrationController : public SettingSwitch {
  public:
    Ref<Toggle> toggleVibration;

    void Describe(Fields& f) override {
        f("toggleVibration", toggleVibration);
        f.Operation("EnableVibration", &ToggleVibrationController::EnableVibration);
    }
    void EnableVibration(bool on) { Apply(on); }

  protected:
    Toggle* Switch() const override { return toggleVibration.Get(); }
    bool SaveData::*ShownFlag() const override { return &SaveData::toggleVibration; }
    bool SaveData::*SettingFlag() const override { return &SaveData::vibrationEnabled; }
};

}  // namespace vb
