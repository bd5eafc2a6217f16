#pragma once
// The small JSON files the game keeps beside the save file (the controls,
// the accessibility settings, the run's record), all under the same rules:
// a missing file means the defaults; a file that cannot be read (not JSON,
// not an object, too large, nested too deep, not a file at all) is kept
// aside as "NAME.corrupt" (then "NAME.corrupt.1", ...) with one log line, so
// that neither the next write nor the next bad file loses it and the game
// never stops for it; a write replaces the file whole and
// atomically, and a failure is told once in the log until a write works
// again; while another game holds the save folder nothing is written. The
// save file itself never holds any of them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Fields.hpp"

namespace vb {

class SettingsFile {
  public:
    // `what` names the contents in the log ("controls"), `fallback` says
    // what the game does without them ("the keys out of the box are used").
    SettingsFile(std::string_view fileName, std::string_view what, std::string_view fallback);

    // Beside the save file, wherever that is now.
    std::filesystem::path Path() const;
    // The file's object; none when there is no file or it was kept aside.
    std::optional<Json> Read() const;
    // Reads the file's object with `read`, which tells what it could not use:
    // one log line each. From then on Loaded() is true.
    using Reader = std::function<void(const Json&, std::vector<std::string>& problems)>;
    void Load(const Reader& read);
    // Whether Load has run: a file is written only once it was read, so a
    // scene loaded without the game's start-up (a test, a tool) leaves the
    // player's folder alone.
    bool Loaded() const { return loaded_; }
    // Keeps a file whose contents are no use aside, saying why.
    void KeepAside(const std::string& why) const;
    // False when the file could not be written (told once in the log).
    bool Write(const Json& contents);

    static constexpr std::size_t kMaxBytes = 64u << 10;  // a real file is a few kilobytes

  private:
    std::string fileName_, what_, fallback_;
    bool failureTold_ = false;
    bool loaded_ = false;
};

}  // namespace vb
