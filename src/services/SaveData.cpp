/*
 * Turns a SaveData record into the bytes of a save and back, through one table that pairs each
 * member with its stored name. Encoding checks the skin limits and hands the record to
 * save_stream::Write; the tree form is built from the same table. Decoding tries save_stream::Read
 * first and falls back to the general reader, whose graph is matched by name and decoded field by
 * field. Both roads end in RepairValues, which swaps unusable values for defaults and adds to the
 * SaveReadReport.
 */
#include "services/SaveData.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/storage/Nrbf.hpp"
#include "services/SaveDataStream.hpp"

namespace vb {
namespace {

using F = SaveData::Field;
// save_stream builds its fixed prefix and its running ids from this order, so moving or renaming
// an entry makes existing saves miss the fast reader. A rename also loses the stored value on the
// general road, which matches by these strings. A new member of SaveData is neither written nor
// read until it has an entry here, and the size must grow with it; a size too large leaves an
// empty name with a null pointer.
const std::array<F, 48> kFields = {{
    {"passedLv3", &SaveData::passedLv3},
    {"musicVolume", &SaveData::musicVolume},
    {"sfxVolume", &SaveData::sfxVolume},
    {"id_local", &SaveData::id_local},
    {"postEnabled", &SaveData::postEnabled},
    {"togglePost", &SaveData::togglePost},
    {"vibrationEnabled", &SaveData::vibrationEnabled},
    {"toggleVibration", &SaveData::toggleVibration},
    {"selectedSkin", &SaveData::selectedSkin},
    {"UnlockedSkins", &SaveData::UnlockedSkins},
    {"dereDeviScene", &SaveData::dereDeviScene},
    {"lastChackPointPos", &SaveData::lastChackPointPos},
    {"numberOfCoins", &SaveData::numberOfCoins},
    {"getKey", &SaveData::getKey},
    {"openLockedDoor", &SaveData::openLockedDoor},
    {"completePuzzle", &SaveData::completePuzzle},
    {"cutComputersPuzzlePassed", &SaveData::cutComputersPuzzlePassed},
    {"cutCameraSecurityPassed", &SaveData::cutCameraSecurityPassed},
    {"smallSafe1Opened", &SaveData::smallSafe1Opened},
    {"smallSafe2Opened", &SaveData::smallSafe2Opened},
    {"smallSafe3Opened", &SaveData::smallSafe3Opened},
    {"largeSafe1Opened", &SaveData::largeSafe1Opened},
    {"repairedPowerPanel", &SaveData::repairedPowerPanel},
    {"getBlueCard", &SaveData::getBlueCard},
    {"openAutomaticDoor", &SaveData::openAutomaticDoor},
    {"cutBombermanPassed", &SaveData::cutBombermanPassed},
    {"cardBombermanDied", &SaveData::cardBombermanDied},
    {"droppedBlueCard", &SaveData::droppedBlueCard},
    {"cutWirePuzzlePassed", &SaveData::cutWirePuzzlePassed},
    {"arenasCompleted", &SaveData::arenasCompleted},
    {"arena1Completed", &SaveData::arena1Completed},
    {"arena2Completed", &SaveData::arena2Completed},
    {"arena3Completed", &SaveData::arena3Completed},
    {"arena4Completed", &SaveData::arena4Completed},
    {"arena1DoorOpened", &SaveData::arena1DoorOpened},
    {"arena2DoorOpened", &SaveData::arena2DoorOpened},
    {"arena3DoorOpened", &SaveData::arena3DoorOpened},
    {"arena4DoorOpened", &SaveData::arena4DoorOpened},
    {"cutArena1GridDoor1Passed", &SaveData::cutArena1GridDoor1Passed},
    {"cutArena2GridDoor1Passed", &SaveData::cutArena2GridDoor1Passed},
    {"cutArena3GridDoor1Passed", &SaveData::cutArena3GridDoor1Passed},
    {"cutArena4GridDoor1Passed", &SaveData::cutArena4GridDoor1Passed},
    {"cutFinalVaultPassed", &SaveData::cutFinalVaultPassed},
    {"finalVaultButtonActivated", &SaveData::finalVaultButtonActivated},
    {"cutBoss01Passed", &SaveData::cutBoss01Passed},
    {"boss01Dead", &SaveData::boss01Dead},
    {"alarmTriggered", &SaveData::alarmTriggered},
    {"showInterstitialAd", &SaveData::showInterstitialAd},
}};

// RecordOf does not look at these class names on the way back. SaveDataStream.cpp has its own
// copies, which must stay equal to these for the two writers to give the same bytes.
constexpr std::string_view kLanguageClass = "LanguageChange";
constexpr std::string_view kVectorClass = "SerializableVector2";

std::string Library() {
    return std::string(SaveData::kLibrary);
}

NrbfMember Primitive(std::string_view name, NrbfPrimitive value) {
    // Braces evaluate from left to right, so value.type is read before value is moved from.
    return {std::string(name), NrbfTypeInfo::Primitive(value.type), std::move(value)};
}

// Value types of the game's library, written inline.
NrbfMember Nested(std::string_view name, std::string_view className,
                  std::vector<NrbfMember> members) {
    auto object = std::make_shared<NrbfObject>();
    object->typeName = className;
    object->library = Library();
    // Value types get a negated id in the stream; save_stream::Write does the same for these
    // members by calling ids.Value().
    object->valueType = true;
    object->members = std::move(members);
    return {std::string(name), NrbfTypeInfo::Class(std::string(className), Library()),
            std::move(object)};
}

// Picks the stored form by the member's C++ type, never by its name. The last branch takes
// whatever the tests leave, which is the dictionary, so a new type in FieldPointer needs a branch
// of its own here, in Decode and in both visitors of save_stream.
NrbfMember Encode(const SaveData& data, const SaveData::Field& field) {
    return std::visit(
        [&](auto pointer) -> NrbfMember {
            // For a flag, decltype(value) is const bool&. The decay below strips the const and the
            // reference, without which none of the is_same tests would match.
            const auto& value = data.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                return Primitive(field.name, NrbfPrimitive::Bool(value));
            } else if constexpr (std::is_same_v<T, float>) {
                return Primitive(field.name, NrbfPrimitive::Single(value));
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return Primitive(field.name, NrbfPrimitive::Int32(value));
            } else if constexpr (std::is_same_v<T, LanguageChange>) {
                // .NET writes an enumeration as a record whose one member holds the number.
                return Nested(
                    field.name, kLanguageClass,
                    {Primitive("value__", NrbfPrimitive::Int32(static_cast<std::int32_t>(value)))});
            } else if constexpr (std::is_same_v<T, SerializableVector2>) {
                return Nested(field.name, kVectorClass,
                              {Primitive("playerX", NrbfPrimitive::Single(value.playerX)),
                               Primitive("playerY", NrbfPrimitive::Single(value.playerY))});
            } else {
                return {std::string(field.name), StringBoolDictionary::NrbfType(), value.ToNrbf()};
            }
        },
        field.member);
}

// Callers carry on after their test as if it had held, so this must not return: PrimitiveOf would
// go on to dereference a null pointer.
[[noreturn]] void Fail(const std::string& what, std::size_t offset) {
    throw NrbfError("SaveData: " + what, offset);
}

// Older or foreign builds may put the class in a namespace; the last part of the name counts.
bool NamesSaveData(std::string_view name) {
    // The plus sign parts a nested class from its outer one in .NET names. In
    // "Game.Outer+SaveData" the last cut is at 10 and leaves "SaveData". "OldSaveData" has no cut,
    // is compared whole and fails.
    const std::size_t cut = name.find_last_of(".+");
    return (cut == std::string_view::npos ? name : name.substr(cut + 1)) == SaveData::kClassName;
}

const NrbfPrimitive& PrimitiveOf(const NrbfMember& member, NrbfPrimitiveType type,
                                 std::size_t offset) {
    // Number types are not converted: a value stored as Int32 does not pass for a Single. The
    // reference returned points into the member, so it lives no longer than the tree does.
    const auto* value = std::get_if<NrbfPrimitive>(&member.value);
    if (value == nullptr || value->type != type) {
        Fail("the member \"" + member.name + "\" is not of the type it must have", offset);
    }
    return *value;
}

// A nested record with exactly the given primitive members, whatever its class is called.
const NrbfObject& RecordOf(const NrbfMember& member, std::initializer_list<std::string_view> names,
                           NrbfPrimitiveType type, std::size_t offset) {
    const auto* holder = std::get_if<std::shared_ptr<NrbfObject>>(&member.value);
    // The equal count and the search by name together prove that the record holds these names and
    // no others, in whatever order. Two members both called playerX would pass the count, but the
    // search for playerY then fails.
    if (holder == nullptr || (*holder)->members.size() != names.size()) {
        Fail("the member \"" + member.name + "\" is not a record of " +
                 std::to_string(names.size()) + " members",
             offset);
    }
    for (const std::string_view name : names) {
        const NrbfMember* inner = (*holder)->Find(name);
        if (inner == nullptr) {
            Fail("the member \"" + member.name + "\" has no \"" + std::string(name) + "\"",
                 (*holder)->offset);
        }
        // Called for its check alone. It lets Decode use std::get on these members afterwards
        // without a test of its own.
        PrimitiveOf(*inner, type, (*holder)->offset);
    }
    return **holder;
}

// The reverse of Encode, branch for branch. PrimitiveOf and RecordOf throw before the field is
// assigned, and SaveDataFromNrbf catches the error so that the loss stays with this one field.
void Decode(const NrbfMember& member, SaveData& data, const SaveData::Field& field,
            std::size_t offset) {
    std::visit(
        [&](auto pointer) {
            auto& value = data.*pointer;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                value = PrimitiveOf(member, NrbfPrimitiveType::Boolean, offset).AsBool();
            } else if constexpr (std::is_same_v<T, float>) {
                value = PrimitiveOf(member, NrbfPrimitiveType::Single, offset).AsSingle();
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                value = PrimitiveOf(member, NrbfPrimitiveType::Int32, offset).AsInt32();
            } else if constexpr (std::is_same_v<T, LanguageChange>) {
                const NrbfObject& record =
                    RecordOf(member, {"value__"}, NrbfPrimitiveType::Int32, offset);
                // RecordOf has made sure of exactly one member, named value__ and of type Int32,
                // so index 0 can be taken directly.
                const std::int32_t number =
                    std::get<NrbfPrimitive>(record.members[0].value).AsInt32();
                // Checked with the other values' ranges, once decoded.
                value = static_cast<LanguageChange>(number);
            } else if constexpr (std::is_same_v<T, SerializableVector2>) {
                const NrbfObject& record =
                    RecordOf(member, {"playerX", "playerY"}, NrbfPrimitiveType::Single, offset);
                // Looked up by name because RecordOf accepts the two coordinates in either order.
                value = {std::get<NrbfPrimitive>(record.Find("playerX")->value).AsSingle(),
                         std::get<NrbfPrimitive>(record.Find("playerY")->value).AsSingle()};
            } else {
                value = StringBoolDictionary::FromNrbf(member.value, offset);
            }
        },
        field.member);
}

