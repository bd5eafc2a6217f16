/*
 * Writes a SaveData record straight into the bytes of the .NET binary format, and reads back only
 * streams of that exact shape, with no object tree in between. Write copies a fixed prefix, sends
 * the members in the order of SaveData::Fields(), then the dictionary, its comparer and its pairs.
 * Read walks the same path and compares what is not a value with what Write would have put there.
 * Both draw ids from an Ids counter and must do so in the same order. A false from Read sends the
 * stream to the general reader.
 */
#include "services/SaveDataStream.hpp"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/storage/Nrbf.hpp"
#include "platform/storage/NrbfRecords.hpp"

namespace vb::save_stream {
namespace {

using nrbf_detail::RecordType;

// The ids follow the general writer's single counter: the root is 1, the library 2, and every
// later record takes the next number, value types negated.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Read compares class names exactly, so a change here sends existing saves down the slower road.
// SaveData.cpp puts the same names into the tree, and the two must agree.
constexpr std::string_view kLanguageClass = "LanguageChange";
constexpr std::string_view kVectorClass = "SerializableVector2";

// The general reader's bounds hold here too, so that both read the same streams: a dictionary
// of more pairs than it takes in one array goes to it, and so does one whose strings it would
// count past its bound (it copies the pair's class name for every pair; kNamesAround is ample
// for the names round the pairs). It then says what is wrong.
constexpr std::size_t kMaxPairs = NrbfLimits::kMaxArrayElements;
// 64 << 10 is 65536 bytes, the amount Read starts counting from before it has seen a pair.
constexpr std::size_t kNamesAround = 64u << 10;

using Out = nrbf_detail::ByteOut;

// The enumerators stand in the order of the alternatives of SaveData::FieldPointer. A type
// inserted there but not here would shift the later kinds, and Prefix would announce types that
// differ from the values Write sends, since Write goes by the C++ type.
enum class Kind { Bool, Single, Int32, Language, Vector, Dictionary };

// The variant's index is the kind: a std::int32_t member is alternative 2, which is Kind::Int32.
// No table or visitor keeps the two in step, only their order.
Kind KindOf(const SaveData::FieldPointer& member) {
    return static_cast<Kind>(member.index());
}

// Everything before the first member value: the header, the game's library and the root's
// class record with its member names and types. It never changes.
const std::vector<std::uint8_t>& Prefix() {
    // Built on the first call and kept, so Write copies it and Read compares it in one step. As it
    // is compared whole, one differing name, type or position is enough for Read to decline.
    static const std::vector<std::uint8_t> prefix = [] {
        std::vector<std::uint8_t> bytes;
        Out out(bytes);
        out.Record(RecordType::SerializedStreamHeader);
        out.I32(kRootId);
        out.I32(-1);  // header id
        out.I32(1);   // major version
        out.I32(0);   // minor version
        out.Record(RecordType::BinaryLibrary);
        out.I32(kLibraryId);
        out.String(SaveData::kLibrary);
        out.Record(RecordType::ClassWithMembersAndTypes);
        out.I32(kRootId);
        out.String(SaveData::kClassName);
        const std::span<const SaveData::Field> fields = SaveData::Fields();
        out.I32(static_cast<std::int32_t>(fields.size()));
        for (const SaveData::Field& field : fields) out.String(field.name);
        // The format sends the type tags of all members first and the details of all types after
        // them, so the fields are walked once for each. The two switches must agree: a Class tag
        // calls for a name and a library id, a SystemClass tag for a name alone, a Primitive tag
        // for one byte.
        for (const SaveData::Field& field : fields) {
            switch (KindOf(field.member)) {
                case Kind::Language:
                case Kind::Vector:
                    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Class));
                    break;
                case Kind::Dictionary:
                    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass));
                    break;
                default:
                    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
                    break;
            }
        }
        // The first four members show the pattern: passedLv3 gives Boolean, the two volumes give
        // Single each, and id_local gives its class name followed by library id 2.
        for (const SaveData::Field& field : fields) {
            switch (KindOf(field.member)) {
                case Kind::Bool:
                    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Boolean));
                    break;
                case Kind::Single:
                    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Single));
                    break;
                case Kind::Int32:
                    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
                    break;
                case Kind::Language:
                    out.String(kLanguageClass);
                    out.I32(kLibraryId);
                    break;
                case Kind::Vector:
                    out.String(kVectorClass);
                    out.I32(kLibraryId);
                    break;
                case Kind::Dictionary:
                    out.String(StringBoolDictionary::NrbfClassName());
                    break;
            }
        }
        // This last id belongs to the root class itself and closes its record. The first member
        // value follows directly.
        out.I32(kLibraryId);
        return bytes;
    }();
    return prefix;
}

