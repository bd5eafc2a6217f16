#pragma once
// The player's accessibility settings: screen shake (full, reduced or off),
// flashes (off turns the hit and alarm flashes into a steady tint), a
// colour-blind-safe palette for the looks that tell danger apart, the text
// size (100, 125 or 150 %) and crouching as a hold or a toggle. Each takes
// effect at once and is kept in "settings.json" beside the save file
// (SettingsFile.hpp), never in the save itself.
//
// Each engine owns one; the game asks it wherever a setting matters. The
// camera shake scales its intensity by ShakeScale(); every flash asks
// Flashes() (FlashSwitch tells an animator, code that tints a sprite for a
// hit asks itself); the palette and the text size go straight to the
// drawing (RenderSystem::SetPalette, UISystem::SetTextScale); the player
// and the crouch button read CrouchToggles().
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/Engine.hpp"
#include "services/SettingsFile.hpp"

namespace vb {

enum class ShakeSetting { Full, Reduced, Off };
enum class CrouchMode { Hold, Toggle };

class Accessibility : public System {
  public:
    explicit Accessibility(Engine& engine);

    // The running engine's.
    static Accessibility& Get();

    ShakeSetting Shake() const { return shake_; }
    // What a shake's intensity is multiplied by: 1, kReducedShake or 0.
    float ShakeScale() const;
    bool Flashes() const { return flashes_; }
    // How a hit shows on a sprite: with flashes on, `flash` for `seconds`;
    // with them off a softer steady tint, halfway from white to `flash`, held
    // kSteadyHold at least, so that hits in a row hold one tint, never blink.
    struct Tint {
        Color color;
        float seconds;
    };
    Tint HitTint(Color flash, float seconds) const;
    // How long a hit's look holds (its colour chosen elsewhere, an animator's).
    float HitHold(float seconds) const { return HitTint(Color::White(), seconds).seconds; }
    bool ColourSafe() const { return colourSafe_; }
    int TextSize() const { return textSize_; }  // percent, one of kTextSizes
    // Until the player chooses, the build's own way: held on PC, a toggle
    // on the phone's button.
    CrouchMode Crouch() const;
    bool CrouchToggles() const { return Crouch() == CrouchMode::Toggle; }

    // Each takes effect at once and is saved.
    void SetShake(ShakeSetting shake);
    void SetFlashes(bool on);
    void SetColourSafe(bool on);
    void SetTextSize(int percent);  // the nearest of kTextSizes
    void SetCrouch(CrouchMode mode);
    // The next of each, round to the first: what the settings page's buttons do.
    void NextShake();
    void NextTextSize();
    void NextCrouch();

    // Reads the file (at start-up); a missing file or entry keeps its
    // default, an unusable entry too, one log line each.
    void Load();
    // False when the file could not be written (told once in the log), and
    // before Load: nothing is written before the file was read.
    bool Save();
    // Back to the settings out of the box (not saved).
    void Reset();

    Json ToJson() const;
    void FromJson(const Json& j, std::vector<std::string>& problems);

    static constexpr std::string_view kFileName = "settings.json";
    static constexpr std::string_view kColourSafePalette = "colourSafe";
    static constexpr std::array<int, 3> kTextSizes{100, 125, 150};
    static constexpr float kReducedShake = 0.35f;
    static constexpr float kSteadyHold = 0.4f;

  private:
    // Hands the palette and the text size to the drawing.
    void Apply();
    void Changed();

    ShakeSetting shake_ = ShakeSetting::Full;
    bool flashes_ = true;
    bool colourSafe_ = false;
    int textSize_ = 100;
    std::optional<CrouchMode> crouch_;  // none: the build's own
    SettingsFile file_;
};

}  // namespace vb
