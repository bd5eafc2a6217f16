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

// A name as the messages about data files show it: "Intro", in double quotes.
inline std::string Quote(std::string_view name) {
    return "\"" + std::string(name) + "\"";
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
nlohmann::json ParseJson(const std::string& text, const std::string& fileName);
}  // namespace Assets

}  // namespace vb