// Why the skins are past what a save holds, or nothing.
std::string SkinsPastLimits(const StringBoolDictionary& skins) {
    // The text is the tail of a sentence, and both callers put the member's name before it. The
    // count comes first, so an oversized dictionary is turned down before its names are walked.
    if (skins.Count() > SaveData::kMaxSkins) {
        return "holds " + std::to_string(skins.Count()) + " skins; a save holds at most " +
               std::to_string(SaveData::kMaxSkins);
    }
    std::size_t bytes = 0;
    for (const auto& [name, unlocked] : skins) {
        if (!IsNrbfUtf8(name)) return "holds a skin name that is not valid UTF-8";
        bytes += name.size();
    }
    // The limit is 1 << 20, so names of 1048576 bytes together still pass and 1048577 do not.
    // Bytes are counted, not characters.
    if (bytes > SaveData::kMaxSkinNameBytes) {
        return "holds " + std::to_string(bytes) + " bytes of skin names; a save holds at most " +
               std::to_string(SaveData::kMaxSkinNameBytes);
    }
    return {};
}

// Values that decode but that the game cannot use: each takes its field's default, alone.
void RepairValues(SaveData& data, SaveReadReport& report) {
    // A fresh record supplies the fallbacks, apart from the volumes: their 1.0f below repeats the
    // default in the class and has to follow it if that changes.
    const SaveData defaults;
    // The text in shown is built from the old value before the call, so the note still tells what
    // was in the save after value is overwritten.
    const auto repair = [&](std::string_view name, auto& value, const auto& fallback,
                            const std::string& shown) {
        report.damaged = true;
        report.notes.push_back("\"" + std::string(name) + "\" is " + shown +
                               ", which the game cannot use; it takes its default");
        value = fallback;
    };
    const auto number = [](auto v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    // Positions far past any floor are as broken as NaN for the physics.
    constexpr float kFarthest = 100000.0f;
    for (auto [name, volume] :
         {std::pair{"musicVolume", &data.musicVolume}, std::pair{"sfxVolume", &data.sfxVolume}}) {
        // Comparisons with NaN are false, so the negated test catches NaN too, which "below 0 or
        // above 1" would let through. Values are replaced, not clamped: 1.5 and -0.2 both become
        // 1.0.
        if (!(*volume >= 0.0f && *volume <= 1.0f)) repair(name, *volume, 1.0f, number(*volume));
    }
    // Both readers cast whatever Int32 they find to the enumeration, so this is where an unknown
    // language number is caught.
    if (!IsLanguageChange(static_cast<std::int32_t>(data.id_local))) {
        repair("id_local", data.id_local, defaults.id_local,
               number(static_cast<std::int32_t>(data.id_local)));
    }
    // The upper end of the skins is the store's list, checked where the skin is used.
    if (data.selectedSkin < 0) {
        repair("selectedSkin", data.selectedSkin, defaults.selectedSkin, number(data.selectedSkin));
    }
    // Both ends are accepted: 1 and 10 stay, while 0 and 11 go back to 1. The progress flags are
    // not touched along with it.
    if (data.dereDeviScene < 1 || data.dereDeviScene > 10) {
        repair("dereDeviScene", data.dereDeviScene, defaults.dereDeviScene,
               number(data.dereDeviScene));
    }
    const SerializableVector2 at = data.lastChackPointPos;
    // The negation lets NaN in here as it does for the volumes. One bad coordinate replaces the
    // pair: (250000, 3) becomes (0, 1), not (0, 3).
    if (!(std::fabs(at.playerX) <= kFarthest && std::fabs(at.playerY) <= kFarthest)) {
        repair("lastChackPointPos", data.lastChackPointPos, defaults.lastChackPointPos,
               "(" + number(at.playerX) + ", " + number(at.playerY) + ")");
    }
    if (data.numberOfCoins < 0) {
        repair("numberOfCoins", data.numberOfCoins, defaults.numberOfCoins,
               number(data.numberOfCoins));
    }
    // EncodeSaveData applies the same test, so skins that get past this point can be written
    // again. The dictionary is replaced whole; no part of an oversized one is kept.
    if (const std::string past = SkinsPastLimits(data.UnlockedSkins); !past.empty()) {
        report.damaged = true;
        report.notes.push_back("\"UnlockedSkins\" " + past + "; it takes its default");
        data.UnlockedSkins = defaults.UnlockedSkins;
    }
}

}  // namespace