const std::string& PairArrayName() {
    // Joined once and kept, so the reference handed out stays valid.
    static const std::string name = StringBoolDictionary::NrbfPairName() + "[]";
    return name;
}

// Reads what Out writes, and says false at the first byte that is not what the writer would
// have put there.
class In {
  public:
    // Keeps a view and copies nothing, so the bytes must outlive the reader and the texts that
    // String gives out. pos_ never passes the size, which is why the methods can subtract it
    // without wrapping round.
    explicit In(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Done() const { return pos_ == bytes_.size(); }
    bool U8(std::uint8_t& v) {
        if (pos_ >= bytes_.size()) return false;
        v = bytes_[pos_++];
        return true;
    }
    // The byte is consumed even when it differs, and ExpectI32 and ExpectString behave alike.
    // After a false from them the position is no longer where it was, so the whole read has to
    // end. ExpectBytes is the exception.
    bool Expect(std::uint8_t v) {
        std::uint8_t got = 0;
        return U8(got) && got == v;
    }
    bool Expect(RecordType type) { return Expect(static_cast<std::uint8_t>(type)); }
    bool I32(std::int32_t& v) {
        if (bytes_.size() - pos_ < 4) return false;
        std::uint32_t u = 0;
        // Lowest byte first, whatever the machine's own order: 2C 01 00 00 is 44 + 256, or 300.
        // The number is put together unsigned and reinterpreted at the end, so FD FF FF FF becomes
        // -3, the form a value type's id has.
        for (int i = 0; i < 4; ++i) u |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 4;
        v = std::bit_cast<std::int32_t>(u);
        return true;
    }
    bool ExpectI32(std::int32_t v) {
        std::int32_t got = 0;
        return I32(got) && got == v;
    }
    bool F32(float& v) {
        std::int32_t bits = 0;
        if (!I32(bits)) return false;
        // The bits are taken as they stand, so NaN and infinity pass through here; RepairValues
        // deals with them later.
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool Bool(bool& v) {
        std::uint8_t b = 0;
        // Write sends 0 or 1 for a flag, so a larger byte cannot have come from it.
        if (!U8(b) || b > 1) return false;
        v = b != 0;
        return true;
    }
    bool String(std::string_view& text) {
        std::uint32_t length = 0;
        // The length comes in groups of seven bits, lowest first, with the high bit set while more
        // follow. AC 02 is 44 + (2 << 7), or 300.
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            // At shift 28 only three bits remain below the sign bit of an Int32, hence the 0x07.
            // The same test refuses a continuation bit in the fifth byte, so the loop ends there
            // at the latest.
            if (!U8(b) || (shift == 28 && b > 0x07)) return false;
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        // Tested before the view is made, so a length that runs past the end gives false and not a
        // view outside the buffer.
        if (length > bytes_.size() - pos_) return false;
        text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    bool ExpectString(std::string_view expected) {
        std::string_view text;
        return String(text) && text == expected;
    }
    bool ExpectBytes(std::span<const std::uint8_t> expected) {
        // The size is tested first to keep memcmp inside the buffer. The position moves only on a
        // full match, and Read depends on that when it tries the dictionary's two shapes at the
        // same place.
        if (bytes_.size() - pos_ < expected.size() ||
            std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A value type's class record of the game's library, all of whose members are one primitive.
void WriteValueClass(Out& out, std::int32_t id, std::string_view className,
                     std::initializer_list<std::string_view> members, NrbfPrimitiveType type) {
    // The names, the type tags and the primitive types go out as three complete groups, as in
    // Prefix. The caller must send the values right after this, in the order of the names.
    out.Record(RecordType::ClassWithMembersAndTypes);
    out.I32(id);
    out.String(className);
    out.I32(static_cast<std::int32_t>(members.size()));
    for (const std::string_view member : members) out.String(member);
    for (std::size_t i = 0; i < members.size(); ++i) {
        out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
    }
    for (std::size_t i = 0; i < members.size(); ++i) out.U8(static_cast<std::uint8_t>(type));
    out.I32(kLibraryId);
}

bool ReadValueClass(In& in, std::int32_t id, std::string_view className,
                    std::initializer_list<std::string_view> members, NrbfPrimitiveType type) {
    // Follows WriteValueClass step for step, and a change to one needs the same change in the
    // other. The id must be the very number the counter gives at this point, not just some
    // negative one.
    if (!in.Expect(RecordType::ClassWithMembersAndTypes) || !in.ExpectI32(id) ||
        !in.ExpectString(className) || !in.ExpectI32(static_cast<std::int32_t>(members.size()))) {
        return false;
    }
    for (const std::string_view member : members) {
        if (!in.ExpectString(member)) return false;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!in.Expect(static_cast<std::uint8_t>(NrbfBinaryType::Primitive))) return false;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!in.Expect(static_cast<std::uint8_t>(type))) return false;
    }
    return in.ExpectI32(kLibraryId);
}

// The dictionary's own class record, up to its member values. It carries its pairs only once
// it holds storage.
void WriteDictionaryClass(Out& out, std::int32_t id, bool withPairs) {
    // A system class record ends without a library id, unlike those of WriteValueClass. The names,
    // the tags and the details each depend on withPairs, so that all three groups match the member
    // count of 4 or 3. Write sends the values afterwards in the order of the names.
    out.Record(RecordType::SystemClassWithMembersAndTypes);
    out.I32(id);
    out.String(StringBoolDictionary::NrbfClassName());
    out.I32(withPairs ? 4 : 3);
    out.String("Version");
    out.String("Comparer");
    out.String("HashSize");
    if (withPairs) out.String("KeyValuePairs");
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass));
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
    if (withPairs) out.U8(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass));
    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
    out.String(StringBoolDictionary::NrbfComparerName());
    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
    if (withPairs) out.String(PairArrayName());
}

// The same record in both shapes, for the reader to compare against. Every save gives the
// dictionary the same id, so they are built once.
std::span<const std::uint8_t> DictionaryClass(std::int32_t id, bool withPairs) {
    static const auto build = [](std::int32_t dictionaryId, bool pairs) {
        std::vector<std::uint8_t> bytes;
        Out out(bytes);
        WriteDictionaryClass(out, dictionaryId, pairs);
        return bytes;
    };
    // 0 means that nothing has been built yet. It cannot be a real id, as the counter starts at 3.
    static std::int32_t builtFor = 0;
    static std::vector<std::uint8_t> with, without;
    // A call with another id rebuilds both buffers, and spans given out earlier no longer hold.
    // Read asks for the two shapes with one and the same id, so its first span survives the second
    // call.
    if (builtFor != id) {
        with = build(id, true);
        without = build(id, false);
        builtFor = id;
    }
    return withPairs ? with : without;
}

void WritePairHead(Out& out, std::int32_t id) {
    // Stops before the values: the key's string record and the flag's byte come after it, for the
    // first pair as for the later ones.
    out.Record(RecordType::SystemClassWithMembersAndTypes);
    out.I32(id);
    out.String(StringBoolDictionary::NrbfPairName());
    out.I32(2);
    out.String("key");
    out.String("value");
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::String));
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive));
    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Boolean));
}

