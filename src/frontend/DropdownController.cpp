#include "frontend/DropdownController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(DropdownController);

void DropdownController::OnCreate() {
    Dropdown* box = dropdownBox.Get();
    if (!box) return;
    Ref<DropdownController> self = this;
    box->AddListener([self](int) {
        if (DropdownController* c = self.Get(); c && c->dropdownBox)
            c->DropdownValueChanged(*c->dropdownBox);
    });
    // Only a saved language the list does not show yet runs the change.
    box->SetValue(static_cast<int>(SaveSystem::LocalData().id_local));
}

void DropdownController::DropdownValueChanged(Dropdown& dropdown) {
    if (_localSelector) _localSelector->ChangeLanguage(dropdown.Value());
}

}  // namespace vb
