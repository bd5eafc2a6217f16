#pragma once
// The game's data folder (assets/): scene files, templates, animators,
// sprite looks, sound recipes. Found through $VAULTBREAK_ASSETS, else the
// source tree's assets/ the build was made from.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// A data file that cannot be used; the message names the file and the place.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value as a message quotes it: at most about 80 characters, the rest cut
// off (never inside a character) and the cut marked, so a line stays a line
// whatever a file holds.
std::string Excerpt(std::string_view text);
// A name or value as the messages about data files show it: "Intro", in
// double quotes, cut as Excerpt cuts it.
inline std::string Quote(std::string_view name) {
    return "\"" + Excerpt(name) + "\"";
}

namespace Assets {
std::filesystem::path Root();
void SetRoot(std::filesystem::path root);
// Folders searched before the root, the last pushed first (tests lay their
// own scenes over the game's assets this way).
void PushOverlay(std::filesystem::path folder);
void PopOverlay();
// Changes whenever the root or the overlays change, so whatever was prepared
// from the files can tell that it may be stale.
unsigned Generation();
// Scene loads call this: the next use of each file an AssetCache keeps looks
// at the file again (AssetCache.hpp).
void CheckFilesAgain();
// Changes at each CheckFilesAgain and with each Generation.
unsigned FilesEpoch();
// Where a file is: in the first overlay that has it, else under the root.
std::filesystem::path Path(std::string_view relative);
bool Exists(std::string_view relative);
std::string ReadText(std::string_view relative);
// Parsed once and kept by the reload rule of AssetCache.hpp (the reference
// holds until the file is taken again after an edit); a syntax error names the
// file, line and column.
const nlohmann::json& ReadJson(std::string_view relative);
// The same for a text read elsewhere (the controls file). Nesting deeper
// than kMaxJsonDepth is refused before the text is parsed: nothing the game
// reads nests past a dozen or so levels, and the JSON library prints a value
// (as error messages do) by recursion, which a file nested thousands of
// levels deep would take past the end of the stack.
nlohmann::json ParseJson(const std::string& text, const std::string& fileName);
inline constexpr int kMaxJsonDepth = 64;
}  // namespace Assets

}  // namespace vb
