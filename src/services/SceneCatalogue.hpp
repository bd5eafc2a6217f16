#pragma once
// The progress code kept in SaveData::dereDeviScene and what it stands for: the level scene on
// each platform, the music the story cutscene starts when it hands over, and the scene word of
// the dialogue node names. Also the names of the scenes outside the progress codes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct ProgressScene {
    int code;
    std::string_view baseName;         // without the platform suffix
    std::optional<int> handOverMusic;  // music index, if the story cutscene starts one
    std::string_view dialogueWord;     // empty where no character speaks
};

class SceneCatalogue {
  public:
    SceneCatalogue() = delete;

    static constexpr int kFirstCode = 1;
    static constexpr int kLastCode = 10;

    static constexpr std::string_view kMenu = "Menu";
    static constexpr std::string_view kCutsceneInitial = "CutsceneInitial";
    static constexpr std::string_view kCutsceneFinal = "CutsceneFinal";
    static constexpr std::string_view kSuffixPC = "_PC";
    static constexpr std::string_view kSuffixMobile = "_Mobile";

    // Music indices the code itself uses.
    static constexpr int kMusicMenu = 0;
    static constexpr int kMusicComputersRoom = 1;
    static constexpr int kMusicMoneyVault = 2;
    static constexpr int kMusicCredits = 3;
    static constexpr int kMusicArenas = 4;

    // The entry of a progress code; null for codes outside 1 to 10, which load nothing.
    static const ProgressScene* Find(int code);
    // The scene the code stands for on the platform, e.g. "BankEntry_PC".
    static std::optional<std::string> SceneName(int code, bool isPC);
    static std::optional<int> HandOverMusic(int code);
    static std::string_view DialogueWord(int code);
    // The progress code of a level scene of either build ("Arena_02_PC" -> 7); none for
    // the other scenes.
    static std::optional<int> CodeOf(std::string_view sceneName);
    // The platform's name of any scene base name: "GoldVault" -> "GoldVault_Mobile".
    static std::string WithPlatform(std::string_view baseName, bool isPC);

    static const std::array<ProgressScene, 10>& All();
};

}  // namespace vb
