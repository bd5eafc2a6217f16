/*
 * Ties a toggle to two saved flags, both reached through member pointers that the derived class
 * returns.
 */
#include "frontend/SettingSwitch.hpp"

#include "services/SaveSystem.hpp"

namespace vb {

void SettingSwitch::OnCreate() {
    Toggle* toggle = Switch();
    if (!toggle) return;
    Ref<SettingSwitch> self = this;
    toggle->AddListener([self](bool on) {
        // Looked up through a Ref, so a call that comes after this component has gone does
        // nothing.
        if (SettingSwitch* s = self.Get()) s->Apply(on);
    });
    if (toggle->IsOn()) Apply(true);
    toggle->SetIsOn(SaveSystem::LocalData().*ShownFlag());
}

void SettingSwitch::Apply(bool on) {
    SaveData& save = SaveSystem::LocalData();
    save.*ShownFlag() = on;
    save.*SettingFlag() = on;
    SaveSystem::Save();
}

}  // namespace vb
