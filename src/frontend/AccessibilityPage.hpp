#pragma once
// The accessibility page of the settings panels, in the menu and over the
// pause panel: a row for each setting whose button shows its state and
// moves it on to the next (the screen shake full, reduced, off; the flashes
// on or off; the colour-blind-safe colours on or off; the text 100, 125,
// 150 %; crouching held or toggled). Each change takes effect at once and is
// kept (Accessibility.hpp). The page starts hidden; its way in is a button
// of the settings panel.
#include <string>

#include "frontend/SettingsPage.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class AccessibilityPage : public SettingsPage {
  public:
    // Each setting's button label: its state, from the locale tables.
    Ref<Text> shakeValue, flashesValue, paletteValue, textSizeValue, crouchValue;

    void Describe(Fields& f) override {
        f("_audioSourceButton", _audioSourceButton)("shakeValue", shakeValue)(
            "flashesValue", flashesValue)("paletteValue", paletteValue)(
            "textSizeValue", textSizeValue)("crouchValue", crouchValue);
        f.Operation("ButtonAccessibility", &AccessibilityPage::ButtonAccessibility)
            .Operation("ButtonXAccessibility", &AccessibilityPage::ButtonXAccessibility)
            .Operation("ButtonShake", &AccessibilityPage::ButtonShake)
            .Operation("ButtonFlashes", &AccessibilityPage::ButtonFlashes)
            .Operation("ButtonPalette", &AccessibilityPage::ButtonPalette)
            .Operation("ButtonTextSize", &AccessibilityPage::ButtonTextSize)
            .Operation("ButtonCrouch", &AccessibilityPage::ButtonCrouch);
    }
    void OnFrame() override;

    void ButtonAccessibility();
    void ButtonXAccessibility();
    void ButtonShake();
    void ButtonFlashes();
    void ButtonPalette();
    void ButtonTextSize();
    void ButtonCrouch();

    // The locale keys of each setting's states.
    static std::string ShakeKey();
    static std::string FlashesKey();
    static std::string PaletteKey();
    static std::string TextSizeKey();
    static std::string CrouchKey();

  private:
    void ShowValues();
};

}  // namespace vb
