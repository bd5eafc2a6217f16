#pragma once
// The game's rebindable controls: the input actions the player and the level
// read (beside the engine's four move actions), and the small settings file
// that keeps the player's keys and controller buttons, "controls.json" beside
// the save: {"version": 1, "bindings": {ACTION: [KEY, KEY]}, "pad": {ACTION:
// BUTTON}} (a file without "pad" keeps the buttons out of the box). The save
// file itself never holds them.
//
// Load() runs with the save's at start-up; a missing file means the keys out
// of the box, and a file that cannot be read is kept aside as
// "controls.json.corrupt" (".corrupt.1", ".corrupt.2", ... once that is taken)
// with one log line. Save() writes the file whole, the
// way the save is written, and only tells (once, in the log) when it cannot.
#include <filesystem>
#include <string_view>

namespace vb {

class InputBindings;

namespace Controls {
inline constexpr std::string_view MoveUp = "MoveUp";
inline constexpr std::string_view MoveDown = "MoveDown";
inline constexpr std::string_view MoveLeft = "MoveLeft";
inline constexpr std::string_view MoveRight = "MoveRight";
inline constexpr std::string_view Crouch = "Crouch";
inline constexpr std::string_view Dash = "Dash";
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view Interact = "Interact";
inline constexpr std::string_view PushPull = "PushPull";
inline constexpr std::string_view Pause = "Pause";

inline constexpr std::string_view kFileName = "controls.json";

// Beside the save file, wherever that is.
std::filesystem::path FilePath();
// Reads the file into the running engine's bindings (or the given ones).
void Load();
void Load(InputBindings& bindings);
// False when the file could not be written (told in the log).
bool Save();
bool Save(const InputBindings& bindings);
}  // namespace Controls

}  // namespace vb
