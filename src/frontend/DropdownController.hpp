#pragma once
// The settings panel's language list: its options are the seven languages
// in the order of LanguageChange, so an option's position is the language's
// number. It shows the saved language when created, and a choice changes
// the language through the LocalSelector.
#include "frontend/LocalSelector.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Dropdown.hpp"

namespace vb {

class DropdownController : public Component {
  public:
    Ref<Dropdown> dropdownBox;
    Ref<LocalSelector> _localSelector;

    void Describe(Fields& f) override {
        f("dropdownBox", dropdownBox)("_localSelector", _localSelector);
    }

    void OnCreate() override;
    void DropdownValueChanged(Dropdown& dropdown);
};

}  // namespace vb