// This list is kept by hand and does not follow kFields: a new setting has to be added here or it
// is not carried over. Fields not named, such as the progress flags and the spawn position, keep
// what this record already had.
void SaveData::KeepPlayersOwn(const SaveData& from) {
    musicVolume = from.musicVolume;
    sfxVolume = from.sfxVolume;
    id_local = from.id_local;
    postEnabled = from.postEnabled;
    togglePost = from.togglePost;
    vibrationEnabled = from.vibrationEnabled;
    toggleVibration = from.toggleVibration;
    selectedSkin = from.selectedSkin;
    UnlockedSkins = from.UnlockedSkins;
    numberOfCoins = from.numberOfCoins;
    showInterstitialAd = from.showInterstitialAd;
}

void SaveData::AddCoins(std::int32_t amount) {
    // Summed in 64 bits, where two Int32 values cannot overflow, and clamped before it is
    // narrowed. 2147483640 plus 10 stays at 2147483647, and 5 plus -20 gives 0. Nothing tells the
    // caller that part of the amount was cut off.
    const std::int64_t sum = std::int64_t{numberOfCoins} + amount;
    numberOfCoins = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

bool SaveData::GetSkinUnlocked(std::string_view skinName) const {
    // A null pointer means the name is not in the dictionary; a name stored with false is just as
    // locked.
    const bool* unlocked = UnlockedSkins.Find(skinName);
    return unlocked != nullptr && *unlocked;
}

// The span looks at the constant table, not at a copy, so it does not depend on any SaveData
// object.
std::span<const SaveData::Field> SaveData::Fields() {
    return kFields;
}

// Builds the tree in table order and checks no limits; that check belongs to EncodeSaveData.
NrbfObject SaveDataToNrbf(const SaveData& data) {
    NrbfObject root;
    root.typeName = SaveData::kClassName;
    root.library = Library();
    root.members.reserve(kFields.size());
    for (const SaveData::Field& field : kFields) root.members.push_back(Encode(data, field));
    return root;
}

std::vector<std::uint8_t> EncodeSaveData(const SaveData& data) {
    // Comes before the first byte is written, so a refused record leaves nothing half made. Only
    // the skins are tested; the ranges of the other values are looked at on reading, in
    // RepairValues.
    if (const std::string past = SkinsPastLimits(data.UnlockedSkins); !past.empty()) {
        throw std::length_error("the save's \"UnlockedSkins\" " + past);
    }
    return save_stream::Write(data);
}

SaveData DecodeSaveData(std::span<const std::uint8_t> bytes, SaveReadReport* report) {
    // Takes the notes when the caller passed no report, so the code below need not test for null.
    // A report that is passed in is added to, not cleared.
    SaveReadReport ignored;
    SaveReadReport& notes = report != nullptr ? *report : ignored;
    // Our own files are read straight; the general reader takes every other stream.
    if (SaveData data; save_stream::Read(bytes, data)) {
        // The straight reader checks the shape of the stream and not the ranges of its values, so
        // the repair is still due.
        RepairValues(data, notes);
        return data;
    }
    // A failed Read may have filled some fields, but that record is gone with the if, and this
    // road starts again from defaults.
    return DecodeSaveDataThroughTree(bytes, &notes);
}

SaveData DecodeSaveDataThroughTree(std::span<const std::uint8_t> bytes, SaveReadReport* report) {
    SaveReadReport ignored;
    SaveReadReport& notes = report != nullptr ? *report : ignored;
    NrbfReadReport read;
    const std::shared_ptr<NrbfObject> root = NrbfRead(bytes, &read);
    if (read.trailingBytes != 0) {
        // save_stream::Read turns down a stream with bytes after its end, so such a file always
        // comes this way and gets its note.
        notes.damaged = true;
        notes.notes.push_back(std::to_string(read.trailingBytes) +
                              " bytes follow the end of the save; they are left out");
    }
    return SaveDataFromNrbf(*root, &notes);
}

SaveData SaveDataFromNrbf(const NrbfObject& tree, SaveReadReport* report) {
    const NrbfObject* const root = &tree;
    if (!NamesSaveData(root->typeName)) {
        Fail("the root object is a \"" + root->typeName + "\"", root->offset);
    }
    // Members are matched by name, as .NET matches them.
    std::unordered_map<std::string_view, const NrbfMember*> members;
    // The keys are views of the names inside the tree, which outlives the map. A name that appears
    // twice ends the whole read, not just one field, since nothing here tells which value should
    // count.
    for (const NrbfMember& member : root->members) {
        if (!members.emplace(member.name, &member).second) {
            Fail("the member \"" + member.name + "\" appears twice", root->offset);
        }
    }
    SaveReadReport ignored;
    SaveReadReport& notes = report != nullptr ? *report : ignored;
    SaveData data;
    const SaveData defaults;
    // Counts the fields found by name, even when their values then prove unreadable. A save with
    // every value broken still reads as defaults, while a record sharing no name with the table is
    // refused after the loop.
    std::size_t known = 0;
    for (const SaveData::Field& field : kFields) {
        const auto it = members.find(field.name);
        if (it == members.end()) {
            // A save of another version: the field keeps its default.
            notes.notes.push_back("the save has no \"" + std::string(field.name) +
                                  "\"; it starts at its default");
            continue;
        }
        ++known;
        // Refers to the tree's own member, not to the map's entry, so it stays valid after the
        // erase that follows.
        const NrbfMember& member = *it->second;
        members.erase(it);  // what stays are the members this game does not know
        if (!member.unread.empty()) {
            notes.damaged = true;
            notes.notes.push_back("\"" + std::string(field.name) +
                                  "\" cannot be read and takes its default (" + member.unread +
                                  ")");
            continue;
        }
        try {
            Decode(member, data, field, root->offset);
        } catch (const NrbfError& e) {
            // Puts the default back whatever Decode had done to the field, and leaves the fields
            // read before it alone.
            std::visit([&](auto pointer) { data.*pointer = defaults.*pointer; }, field.member);
            notes.damaged = true;
            notes.notes.push_back("\"" + std::string(field.name) +
                                  "\" cannot be read and takes its default (" + e.what() + ")");
        }
    }
    if (known == 0) Fail("the record holds none of the save's members", root->offset);
    // Walks the tree's list and not the map, because an unordered map has no fixed order and the
    // notes should follow the stream. Unknown members, like missing ones, do not set damaged.
    for (const NrbfMember& member : root->members) {
        if (members.count(member.name) != 0) {
            notes.notes.push_back("the save's member \"" + member.name +
                                  "\" is not one this game knows; it is ignored");
        }
    }
    // Comes last so that it sees every decoded value, as it does on the straight road.
    RepairValues(data, notes);
    return data;
}

}  // namespace vb
