#pragma once
// What the post-processing and the vibration switches share: each keeps two
// saved flags (the switch's own state and the setting it stands for) in step
// with its on/off switch, and needs nothing but the save data, so it works
// in any settings panel that holds it.
//
// When created (the first time its panel shows in a visit of the scene) it
// listens to the switch; a switch that is on in the scene turns its setting
// on and saves; then the switch takes the saved state, and a change of state
// reaches the setting through the listener.
#include "platform/Component.hpp"
#include "platform/ui/Toggle.hpp"

namespace vb {

class SaveData;

class SettingSwitch : public Component {
  public:
    void OnCreate() override;

  protected:
    virtual Toggle* Switch() const = 0;
    virtual bool SaveData::*ShownFlag() const = 0;
    virtual bool SaveData::*SettingFlag() const = 0;
    // Both flags take the value; saved.
    void Apply(bool on);
};

}  // namespace vb