std::span<const std::uint8_t> PairHead(std::int32_t id) {
    // The same cache of one entry as in DictionaryClass, shared by Write and Read. The first
    // pair's id works out as -8 whenever there are pairs, so one build serves.
    static std::int32_t builtFor = 0;
    static std::vector<std::uint8_t> head;
    if (builtFor != id) {
        head.clear();
        Out out(head);
        WritePairHead(out, id);
        builtFor = id;
    }
    return head;
}

// Ids the members' records take, in the order the writer hands them out.
struct Ids {
    // Starts at 3, after the root and the library. With two skins the calls run: id_local -3, the
    // dictionary 4, lastChackPointPos -5, the comparer 6, the pair array 7, the first pair -8, its
    // key 9, the second pair -10, its key 11.
    std::int32_t next = kLibraryId + 1;
    std::int32_t Object() { return next++; }
    // Value types draw from the same counter and only turn the sign, so no number is used twice:
    // after -3 comes 4, not 3.
    std::int32_t Value() { return -(next++); }
};

}  // namespace

std::vector<std::uint8_t> Write(const SaveData& data) {
    const std::vector<std::uint8_t>& prefix = Prefix();
    const StringBoolDictionary& skins = data.UnlockedSkins;
    std::vector<std::uint8_t> bytes;
    std::size_t keys = 0;
    // A later pair takes 9 bytes for its record and two ids, 5 for the key's record and id, 1 for
    // a length below 128 and 1 for the flag, which makes 16 besides the key. This is only an
    // estimate for reserve; longer keys just let the vector grow.
    for (const auto& entry : skins) keys += entry.first.size() + 16;
    bytes.reserve(prefix.size() + 1024 + keys);
    bytes.insert(bytes.end(), prefix.begin(), prefix.end());
    Out out(bytes);

    // The ids are drawn as the members come up, so the order of the calls is part of the stream's
    // shape. An added or moved call shifts every later id.
    Ids ids;
    std::int32_t dictionaryId = 0;
    for (const SaveData::Field& field : SaveData::Fields()) {
        std::visit(
            [&](auto pointer) {
                const auto& value = data.*pointer;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    // Primitive values go out bare, without a tag, because the prefix has already
                    // announced their types.
                    out.U8(value ? 1 : 0);
                } else if constexpr (std::is_same_v<T, float>) {
                    out.F32(value);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    out.I32(value);
                } else if constexpr (std::is_same_v<T, LanguageChange>) {
                    // .NET writes an enumeration as a record whose one member holds the number.
                    WriteValueClass(out, ids.Value(), kLanguageClass, {"value__"},
                                    NrbfPrimitiveType::Int32);
                    // The number follows its class record at once, in the middle of the root's
                    // values.
                    out.I32(static_cast<std::int32_t>(value));
                } else if constexpr (std::is_same_v<T, SerializableVector2>) {
                    WriteValueClass(out, ids.Value(), kVectorClass, {"playerX", "playerY"},
                                    NrbfPrimitiveType::Single);
                    out.F32(value.playerX);
                    out.F32(value.playerY);
                } else {
                    // Referred to here, written after the root.
                    dictionaryId = ids.Object();
                    // The id is kept outside the loop because the dictionary's own record, written
                    // after the last member, must bear the same number.
                    out.Record(RecordType::MemberReference);
                    out.I32(dictionaryId);
                }
            },
            field.member);
    }

    // Decided by storage and not by the count: a dictionary with storage but no entries still
    // sends an array, of length 0. Read holds the two to the same rule.
    const bool withPairs = skins.HashSize() != 0;
    WriteDictionaryClass(out, dictionaryId, withPairs);
    // Drawn before the array's id, with or without pairs. Swapping the two would give 7 and 6
    // where Read expects 6 and 7.
    const std::int32_t comparerId = ids.Object();
    out.I32(skins.Version());
    out.Record(RecordType::MemberReference);
    out.I32(comparerId);
    out.I32(skins.HashSize());
    std::int32_t arrayId = 0;
    if (withPairs) {
        arrayId = ids.Object();
        out.Record(RecordType::MemberReference);
        out.I32(arrayId);
    }
    // The dictionary names the comparer by id, so its record has to be in the stream even though
    // it has no members, which is what the 0 says.
    out.Record(RecordType::SystemClassWithMembersAndTypes);
    out.I32(comparerId);
    out.String(StringBoolDictionary::NrbfComparerName());
    out.I32(0);
    if (withPairs) {
        out.Record(RecordType::BinaryArray);
        out.I32(arrayId);
        out.U8(static_cast<std::uint8_t>(NrbfArrayKind::Single));
        out.I32(1);  // rank
        // Must equal the number of pairs the loop sends. No limit is tested here; EncodeSaveData
        // has already held the count to kMaxSkins before it calls Write.
        out.I32(static_cast<std::int32_t>(skins.Count()));
        out.U8(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass));
        out.String(StringBoolDictionary::NrbfPairName());
        std::int32_t firstPair = 0;
        for (const auto& [key, unlocked] : skins) {
            const std::int32_t pairId = ids.Value();
            // 0 stands for no pair sent so far, which works because pair ids are negative.
            if (firstPair == 0) {
                firstPair = pairId;
                out.Bytes(PairHead(pairId));
            } else {
                // The pair's member list is sent once; later pairs name the first.
                out.Record(RecordType::ClassWithId);
                out.I32(pairId);
                out.I32(firstPair);
            }
            out.Record(RecordType::BinaryObjectString);
            // Each key takes a new id after its pair has taken one, so a pair uses up two numbers.
            out.I32(ids.Object());
            out.String(key);
            out.U8(unlocked ? 1 : 0);
        }
    }
    out.Record(RecordType::MessageEnd);
    return bytes;
}

