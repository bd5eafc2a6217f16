#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/storage/Nrbf.hpp"
#include "services/SaveData.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using ObjectPtr = std::shared_ptr<NrbfObject>;

TEST(SaveData, ARecordComesBackFieldForFieldAndWritesTheSameBytes) {
    const SaveData sample = test::SampleSaveData();
    const std::vector<std::uint8_t> bytes = EncodeSaveData(sample);
    const SaveData back = DecodeSaveData(bytes);
    EXPECT_EQ(back, sample);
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
    EXPECT_FALSE(data.GetSkinUnlocked("bought"));
}

// The tree of a sample save, to be bent out of shape and written again.
ObjectPtr SampleTree() {
    return NrbfRead(EncodeSaveData(test::SampleSaveData()));
}

NrbfMember& MemberOf(NrbfObject& object, std::string_view name) {
    for (NrbfMember& member : object.members) {
        if (member.name == name) return member;
    }
    throw std::logic_error("no member " + std::string(name));
}

NrbfObject& ObjectOf(NrbfObject& object, std::string_view name) {
    return *std::get<ObjectPtr>(MemberOf(object, name).value);
}

TEST(SaveData, ReadsSavesWhateverTheClassLibraryAndMemberOrder) {
    const ObjectPtr tree = SampleTree();
    tree->typeName = "Vaultbreak.Saves.SaveData";
    const std::string library = "Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    tree->library = library;
    ObjectOf(*tree, "id_local").library = library;
    ObjectOf(*tree, "lastChackPointPos").typeName = "Position";
    std::reverse(tree->members.begin(), tree->members.end());
    for (NrbfMember& member : tree->members) {
        if (member.type.binaryType == NrbfBinaryType::Class) member.type.library = library;
    }
    EXPECT_EQ(DecodeSaveData(NrbfWrite(*tree)), test::SampleSaveData());
}

struct Damage {
    const char* name;
    std::function<void(NrbfObject&)> apply;
    const char* message;
};

TEST(SaveData, RefusesRecordsOfAnotherShapeAndSaysWhatIsWrong) {
    const std::vector<Damage> cases = {
        {"another root class", [](NrbfObject& t) { t.typeName = "Settings"; },
         "the root object is a \"Settings\""},
        {"a member too few", [](NrbfObject& t) { t.members.pop_back(); },
         "the record has 47 members, not 48"},
        {"a member renamed", [](NrbfObject& t) { MemberOf(t, "getKey").name = "gotKey"; },
         "the member \"getKey\" is missing"},
        {"a member twice", [](NrbfObject& t) { t.members[1].name = t.members[0].name; },
         "\"passedLv3\" appears twice"},
        {"a float sent as an integer",
         [](NrbfObject& t) {
             NrbfMember& m = MemberOf(t, "musicVolume");
             m.type = NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int32);
             m.value = NrbfPrimitive::Int32(1);
         },
         "\"musicVolume\" is not of the type it must have"},
        {"an unknown language",
         [](NrbfObject& t) { ObjectOf(t, "id_local").members[0].value = NrbfPrimitive::Int32(7); },
         "id_local is 7, not a known language"},
        {"a position without Y",
         [](NrbfObject& t) { ObjectOf(t, "lastChackPointPos").members[1].name = "playerZ"; },
         "has no \"playerY\""},
        {"skins without a comparer",
         [](NrbfObject& t) {
             MemberOf(ObjectOf(t, "UnlockedSkins"), "Comparer").value = NrbfNull{};
         },
         "\"Comparer\" is missing or not an object"},
        {"skins with an unknown member",
         [](NrbfObject& t) { MemberOf(ObjectOf(t, "UnlockedSkins"), "Comparer").name = "Hasher"; },
         "unexpected member \"Hasher\""},
        {"a skin listed twice",
         [](NrbfObject& t) {
             auto& pairs = *std::get<std::shared_ptr<NrbfArray>>(
                 MemberOf(ObjectOf(t, "UnlockedSkins"), "KeyValuePairs").value);
             std::get<ObjectPtr>(pairs.elements[1])->members[0].value = std::string("Robber");
         },
         "the key \"Robber\" appears twice"},
        {"a skin without a name",
         [](NrbfObject& t) {
             auto& pairs = *std::get<std::shared_ptr<NrbfArray>>(
                 MemberOf(ObjectOf(t, "UnlockedSkins"), "KeyValuePairs").value);
             std::get<ObjectPtr>(pairs.elements[0])->members[0].value = NrbfNull{};
         },
         "\"key\" is missing or not a string"},
        {"pairs without buckets",
         [](NrbfObject& t) {
             MemberOf(ObjectOf(t, "UnlockedSkins"), "HashSize").value = NrbfPrimitive::Int32(0);
         },
         "HashSize is 0 but there are 5 pairs"},
        {"buckets without pairs",
         [](NrbfObject& t) {
             MemberOf(ObjectOf(t, "UnlockedSkins"), "KeyValuePairs").value = NrbfNull{};
         },
         "\"KeyValuePairs\" is missing"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectPtr tree = SampleTree();
        c.apply(*tree);
        try {
            DecodeSaveData(NrbfWrite(*tree));
            ADD_FAILURE() << "decoded without error";
        } catch (const NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vb
