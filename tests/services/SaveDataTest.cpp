/*
 * Checks how a save record becomes bytes and comes back, and what is salvaged when the bytes are
 * odd or damaged. Encoding and decoding have two roads, a direct one over the stream and a general
 * one through an NRBF object tree, and they must agree byte for byte, note for note and error for
 * error. Most tests start from one sample record, bend either its tree or its fields, write it
 * again and compare the result with the sample after a single field is put back to its default. A
 * SaveReadReport travels with each read and tells what was lost and whether that counts as damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "Refusal.hpp"
#include "platform/storage/Nrbf.hpp"
#include "services/SaveData.hpp"
#include "services/SaveDataStream.hpp"
#include "services/SaveSystem.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using ObjectPtr = std::shared_ptr<NrbfObject>;

TEST(SaveData, ARecordComesBackFieldForFieldAndWritesTheSameBytes) {
    const SaveData sample = test::SampleSaveData();
    const std::vector<std::uint8_t> bytes = EncodeSaveData(sample);
    const SaveData back = DecodeSaveData(bytes);
    EXPECT_EQ(back, sample);
    // The dictionary's version and hash size are stored beside its pairs. They must survive the
    // read as well, or encoding the record again would give other bytes.
    EXPECT_EQ(back.UnlockedSkins.Version(), 5);
    EXPECT_EQ(back.UnlockedSkins.HashSize(), 7);
    EXPECT_EQ(EncodeSaveData(back), bytes);
}

TEST(SaveData, ASkinIsUnlockedOnlyWhenBought) {
    SaveData data;
    data.UnlockedSkins.Set("Bought", true);
    data.UnlockedSkins.Set("Listed", false);
    EXPECT_TRUE(data.GetSkinUnlocked("Bought"));
    EXPECT_FALSE(data.GetSkinUnlocked("Listed"));
    EXPECT_FALSE(data.GetSkinUnlocked("Never seen"));
    // Skin names are case-sensitive.
    EXPECT_FALSE(data.GetSkinUnlocked("bought"));
}

// The tree of a sample save, to be bent out of shape and written again.
ObjectPtr SampleTree() {
    // Each call parses a fresh tree, so one case's changes cannot leak into the next.
    return NrbfRead(EncodeSaveData(test::SampleSaveData()));
}

NrbfMember& MemberOf(NrbfObject& object, std::string_view name) {
    for (NrbfMember& member : object.members) {
        if (member.name == name) return member;
    }
    // A misspelt name in a case throws here and fails the test, instead of leaving the tree unbent
    // and the case proving nothing. The reference returned points into `members`, so it must not
    // be kept across an insertion or removal there.
    throw std::logic_error("no member " + std::string(name));
}

NrbfObject& ObjectOf(NrbfObject& object, std::string_view name) {
    // std::get throws if the member holds anything but an object, so a wrong case fails loudly.
    return *std::get<ObjectPtr>(MemberOf(object, name).value);
}

TEST(SaveData, ReadsSavesWhateverTheClassLibraryAndMemberOrder) {
    const ObjectPtr tree = SampleTree();
    // A namespace in front of SaveData is accepted, while another class name is refused in a later
    // test. Nested objects are freer: the position's class may be called anything.
    tree->typeName = "Vaultbreak.Saves.SaveData";
    const std::string library = "Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    tree->library = library;
    ObjectOf(*tree, "id_local").library = library;
    ObjectOf(*tree, "lastChackPointPos").typeName = "Position";
    // Members are matched by name, so the reversed order must not change the result.
    std::reverse(tree->members.begin(), tree->members.end());
    for (NrbfMember& member : tree->members) {
        // A member of class type repeats the library in its own type information, so it has to
        // follow the change made to the objects above.
        if (member.type.binaryType == NrbfBinaryType::Class) member.type.library = library;
    }
    EXPECT_EQ(DecodeSaveData(NrbfWrite(*tree)), test::SampleSaveData());
}

// Sets one field of `data` back to its initial value.
SaveData WithDefault(SaveData data, std::string_view name) {
    const SaveData defaults;
    for (const SaveData::Field& field : SaveData::Fields()) {
        if (field.name == name) {
            // `member` is a variant of member pointers, one type per kind of field; the visit
            // copies that one field, whatever its type. A name that matches no field, the empty
            // one included, returns the data unchanged, and cases with nothing to mend rely on
            // this.
            std::visit([&](auto pointer) { data.*pointer = defaults.*pointer; }, field.member);
        }
    }
    return data;
}

bool Mentions(const std::vector<std::string>& notes, std::string_view text) {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& n) { return n.find(text) != std::string::npos; });
}

// These faults cost the whole file: the decoder throws and salvages nothing, unlike the faults of
// a single member in the next test.
TEST(SaveData, RefusesWhatIsNotASaveAndSaysWhatIsWrong) {
    const struct {
        const char* name;
        std::function<void(NrbfObject&)> apply;
        const char* message;
    } cases[] = {
        {"another root class", [](NrbfObject& t) { t.typeName = "Settings"; },
         "the root object is a \"Settings\""},
        {"a member twice", [](NrbfObject& t) { t.members[1].name = t.members[0].name; },
         "\"passedLv3\" appears twice"},
        {"none of the members",
         [](NrbfObject& t) {
             // Prefixing keeps the names distinct, so the case meets the check for known members
             // and not the one for duplicates.
             for (NrbfMember& m : t.members) m.name = "other" + m.name;
         },
         "none of the save's members"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectPtr tree = SampleTree();
        c.apply(*tree);
        test::ExpectRefused<NrbfError>([&] { DecodeSaveData(NrbfWrite(*tree)); }, {c.message},
                                       c.name);
    }
}

// A member that is missing, of another shape or unknown costs that member alone: the rest of the
// save is read, and each is told once, by name.
TEST(SaveData, ReadsWhatASaveOfAnotherShapeHoldsFieldByField) {
    // The return type is spelt out because a lambda would otherwise deduce a plain NrbfObject and
    // hand back a copy, and the changes would be lost.
    auto skins = [](NrbfObject& t) -> NrbfObject& { return ObjectOf(t, "UnlockedSkins"); };
    auto pairs = [&](NrbfObject& t) -> NrbfArray& {
        return *std::get<std::shared_ptr<NrbfArray>>(MemberOf(skins(t), "KeyValuePairs").value);
    };
    const struct {
        const char* name;
        std::function<void(NrbfObject&)> apply;
        const char* field;  // the field that takes its default
        // False where the save merely has a member more or less, as between game versions; true
        // where a known member is there but cannot be used.
        bool damaged;
        const char* message;
    } cases[] = {
        {"a member too few (an older save)", [](NrbfObject& t) { t.members.pop_back(); },
         "showInterstitialAd", false, "has no \"showInterstitialAd\""},
        {"a member more (a newer save)",
         [](NrbfObject& t) {
             t.members.push_back({"hardMode", NrbfTypeInfo::Primitive(NrbfPrimitiveType::Boolean),
                                  NrbfPrimitive::Bool(true)});
         },
         "", false, "\"hardMode\" is not one this game knows"},
        {"a member renamed", [](NrbfObject& t) { MemberOf(t, "getKey").name = "gotKey"; }, "getKey",
         false, "\"gotKey\" is not one this game knows"},
        {"a float sent as an integer",
         [](NrbfObject& t) {
             // Type and value change together, so the stream stays well formed and only the kind
             // of the member is wrong. The integer 1 is not converted to 1.0; the field takes its
             // default.
             NrbfMember& m = MemberOf(t, "musicVolume");
             m.type = NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32);
             m.value = NrbfPrimitive::Int32(1);
         },
         "musicVolume", true, "\"musicVolume\" cannot be read"},
        {"an unknown language",
         [](NrbfObject& t) { ObjectOf(t, "id_local").members[0].value = NrbfPrimitive::Int32(7); },
         "id_local", true, "\"id_local\" is 7"},
        {"a position without Y",
         [](NrbfObject& t) { ObjectOf(t, "lastChackPointPos").members[1].name = "playerZ"; },
         "lastChackPointPos", true, "has no \"playerY\""},
        {"skins without a comparer",
         [&](NrbfObject& t) { MemberOf(skins(t), "Comparer").value = NrbfNull{}; }, "UnlockedSkins",
         true, "\"Comparer\" is missing or not an object"},
        {"skins with an unknown member",
         [&](NrbfObject& t) { MemberOf(skins(t), "Comparer").name = "Hasher"; }, "UnlockedSkins",
         true, "unexpected member \"Hasher\""},
        {"a skin listed twice",
         [&](NrbfObject& t) {
             // Gives the second pair a name that another pair already holds. The whole dictionary
             // is then dropped, not just the repeated pair.
             std::get<ObjectPtr>(pairs(t).elements[1])->members[0].value = std::string("Robber");
         },
         "UnlockedSkins", true, "the key \"Robber\" appears twice"},
        {"a skin without a name",
         [&](NrbfObject& t) {
             std::get<ObjectPtr>(pairs(t).elements[0])->members[0].value = NrbfNull{};
         },
         "UnlockedSkins", true, "\"key\" is missing or not a string"},
        {"pairs without buckets",
         [&](NrbfObject& t) { MemberOf(skins(t), "HashSize").value = NrbfPrimitive::Int32(0); },
         "UnlockedSkins", true, "HashSize is 0 but there are 5 pairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectPtr tree = SampleTree();
        c.apply(*tree);
        SaveReadReport report;
        // Equality over the whole record proves that no other field was touched by the repair.
        EXPECT_EQ(DecodeSaveData(NrbfWrite(*tree), &report),
                  WithDefault(test::SampleSaveData(), c.field));
        EXPECT_EQ(report.damaged, c.damaged);
        EXPECT_TRUE(Mentions(report.notes, c.message)) << ::testing::PrintToString(report.notes);
        // Two notes are allowed because a renamed member is both one missing and one unknown.
        EXPECT_LE(report.notes.size(), 2u) << ::testing::PrintToString(report.notes);
    }
}

// The sample with its skins numbered in names of `width` bytes (hexadecimal, padded).
SaveData WithSkins(std::size_t count, std::size_t width) {
    SaveData data = test::SampleSaveData();
    // Empties the sample's own skins, so that `count` is the exact number in the record.
    data.UnlockedSkins = {};
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        // Builds the hexadecimal digits from the last to the first: 26 gives "a", then "1a", and
        // width 4 pads it to "001a". Zero gives no digits and is made of padding alone. A number
        // with more digits than `width` keeps them all, so names stay distinct: 65536 at width 1
        // is "10000".
        for (std::size_t n = i; n != 0; n /= 16) name.insert(name.begin(), "0123456789abcdef"[n % 16]);
        name.insert(0, width > name.size() ? width - name.size() : 0, '0');
        data.UnlockedSkins.Set(std::move(name), i % 2 == 0);
    }
    return data;
}

// One limit for both sides: what a save may hold, the writer writes and the reader reads whole
// (the largest such record is read through the general reader), and the writer refuses a byte
// more, so the game never writes a file it would then mend.
TEST(SaveData, TheWriterRefusesWhatTheReaderWouldNotKeep) {
    // Spreads the byte allowance evenly over the highest number of skins, so that both limits are
    // met by one record.
    const SaveData largest =
        WithSkins(SaveData::kMaxSkins, SaveData::kMaxSkinNameBytes / SaveData::kMaxSkins);
    const std::vector<std::uint8_t> bytes = EncodeSaveData(largest);
    EXPECT_LE(bytes.size(), SaveSystem::kMaxFileBytes);
    SaveReadReport report;
    EXPECT_EQ(DecodeSaveData(bytes, &report), largest);
    EXPECT_TRUE(report.notes.empty()) << ::testing::PrintToString(report.notes);

    SaveData badName = test::SampleSaveData();
    // 0xC3 opens a two-byte UTF-8 sequence, and "(" cannot continue one.
    badName.UnlockedSkins.Set("\xC3(", true);
    // Each record breaks one rule: 65537 skins with short names, two names that are each one byte
    // over half the allowance, or a single malformed name.
    const struct {
        const char* name;
        SaveData data;
        const char* message;
    } past[] = {
        {"a skin too many", WithSkins(SaveData::kMaxSkins + 1, 1), "holds 65537 skins"},
        {"names too long", WithSkins(2, SaveData::kMaxSkinNameBytes / 2 + 1), "bytes of skin names"},
        {"a name that is not UTF-8", badName, "not valid UTF-8"},
    };
    for (const auto& c : past) {
        SCOPED_TRACE(c.name);
        try {
            EncodeSaveData(c.data);
            // Reached only if the encoder accepted the record. It does not stop the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "encoded without error";
        } catch (const std::length_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The general writer has a refusal of its own for the oversized array, and it throws another
    // type than EncodeSaveData does.
    EXPECT_THROW(NrbfWrite(SaveDataToNrbf(WithSkins(SaveData::kMaxSkins + 1, 1))),
                 std::invalid_argument);
}

// A file that holds more than a save may (one an earlier save tool wrote, or a hand-made one),
// or bytes past its end, costs that member alone: the coins and flags are kept, and it is told.
TEST(SaveData, WhatIsPastTheLimitsCostsThatMemberAlone) {
    std::vector<std::uint8_t> strayByte = EncodeSaveData(test::SampleSaveData());
    strayByte.push_back(0);
    // The oversized records go through save_stream::Write, since EncodeSaveData would refuse them.
    // Each meets a different bound: 70000 skins exceed the element count; 60000 names of 64 bytes
    // stay below it but add up to 3,840,000 bytes, over the reader's string budget; 3 names of
    // 400000 bytes make 1,200,000, which the reader accepts and the save's own limit on names does
    // not.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* field;  // empty: nothing takes its default
        const char* message;
    } cases[] = {
        {"more skins than the reader keeps", save_stream::Write(WithSkins(70000, 2)),
         "UnlockedSkins", "an array of 70000 elements is above the limit of 65536"},
        {"skins past the reader's string budget", save_stream::Write(WithSkins(60000, 64)),
         "UnlockedSkins", "strings add up to more than"},
        {"longer names than a save holds", save_stream::Write(WithSkins(3, 400000)),
         "UnlockedSkins", "bytes of skin names"},
        {"a byte after the end", strayByte, "", "1 bytes follow the end of the save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveReadReport report;
        EXPECT_EQ(DecodeSaveData(c.bytes, &report), WithDefault(test::SampleSaveData(), c.field));
        EXPECT_TRUE(report.damaged);
        // Exactly one note: neither the other members nor the trailing byte may add a second
        // complaint.
        ASSERT_EQ(report.notes.size(), 1u) << ::testing::PrintToString(report.notes);
        EXPECT_NE(report.notes[0].find(c.message), std::string::npos) << report.notes[0];
    }
}

// Values the format carries but the game cannot use (NaN sent to the physics, a wallet below
// zero) take their field's default; the edges of what it can use stay as they are.
TEST(SaveData, ValuesTheGameCannotUseTakeTheirFieldsDefault) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::function<void(SaveData&)> apply;
        const char* field;  // empty: nothing to mend
    } cases[] = {
        {"music NaN", [](SaveData& d) { d.musicVolume = kNaN; }, "musicVolume"},
        {"effects below 0", [](SaveData& d) { d.sfxVolume = -0.5f; }, "sfxVolume"},
        {"music huge", [](SaveData& d) { d.musicVolume = 1e30f; }, "musicVolume"},
        {"language past the list", [](SaveData& d) { d.id_local = LanguageChange{-1}; },
         "id_local"},
        {"a negative skin", [](SaveData& d) { d.selectedSkin = -1; }, "selectedSkin"},
        {"progress 0", [](SaveData& d) { d.dereDeviScene = 0; }, "dereDeviScene"},
        {"progress 11", [](SaveData& d) { d.dereDeviScene = 11; }, "dereDeviScene"},
        {"checkpoint NaN",
         [](SaveData& d) {
             // One bad coordinate costs the whole position: the good 2.0 goes back to its default
             // as well.
             d.lastChackPointPos = {kNaN, 2.0f};
         },
         "lastChackPointPos"},
        {"checkpoint infinite",
         [](SaveData& d) {
             d.lastChackPointPos = {3.0f, -kInf};
         },
         "lastChackPointPos"},
        {"a wrapped wallet", [](SaveData& d) { d.numberOfCoins = -2147483647 - 1; },
         "numberOfCoins"},
        {"edges kept",
         [](SaveData& d) {
             d.musicVolume = 0.0f;
             d.sfxVolume = 1.0f;
             // The top of the range for this field: 10 is kept here, while 0 and 11 above fall
             // back to the default.
             d.dereDeviScene = 10;
             d.numberOfCoins = 2147483647;
             d.lastChackPointPos = {-99999.0f, 99999.0f};
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData bad = test::SampleSaveData();
        c.apply(bad);
        SaveReadReport report;
        // The encoder writes such values without complaint; the mending happens on the way in, so
        // this round trip is enough to test it.
        const SaveData read = DecodeSaveData(EncodeSaveData(bad), &report);
        if (*c.field == '\0') {
            // For the edge values the record has to come back exactly as it went in, with no note
            // at all.
            EXPECT_EQ(read, bad);
            EXPECT_TRUE(report.notes.empty()) << ::testing::PrintToString(report.notes);
            continue;
        }
        // The bad value is replaced on the expected side too. This matters for NaN, which is
        // unequal even to itself and would make any comparison fail.
        EXPECT_EQ(read, WithDefault(bad, c.field));
        EXPECT_TRUE(report.damaged);
        ASSERT_EQ(report.notes.size(), 1u);
        // The note has to name the field in quotes, so that a log line tells which setting was
        // lost.
        EXPECT_NE(report.notes[0].find(std::string("\"") + c.field + "\""), std::string::npos)
            << report.notes[0];
    }
}

// The file is written and read straight, without the object tree: both roads must agree on
// every record, and on every stream, whole or damaged.
// A different name of one to three letters for each number below 62 cubed.
std::string ShortName(int i) {
    static constexpr char kLetters[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name;
    // Writes the number in base 62, lowest digit first: 0 is "0", 61 is "Z", 62 is "01" and 65536
    // is "23h". The body runs at least once, so 0 does not give an empty name. Names this short
    // let a record exceed the skin count while their bytes stay few.
    do {
        name += kLetters[i % 62];
        i /= 62;
    } while (i > 0);
    return name;
}

// Records chosen for the places where two writers could part: no skins, storage without skins,
// names of different length classes and a full dictionary.
std::vector<std::pair<std::string, SaveData>> Records() {
    std::vector<std::pair<std::string, SaveData>> records = {
        {"a new record", SaveData{}}, {"the sample", test::SampleSaveData()}};
    SaveData many;
    for (int i = 0; i < 40; ++i) many.UnlockedSkins.Set("Skin" + std::to_string(i), i % 3 != 0);
    records.emplace_back("forty skins", many);
    SaveData storedEmpty;
    // Empty, but not equal to a new dictionary: the stored figures have to be written and read
    // back although there are no pairs to go with them.
    storedEmpty.UnlockedSkins = StringBoolDictionary::Restore(9, 3, {});
    records.emplace_back("storage but no skins", storedEmpty);
    SaveData longNames = test::SampleSaveData();
    // String lengths are written seven bits to a byte, so one byte reaches 127 and two reach
    // 16383; 200 and 20000 fall just into the next classes, and the empty name below covers length
    // zero.
    longNames.UnlockedSkins.Set(std::string(200, 'x'), true);     // two-byte length
    longNames.UnlockedSkins.Set(std::string(20000, 'y'), false);  // three-byte length
    longNames.UnlockedSkins.Set("", true);
    records.emplace_back("long and empty names", longNames);
    SaveData crowded;
    for (int i = 0; i < static_cast<int>(SaveData::kMaxSkins); ++i)
        crowded.UnlockedSkins.Set("Skin" + std::to_string(i), i % 2 == 0);
    records.emplace_back("as many skins as a save holds", crowded);
    return records;
}

// Everything a caller can observe of one read. The defaulted comparison covers all four members,
// so two roads that mend alike but word a note or an error differently still count as different.
struct Decoded {
    // Empty when the read was refused; `error` then holds the message.
    std::optional<SaveData> data;
    std::vector<std::string> notes;
    bool damaged = false;
    std::string error;
    bool operator==(const Decoded&) const = default;
};

// Runs one reader and gathers its outcome. Only NrbfError counts as a refusal; any other exception
// escapes and fails the test. The report is copied after the try block, so notes made before a
// refusal are compared too.
template <class Read>
Decoded DecodeWith(Read read) {
    Decoded result;
    SaveReadReport report;
    try {
        result.data = read(report);
    } catch (const NrbfError& e) {
        result.error = e.what();
    }
    result.notes = report.notes;
    result.damaged = report.damaged;
    return result;
}

Decoded Direct(std::span<const std::uint8_t> bytes) {
    return DecodeWith([&](SaveReadReport& report) { return DecodeSaveData(bytes, &report); });
}

Decoded ThroughTheTree(std::span<const std::uint8_t> bytes) {
    return DecodeWith(
        [&](SaveReadReport& report) { return DecodeSaveDataThroughTree(bytes, &report); });
}

TEST(SaveData, WritesAndReadsTheBytesTheGeneralWriterAndReaderDo) {
    for (const auto& [name, record] : Records()) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = EncodeSaveData(record);
        // The direct writer is held to the general one byte for byte, not merely to something that
        // reads back alike.
        EXPECT_EQ(bytes, NrbfWrite(SaveDataToNrbf(record)));
        const Decoded direct = Direct(bytes);
        ASSERT_TRUE(direct.data.has_value()) << direct.error;
        EXPECT_EQ(*direct.data, record);
        // The record itself was checked above; this adds the notes and the damage flag, which must
        // match as well.
        EXPECT_EQ(direct, ThroughTheTree(bytes));
    }
}

// A file past what a save holds (one skin too many, or names past the save's bytes, up to the
// general reader's own string bound) is written by nothing of ours, but a hand-made one reads
// alike on both roads: the skins take their default, with a note, and the rest is kept.
TEST(SaveData, ASaveBeyondItsBoundsReadsAlikeOnBothRoads) {
    SaveData tooMany = test::SampleSaveData();
    // The loop includes kMaxSkins itself, which makes one skin more than allowed: 65537.
    for (int i = 0; i <= static_cast<int>(SaveData::kMaxSkins); ++i)
        tooMany.UnlockedSkins.Set(ShortName(i), true);
    SaveData longNames = test::SampleSaveData();
    // Integer division loses fewer than 40000 bytes over all the names, while the numbers put in
    // front of them add 188,890 (10 + 180 + 2700 + 36000 + 150000). The total therefore ends just
    // above kMaxStringBytes.
    const std::size_t each = NrbfLimits::kMaxStringBytes / 40000;
    // The number in front keeps the names distinct; without it each Set would hit the same key and
    // one skin would be left.
    for (int i = 0; i < 40000; ++i)
        longNames.UnlockedSkins.Set(std::to_string(i) + std::string(each, 'n'), true);
    for (const SaveData* record : {&tooMany, &longNames}) {
        EXPECT_THROW(EncodeSaveData(*record), std::length_error) << "our writer refuses it";
        const std::vector<std::uint8_t> bytes = save_stream::Write(*record);
        const Decoded direct = Direct(bytes);
        EXPECT_EQ(direct, ThroughTheTree(bytes));
        ASSERT_TRUE(direct.data.has_value()) << direct.error;
        EXPECT_TRUE(direct.damaged);
        EXPECT_EQ(direct.data->UnlockedSkins, SaveData{}.UnlockedSkins);
        // The coins show that the loss stops at the skins and the rest of the record is kept.
        EXPECT_EQ(direct.data->numberOfCoins, record->numberOfCoins);
    }
}

TEST(SaveData, ADamagedFileReadsAlikeOnBothRoads) {
    const std::vector<std::uint8_t> good = EncodeSaveData(test::SampleSaveData());
    int refused = 0, mended = 0;
    // ASSERT_EQ leaves only this lambda, so a disagreement is reported with its description and
    // the sweep goes on with the next variant. The two counters record what kind of outcome the
    // direct road gave.
    const auto compare = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        const Decoded direct = Direct(bytes);
        ASSERT_EQ(direct, ThroughTheTree(bytes)) << what;
        refused += direct.data ? 0 : 1;
        mended += direct.damaged ? 1 : 0;
    };
    // Sweeps the whole sample: at each position the byte is replaced by four values in turn, and
    // then the file is cut off just before it. The first cut is the empty file.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t value :
             {std::uint8_t{0}, std::uint8_t{2}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> bytes = good;
            // A byte that already has this value would leave the file undamaged and test nothing.
            if (bytes[at] == value) continue;
            bytes[at] = value;
            compare(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(value));
        }
        compare(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(at)),
                "cut to " + std::to_string(at) + " bytes");
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    compare(longer, "a byte past the end");
    // The damage reached both the refusals and the mending, not only one of them.
    EXPECT_GT(refused, 0);
    EXPECT_GT(mended, 0);
}

TEST(SaveData, TheWalletSaturatesInsteadOfWrapping) {
    SaveData data;
    data.numberOfCoins = 2147483640;
    // The plain sum would pass the largest int by 93, so the balance stops at 2147483647.
    data.AddCoins(100);
    EXPECT_EQ(data.numberOfCoins, 2147483647);
    // Takes the balance to exactly 0; the next withdrawal of 5 must leave it there, not at -5.
    data.AddCoins(-2147483647);
    data.AddCoins(-5);
    EXPECT_EQ(data.numberOfCoins, 0);
}

}  // namespace
}  // namespace vb