bool Read(std::span<const std::uint8_t> bytes, SaveData& data) {
    In in(bytes);
    // Settles the header, the library and the names and types of the root's members in one
    // comparison. The loop below can then take the values without looking at names.
    if (!in.ExpectBytes(Prefix())) return false;

    Ids ids;
    std::int32_t dictionaryId = 0;
    // A return inside the visitor leaves only the visitor, so the result is passed out through
    // this flag. It is tested after each field, so nothing is read on from a wrong position.
    bool ok = true;
    for (const SaveData::Field& field : SaveData::Fields()) {
        std::visit(
            [&](auto pointer) {
                auto& value = data.*pointer;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    ok = in.Bool(value);
                } else if constexpr (std::is_same_v<T, float>) {
                    ok = in.F32(value);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    ok = in.I32(value);
                } else if constexpr (std::is_same_v<T, LanguageChange>) {
                    // Stays 0 when the record does not match. The field is then set to it all the
                    // same, but Read returns false and DecodeSaveData drops the record.
                    std::int32_t number = 0;
                    ok = ReadValueClass(in, ids.Value(), kLanguageClass, {"value__"},
                                        NrbfPrimitiveType::Int32) &&
                         in.I32(number);
                    // Checked with the other values' ranges, as the general reader does.
                    value = static_cast<LanguageChange>(number);
                } else if constexpr (std::is_same_v<T, SerializableVector2>) {
                    ok = ReadValueClass(in, ids.Value(), kVectorClass, {"playerX", "playerY"},
                                        NrbfPrimitiveType::Single) &&
                         in.F32(value.playerX) && in.F32(value.playerY);
                } else {
                    dictionaryId = ids.Object();
                    // The id is compared, not taken over: a stream that numbers its objects in
                    // another way is left to the general reader.
                    ok = in.Expect(RecordType::MemberReference) && in.ExpectI32(dictionaryId);
                }
            },
            field.member);
        if (!ok) return false;
    }

    // Which of the dictionary's two shapes this is shows in its member count.
    const std::span<const std::uint8_t> withPairs = DictionaryClass(dictionaryId, true);
    const std::span<const std::uint8_t> without = DictionaryClass(dictionaryId, false);
    // When the shape with pairs does not match, the position has not moved and the other is tried
    // from the same byte. The two differ at the member count, 4 against 3, so at most one can
    // match.
    const bool pairs = in.ExpectBytes(withPairs);
    if (!pairs && !in.ExpectBytes(without)) return false;
    std::int32_t version = 0, hashSize = 0;
    // Drawn at the same point of the sequence as in Write, before the array's id.
    const std::int32_t comparerId = ids.Object();
    if (!in.I32(version) || !in.Expect(RecordType::MemberReference) || !in.ExpectI32(comparerId) ||
        !in.I32(hashSize)) {
        return false;
    }
    // A dictionary that holds storage sends its pairs, and one that never did sends none.
    if (pairs != (hashSize != 0)) return false;
    std::int32_t arrayId = 0;
    if (pairs) {
        arrayId = ids.Object();
        if (!in.Expect(RecordType::MemberReference) || !in.ExpectI32(arrayId)) return false;
    }
    if (!in.Expect(RecordType::SystemClassWithMembersAndTypes) || !in.ExpectI32(comparerId) ||
        !in.ExpectString(StringBoolDictionary::NrbfComparerName()) || !in.ExpectI32(0)) {
        return false;
    }
    std::vector<StringBoolDictionary::Entry> entries;
    if (pairs) {
        std::int32_t count = 0;
        if (!in.Expect(RecordType::BinaryArray) || !in.ExpectI32(arrayId) ||
            !in.Expect(static_cast<std::uint8_t>(NrbfArrayKind::Single)) || !in.ExpectI32(1) ||
            !in.I32(count) || count < 0 || static_cast<std::size_t>(count) > kMaxPairs ||
            !in.Expect(static_cast<std::uint8_t>(NrbfBinaryType::SystemClass)) ||
            !in.ExpectString(StringBoolDictionary::NrbfPairName())) {
            return false;
        }
        // By now count lies between 0 and kMaxPairs, so a damaged number cannot make this ask for
        // memory without bound.
        entries.reserve(static_cast<std::size_t>(count));
        std::size_t copied = kNamesAround;  // what the general reader counts against its bound
        std::int32_t firstPair = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t pairId = ids.Value();
            if (firstPair == 0) {
                firstPair = pairId;
                // Only the first pair carries the member list; the later ones must name it by its
                // id, as Write sends them.
                if (!in.ExpectBytes(PairHead(pairId))) return false;
            } else if (!in.Expect(RecordType::ClassWithId) || !in.ExpectI32(pairId) ||
                       !in.ExpectI32(firstPair)) {
                return false;
            }
            std::string_view key;
            bool unlocked = false;
            // The && runs from left to right, so the key's id is drawn after the pair's: -8, then
            // 9. A key that is not valid UTF-8 ends the straight reading here.
            if (!in.Expect(RecordType::BinaryObjectString) || !in.ExpectI32(ids.Object()) ||
                !in.String(key) || !IsNrbfUtf8(key) || !in.Bool(unlocked)) {
                return false;
            }
            // With a pair class name of n bytes, three keys of 10 bytes bring the sum from 65536
            // to 65536 + 3 * (n + 18). It is tested pair by pair, so reading stops at the first
            // pair that goes past the bound.
            copied += StringBoolDictionary::NrbfPairName().size() + key.size() + 8;
            if (copied > NrbfLimits::kMaxStringBytes) return false;
            // The key is still a view into the input, and the copy made here frees the entry from
            // it.
            entries.emplace_back(std::string(key), unlocked);
        }
    }
    // Bytes after the end count as a mismatch, so that the general reader takes the stream and can
    // report how many there are.
    if (!in.Expect(RecordType::MessageEnd) || !in.Done()) return false;
    try {
        // The last step, so UnlockedSkins is replaced only once the whole stream has matched. The
        // other fields were filled on the way, which is why a caller must not use data after a
        // false.
        data.UnlockedSkins = StringBoolDictionary::Restore(version, hashSize, std::move(entries));
    } catch (const std::invalid_argument&) {
        return false;  // the general reader tells what is wrong with it
    }
    return true;
}

}  // namespace vb::save_stream
