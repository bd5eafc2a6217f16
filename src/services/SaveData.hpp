#pragma once
// All persistent state of the game in one record: settings, wallet and skins, the progress code
// with the spawn position, and the progress flags. SaveSystem keeps the one live copy.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/StringBoolDictionary.hpp"
#include "services/LanguageChange.hpp"
#include "services/SerializableVector2.hpp"

namespace vb {

class SaveData {
  public:
    // Declaration order is the order of the members in the save file.
    bool passedLv3 = false;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    LanguageChange id_local = LanguageChange::EN;
    bool postEnabled = true;
    bool togglePost = true;
    bool vibrationEnabled = true;
    bool toggleVibration = true;
    std::int32_t selectedSkin = 0;
    StringBoolDictionary UnlockedSkins;
    // The progress code and the spawn point. Both names are spelt as the save file has them:
    // a save written by any earlier version must still read.
    std::int32_t dereDeviScene = 1;
    SerializableVector2 lastChackPointPos{0.0f, 1.0f};
    std::int32_t numberOfCoins = 0;
    bool getKey = false;
    bool openLockedDoor = false;
    bool completePuzzle = false;
    bool cutComputersPuzzlePassed = false;
    bool cutCameraSecurityPassed = false;
    bool smallSafe1Opened = false;
    bool smallSafe2Opened = false;
    bool smallSafe3Opened = false;
    bool largeSafe1Opened = false;
    bool repairedPowerPanel = false;
    bool getBlueCard = false;
    bool openAutomaticDoor = false;
    bool cutBombermanPassed = false;
    bool cardBombermanDied = false;
    bool droppedBlueCard = false;
    bool cutWirePuzzlePassed = false;
    bool arenasCompleted = false;
    bool arena1Completed = false;
    bool arena2Completed = false;
    bool arena3Completed = false;
    bool arena4Completed = false;
    bool arena1DoorOpened = true;
    bool arena2DoorOpened = true;
    bool arena3DoorOpened = true;
    bool arena4DoorOpened = true;
    bool cutArena1GridDoor1Passed = false;
    bool cutArena2GridDoor1Passed = false;
    bool cutArena3GridDoor1Passed = false;
    bool cutArena4GridDoor1Passed = false;
    bool cutFinalVaultPassed = false;
    bool finalVaultButtonActivated = false;
    bool cutBoss01Passed = false;
    bool boss01Dead = false;
    bool alarmTriggered = false;
    bool showInterstitialAd = false;

    // Adds to the wallet (or takes from it), held between 0 and the largest Int32 instead of
    // wrapping round.
    void AddCoins(std::int32_t amount);

    // Copies the player's own fields from `from`: the settings, the wallet, the skins and the
    // advert request. What a new game keeps, and all a floor replayed from the menu may change.
    void KeepPlayersOwn(const SaveData& from);

    // True only for a skin that has been bought; an unknown name is simply false.
    bool GetSkinUnlocked(std::string_view skinName) const;

    bool operator==(const SaveData&) const = default;

    // The members in file order, for code that walks all of them (the codec, the save tool).
    using FieldPointer = std::variant<bool SaveData::*, float SaveData::*, std::int32_t SaveData::*,
                                      LanguageChange SaveData::*, SerializableVector2 SaveData::*,
                                      StringBoolDictionary SaveData::*>;
    struct Field {
        std::string_view name;
        FieldPointer member;
    };
    static std::span<const Field> Fields();

    // What a save holds at most, for the writer, the save tool and the reader alike: encoding
    // refuses a record past them, and reading gives a member past them its default. A record
    // within them always makes a file the reader takes whole.
    static constexpr std::size_t kMaxSkins = NrbfLimits::kMaxArrayElements;
    static constexpr std::size_t kMaxSkinNameBytes = 1u << 20;  // all the names together

    // The class and library names our saves carry: those of the game's earlier releases, whose
    // scripts lived in the engine's default script assembly.
    static constexpr std::string_view kClassName = "SaveData";
    static constexpr std::string_view kLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
};

// The save file's bytes for `data`: those the general writer puts out for SaveDataToNrbf(data),
// written without the tree. Throws std::length_error for a record past the save's limits.
std::vector<std::uint8_t> EncodeSaveData(const SaveData& data);

// The record as an object graph of the binary format.
NrbfObject SaveDataToNrbf(const SaveData& data);

// What reading a save had to mend: one line per field that was missing, unreadable or out of
// what the game can use, and per member the game does not know.
struct SaveReadReport {
    std::vector<std::string> notes;
    bool damaged = false;  // a value was there and had to be replaced (not merely missing)
};

// The record held by a save file's bytes. Members are read by name: a missing one keeps its
// default, an unknown one is ignored, and a value that cannot be read or used (or is past the
// save's limits) takes its field's default, each told in `report`; bytes after the end of a
// whole record are left out, and told too. Throws NrbfError when the bytes are not a save at all.
SaveData DecodeSaveData(std::span<const std::uint8_t> bytes, SaveReadReport* report = nullptr);

// The same reading through the decoded graph (the general reader, lenient where a member or the
// bytes after the end can go alone); DecodeSaveData gives what this gives, and only takes a
// shorter road for the files we write.
SaveData DecodeSaveDataThroughTree(std::span<const std::uint8_t> bytes,
                                   SaveReadReport* report = nullptr);

// The reading of one decoded graph, whatever bytes it came from.
SaveData SaveDataFromNrbf(const NrbfObject& root, SaveReadReport* report = nullptr);

}  // namespace vb
