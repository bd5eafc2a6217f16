/*
 * Turns the current accessibility settings into locale keys and puts those on the row labels. Each
 * row button clicks, changes its setting in the Accessibility service and refreshes the labels.
 * The page holds no copy of a setting, so the labels are always worked out from the service.
 */
#include "frontend/AccessibilityPage.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/Accessibility.hpp"

namespace vb {

VB_COMPONENT(AccessibilityPage);

namespace {
Accessibility& Settings() {
    return Accessibility::Get();
}

// ShowValues runs every frame, so the key is set only when it differs from the one the label
// already has. A label that is not bound is skipped.
void Show(const Ref<Text>& label, const std::string& key) {
    if (Text* text = label.Get(); text && text->localisationKey != key)
        text->SetLocalisationKey(key);
}

std::string OnOff(bool on) {
    return on ? "access.on" : "access.off";
}
}  // namespace

std::string AccessibilityPage::ShakeKey() {
    switch (Settings().Shake()) {
        case ShakeSetting::Full:
            return "access.shake.full";
        case ShakeSetting::Reduced:
            return "access.shake.reduced";
        case ShakeSetting::Off:
            return "access.shake.off";
    }
    // Reached only if the setting holds none of the three values above; the label then reads as
    // full.
    return "access.shake.full";
}

std::string AccessibilityPage::FlashesKey() {
    return OnOff(Settings().Flashes());
}

std::string AccessibilityPage::PaletteKey() {
    return OnOff(Settings().ColourSafe());
}

// The number becomes the end of the key, so each size on offer needs a locale entry of its own:
// 125 looks for access.text.125.
std::string AccessibilityPage::TextSizeKey() {
    return "access.text." + std::to_string(Settings().TextSize());
}

std::string AccessibilityPage::CrouchKey() {
    return Settings().CrouchToggles() ? "access.crouch.toggle" : "access.crouch.hold";
}

// Every frame the page shows: a setting changed elsewhere (another page, a
// file read again) shows at once too.
void AccessibilityPage::OnFrame() {
    ShowValues();
}

void AccessibilityPage::ShowValues() {
    Show(shakeValue, ShakeKey());
    Show(flashesValue, FlashesKey());
    Show(paletteValue, PaletteKey());
    Show(textSizeValue, TextSizeKey());
    Show(crouchValue, CrouchKey());
}

// The labels are set straight after opening, without waiting for the page's next frame.
void AccessibilityPage::ButtonAccessibility() {
    Open();
    ShowValues();
}

void AccessibilityPage::ButtonXAccessibility() {
    Close();
}

void AccessibilityPage::ButtonShake() {
    Click();
    Settings().NextShake();
    ShowValues();
}

void AccessibilityPage::ButtonFlashes() {
    Click();
    Settings().SetFlashes(!Settings().Flashes());
    ShowValues();
}

void AccessibilityPage::ButtonPalette() {
    Click();
    Settings().SetColourSafe(!Settings().ColourSafe());
    ShowValues();
}

void AccessibilityPage::ButtonTextSize() {
    Click();
    Settings().NextTextSize();
    ShowValues();
}

void AccessibilityPage::ButtonCrouch() {
    Click();
    Settings().NextCrouch();
    ShowValues();
}

}  // namespace vb
