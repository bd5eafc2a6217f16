#include "platform/Assets.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/AssetCache.hpp"

namespace vb {

std::string Excerpt(std::string_view text) {
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown) return std::string(text);
    std::size_t cut = kShown - 6;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace vb

namespace vb::Assets {
namespace {
std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

std::vector<std::filesystem::path>& Overlays() {
    static std::vector<std::filesystem::path> overlays;
    return overlays;
}

// An installed game keeps its data beside the executable, at the path the
// install rules give relative to it; a game run from its build folder has
// none there and reads the source tree's.
const std::filesystem::path& InstalledRoot() {
    static const std::filesystem::path root = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::filesystem::path{};
        const std::filesystem::path data =
            (exe.parent_path() / VB_INSTALLED_ASSET_DIR).lexically_normal();
        return std::filesystem::is_directory(data, ec) ? data : std::filesystem::path{};
    }();
    return root;
}
}  // namespace

std::filesystem::path Root() {
    // An empty override counts as none, so SetRoot with an empty path brings back the search
    // below. An environment variable that is set but empty is passed over too.
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("VAULTBREAK_ASSETS"); env && *env) return env;
    if (!InstalledRoot().empty()) return InstalledRoot();
    return VB_ASSET_DIR;
}

namespace {
unsigned gGeneration = 0;
unsigned gFilesEpoch = 0;

void FoldersChanged() {
    ++gGeneration;
    ++gFilesEpoch;
}
}  // namespace

unsigned Generation() {
    return gGeneration;
}

void CheckFilesAgain() {
    ++gFilesEpoch;
}

unsigned FilesEpoch() {
    return gFilesEpoch;
}

void SetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
    FoldersChanged();
}

void PushOverlay(std::filesystem::path folder) {
    Overlays().push_back(std::move(folder));
    FoldersChanged();
}

void PopOverlay() {
    if (!Overlays().empty()) Overlays().pop_back();
    FoldersChanged();
}

std::filesystem::path Path(std::string_view relative) {
    const auto& overlays = Overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        std::filesystem::path candidate = *it / relative;
        std::error_code ec;  // a name the system cannot look up is not in this folder
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return Root() / relative;
}

bool Exists(std::string_view relative) {
    // A name too long for the system, or one it may not look at, names no file of ours.
    std::error_code ec;
    return std::filesystem::is_regular_file(Path(relative), ec);
}

std::string ReadText(std::string_view relative) {
    const std::filesystem::path path = Path(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
// Refuses nesting past kMaxJsonDepth, naming the place; brackets inside strings do not count.
void CheckNesting(const std::string& text, const std::string& fileName) {
    int depth = 0;
    std::size_t line = 1, column = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (c == '\\') {
                ++i;
                ++column;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw AssetError(fileName + ":" + std::to_string(line) + ":" +
                                 std::to_string(column) + ": nests deeper than " +
                                 std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}
}  // namespace

nlohmann::json ParseJson(const std::string& text, const std::string& fileName) {
    CheckNesting(text, fileName);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's message starts with its own prefix; keep the part after it (and not all of
        // what it last read, which may be a whole line).
        if (const auto pos = what.find("syntax error"); pos != std::string::npos)
            what = what.substr(pos);
        if (const auto pos = what.find("; last read: "); pos != std::string::npos)
            what = what.substr(0, pos + 13) + Excerpt(what.substr(pos + 13));
        throw AssetError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": not valid JSON (" + what + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e400) is refused as out of range, without a place.
        std::string what = e.what();
        if (const auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        throw AssetError(fileName + ": not valid JSON (" + what + ")");
    }
}

const nlohmann::json& ReadJson(std::string_view relative) {
    static AssetCache<nlohmann::json> documents;
    return *documents.Get(relative, [&](const std::filesystem::path& path) {
        return ParseJson(ReadText(relative), path.string());
    });
}

}  // namespace vb::Assets
