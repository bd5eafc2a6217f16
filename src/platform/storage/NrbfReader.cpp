// The reader takes a stream apart in two passes. The first reads records in order, checking every
// length and count against the bytes left and against fixed bounds, and keeps references as ids.
// The second links the ids into a tree, starting at the root, and refuses cycles and references
// to records the stream never holds. Nothing here creates an object of a type the stream names.
//
// A lenient read (with a report) steps over an array past the element bound in the first pass,
// reading its elements through without keeping them, and in the second pass lets a member of the
// root that reaches such an array, or takes the string budget past its bound, go alone.
#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/storage/Nrbf.hpp"
#include "platform/storage/NrbfRecords.hpp"

namespace vb {
namespace {

using nrbf_detail::IsPrimitiveType;
using nrbf_detail::PrimitiveSize;
using nrbf_detail::RecordType;

// Takes 64 bits so that ids, counts and byte totals can all go through it into error messages.
std::string Num(std::int64_t n) {
    return std::to_string(n);
}

// A bound of what the reader keeps was passed: in a lenient read, the member of the root that
// holds the value goes, and the rest of the stream is kept.
class NrbfLimitError : public NrbfError {
  public:
    using NrbfError::NrbfError;
};

}  // namespace

// Decodes one sequence per turn of the loop and checks the code point, not just the byte pattern.
// The bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9. Empty text is accepted.
bool IsNrbfUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2 and
        // the range check further down needs no two-byte case.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The lead byte and its `extra` followers must all be inside the text. With 2 bytes left
        // and extra = 2, 2 <= 2 refuses it before the loop reads past the end.
        if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Refuses what the lead byte alone cannot rule out: E0 80 80 decodes to 0 (overlong), ED
        // A0 80 to 0xD800 (a surrogate), F4 90 80 80 to 0x110000 (past the last code point).
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

namespace {

// The name, library and member list of a class, held once and shared by each record that names it
// through ClassWithId. When `types` is filled it runs parallel to `names`.
struct ClassMeta {
    std::string name;
    std::int32_t libraryId = 0;  // 0: the runtime's own library
    std::vector<std::string> names;
    std::vector<NrbfTypeInfo> types;  // empty when the record sent no types
};

// What a record position accepts, from the declared type of the member or element.
enum class Slot { String, Object, Reference, Array };

// A reference not yet resolved. The target may come later in the stream, so the id is looked up in
// Link after the first pass, and the slot is kept so that the target's kind can be checked there.
struct RawRef {
    std::int32_t id;
    std::size_t offset;
    Slot slot;
};
using RawValue = std::variant<NrbfNull, NrbfPrimitive, RawRef>;

// A class record after the first pass. `values` has one entry per name in `meta`, in the same
// order; BuildClass indexes both with the same counter.
struct RawClass {
    std::shared_ptr<const ClassMeta> meta;
    std::vector<RawValue> values;
    // Set when the record stood in a member or element position instead of at the top level. It
    // becomes NrbfObject::valueType, and Run refuses a root that has it.
    bool inlined = false;
};
// An array record after the first pass, with its elements flat in stream order and runs of nulls
// already expanded.
struct RawArray {
    NrbfArrayKind kind = NrbfArrayKind::Single;
    NrbfTypeInfo element;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<RawValue> elements;
    // Nonzero also marks the array as having no elements to link: BuildArray throws a limit error
    // when it meets one.
    std::uint64_t steppedOver = 0;  // the element count of an array too long to keep
};
// One record of the stream, stored in `records_` under its id. The offset is that of its type
// byte.
struct RawRecord {
    std::variant<RawClass, RawArray, std::string> body;
    std::size_t offset = 0;
};

// Turns a declared type into the kinds of record allowed in its place. TypedValue handles
// primitives before it gets here, so in practice the default case serves Object, which takes any
// kind.
Slot SlotFor(const NrbfTypeInfo& type) {
    switch (type.binaryType) {
        case NrbfBinaryType::String:
            return Slot::String;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            return Slot::Reference;
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
        case NrbfBinaryType::PrimitiveArray:
            return Slot::Array;
        default:
            return Slot::Object;
    }
}

class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, NrbfReadReport* report)
        : bytes_(bytes), report_(report) {}

    // Runs the first pass up to the end record, then links from the root. Linking has to wait
    // until then because a reference may name a record that comes after it.
    std::shared_ptr<NrbfObject> Run() {
        const std::int32_t rootId = ReadHeader();
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t type = U8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            // At the top level a record stands at depth 0 and is not inlined. Nulls, references
            // and typed primitives make ReadObjectRecord return false and are refused here.
            if (!ReadObjectRecord(static_cast<RecordType>(type), at, 0, false, Slot::Object)) {
                Fail("record type " + Num(type) + " cannot stand at the top level", at);
            }
        }
        if (pos_ != bytes_.size()) {
            if (report_ == nullptr) {
                Fail(Num(static_cast<std::int64_t>(bytes_.size() - pos_)) +
                         " bytes follow the end record",
                     pos_);
            }
            report_->trailingBytes = bytes_.size() - pos_;
        }
        // The header names the root by id, so the root need not be the first object record. Only
        // what can be reached from it ends up in the tree.
        const auto root = records_.find(rootId);
        if (root == records_.end()) {
            Fail("the header names root object " + Num(rootId) + ", which the stream never holds",
                 0);
        }
        const auto* rootClass = std::get_if<RawClass>(&root->second.body);
        if (rootClass == nullptr)
            Fail("the root object is not a class record", root->second.offset);
        if (rootClass->inlined)
            Fail("the root object stands inside another record", root->second.offset);
        // Depth 0 marks the root, and BuildClass uses that to decide where a lenient read may drop
        // a member.
        return BuildClass(rootId, root->second, 0);
    }

  private:
    // Being [[noreturn]] lets callers use a looked-up iterator or leave a branch without a return
    // after calling it.
    [[noreturn]] static void Fail(const std::string& what, std::size_t offset) {
        throw NrbfError(what, offset);
    }

    // ---- bytes ---------------------------------------------------------------------------

    void Need(std::size_t count) {
        // Compares with the bytes left instead of adding `count` to `pos_`, which could wrap. The
        // subtraction cannot, as `pos_` never passes the end. With 2 bytes left and a count of 4,
        // the message says 2 bytes too early.
        if (bytes_.size() - pos_ < count) {
            Fail("the stream ends " +
                     Num(static_cast<std::int64_t>(count - (bytes_.size() - pos_))) +
                     " bytes too early",
                 pos_);
        }
    }
    std::size_t Left() const { return bytes_.size() - pos_; }
    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // Puts the bytes together low byte first, whatever the byte order of the machine: 2C 01 gives
    // 0x012C = 300. The result is not sign-extended, so an Int16 of -1 is held as 0xFFFF.
    std::uint64_t Little(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    std::int32_t I32() {
        // Keeps the bit pattern, so FF FF FF FF reads as -1. Counts and lengths can therefore
        // arrive negative and are checked by the callers that need it.
        return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4)));
    }

    // A count that must lie in [0, max] and fit in the bytes left at `minBytesEach` apiece.
    std::int32_t Count(const char* what, std::int32_t max, std::size_t minBytesEach) {
        const std::size_t at = pos_;
        const std::int32_t n = I32();
        if (n < 0) Fail(std::string(what) + " is negative (" + Num(n) + ")", at);
        if (n > max)
            Fail(std::string(what) + " " + Num(n) + " is above the limit of " + Num(max), at);
        // Dividing the bytes left avoids a product that could overflow. A minimum of 0 turns the
        // check off, which array lengths need because a run of nulls covers many elements in a few
        // bytes.
        if (minBytesEach > 0 && static_cast<std::size_t>(n) > Left() / minBytesEach) {
            Fail(std::string(what) + " " + Num(n) + " does not fit in the " +
                     Num(static_cast<std::int64_t>(Left())) + " bytes left",
                 at);
        }
        return n;
    }

    // Reads a length prefix and then that many bytes of UTF-8. A failure is reported at the
    // prefix, not at the bad byte.
    std::string String() {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // The length comes seven bits at a time, low bits first, with the top bit of a byte saying
        // that another follows: AC 02 gives 0x2C | (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8();
            // The fifth byte may add only three bits. The test also refuses a set continuation
            // bit, so the loop ends after at most five bytes and the shift stays below 32.
            if (shift == 28 && b > 0x07) Fail("a string length is above 2^31 - 1", at);
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        // Must come before the string is built, or a false length would read past the buffer and
        // allocate up to 2 GB.
        if (length > Left()) {
            Fail("a string of " + Num(length) + " bytes does not fit in the " +
                     Num(static_cast<std::int64_t>(Left())) + " bytes left",
                 at);
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        if (!IsNrbfUtf8(text)) Fail("a string is not valid UTF-8", at);
        pos_ += length;
        return text;
    }

    // The byte becomes an enum value only after IsPrimitiveType accepts it, so a type code taken
    // from the stream reaches Primitive already checked.
    NrbfPrimitiveType PrimitiveCode() {
        const std::size_t at = pos_;
        const std::uint8_t code = U8();
        if (!IsPrimitiveType(code)) Fail("unknown primitive type " + Num(code), at);
        return static_cast<NrbfPrimitiveType>(code);
    }

    // Reads a bare value with no record byte in front; the type comes from the member, the array
    // or a preceding type code. Decimal and Char vary in length and have their own paths, the rest
    // have a fixed size.
    NrbfPrimitive Primitive(NrbfPrimitiveType type) {
        const std::size_t at = pos_;
        NrbfPrimitive value;
        value.type = type;
        if (type == NrbfPrimitiveType::Decimal) {
            value.decimal = String();
        } else if (type == NrbfPrimitiveType::Char) {
            value.bits = Char(at);
        } else {
            value.bits = Little(PrimitiveSize(type));
            if (type == NrbfPrimitiveType::Boolean && value.bits > 1) {
                Fail("a Boolean byte is " + Num(static_cast<std::int64_t>(value.bits)) +
                         ", neither 0 nor 1",
                     at);
            }
        }
        return value;
    }

    // One UTF-16 code unit, sent as UTF-8 (one to three bytes).
    std::uint32_t Char(std::size_t at) {
        const std::uint8_t lead = U8();
        if (lead < 0x80) return lead;
        // Four-byte leads get 0 and are refused, since a code point past U+FFFF does not fit in
        // one UTF-16 unit.
        const int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : 0;
        if (extra == 0) Fail("a Char is not valid UTF-8", at);
        std::uint32_t unit = lead & (extra == 1 ? 0x1Fu : 0x0Fu);
        // For E2 82 AC the unit goes from 0x02 to 0x82 and then to 0x20AC.
        for (int k = 0; k < extra; ++k) {
            const std::uint8_t next = U8();
            if ((next & 0xC0) != 0x80) Fail("a Char is not valid UTF-8", at);
            unit = (unit << 6) | (next & 0x3Fu);
        }
        // The same overlong and surrogate rules as IsNrbfUtf8, so half of a surrogate pair cannot
        // be sent as a Char.
        if (extra == 2 && (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))) {
            Fail("a Char is not valid UTF-8", at);
        }
        return unit;
    }

    // ---- records -------------------------------------------------------------------------

    std::int32_t ReadHeader() {
        const std::uint8_t type = U8();
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("the stream does not start with a header record", 0);
        }
        const std::int32_t rootId = I32();
        I32();  // header id: unused
        const std::size_t at = pos_;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail("format version " + Num(major) + "." + Num(minor) + " is not 1.0", at);
        }
        return rootId;
    }

    // Libraries are kept even inside a stepped-over array, so a later class may name one. A class
    // record looks its library up as it is read, so the library record has to come first.
    void ReadLibrary(std::size_t at) {
        const std::int32_t id = I32();
        std::string name = String();
        if (name.empty()) Fail("a library record has an empty name", at);
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail("library id " + Num(id) + " is defined twice", at);
        }
    }

    // Any nonzero id may be used once, negative ones included.
    void ClaimId(std::int32_t id, std::size_t at) {
        if (skipping_ > 0) return;  // nothing inside a stepped-over array is kept
        if (id == 0) Fail("object id 0 is not allowed", at);
        // `records_` could not serve for this test: a record is stored after its contents are
        // read, so a nested record reusing the id of the one around it would go unnoticed. `ids_`
        // has the outer id from the start.
        if (!ids_.insert(id).second) Fail("object id " + Num(id) + " is defined twice", at);
    }

    // Called before the values are read or space is reserved, so the total bounds memory for the
    // whole stream. Four arrays of 65536 elements reach 262144 exactly and pass; one more value
    // fails.
    void CountValues(std::size_t count, std::size_t at) {
        if (skipping_ > 0) return;
        values_ += count;
        if (values_ > NrbfLimits::kMaxValues) {
            Fail("the stream holds more than " + Num(NrbfLimits::kMaxValues) + " values", at);
        }
    }

    // Reads what follows a type kind. String, Object, ObjectArray and StringArray send nothing
    // more, so for them no byte is consumed.
    NrbfTypeInfo TypeDetail(NrbfBinaryType kind) {
        NrbfTypeInfo info;
        info.binaryType = kind;
        switch (kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                info.primitive = PrimitiveCode();
                break;
            case NrbfBinaryType::SystemClass:
                info.className = String();
                break;
            case NrbfBinaryType::Class: {
                info.className = String();
                const std::size_t at = pos_;
                info.library = LibraryName(I32(), at);
                break;
            }
            default:
                break;
        }
        return info;
    }

    NrbfBinaryType BinaryTypeCode() {
        const std::size_t at = pos_;
        const std::uint8_t code = U8();
        // The kinds run from 0 to 7 without a gap, so one comparison is enough before the cast.
        if (code > 7) Fail("unknown member type kind " + Num(code), at);
        return static_cast<NrbfBinaryType>(code);
    }

    // Returns a reference into `libraries_`, which stays valid when more libraries are added
    // because unordered_map does not move its elements.
    const std::string& LibraryName(std::int32_t id, std::size_t at) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("library id " + Num(id) + " has no library record", at);
        return it->second;
    }

    // Reads the rest of an object record (class, string or array) whose type byte is read.
    // Returns false if `type` is not such a record.
    bool ReadObjectRecord(RecordType type, std::size_t at, int depth, bool inlined, Slot slot) {
        // The slot is tested before any byte of the record is read. A Reference slot takes classes
        // and arrays but no strings, an Array slot takes arrays alone, and Link applies the same
        // rules to targets named by id.
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                if (slot == Slot::String || slot == Slot::Array) return false;
                ReadClass(type, at, depth, inlined);
                return true;
            case RecordType::BinaryObjectString: {
                if (slot == Slot::Reference || slot == Slot::Array) return false;
                const std::int32_t id = I32();
                ClaimId(id, at);
                Store(id, at, String());
                return true;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                if (slot == Slot::String) return false;
                ReadArray(type, at, depth);
                return true;
            default:
                return false;
        }
    }

    template <class Body>
    void Store(std::int32_t id, std::size_t at, Body body) {
        // Set after the record's contents are read, so the ids of nested records have been
        // overwritten by the time RecordValue picks this up. It is set while stepping over too,
        // though nothing is stored then.
        lastId_ = id;
        if (skipping_ == 0) records_.emplace(id, RawRecord{std::move(body), at});
    }

    // Reads the member list or finds an earlier one, then reads one value per member. It calls
    // itself through RecordValue for nested records, so the depth check is what bounds the call
    // stack.
    void ReadClass(RecordType type, std::size_t at, int depth, bool inlined) {
        if (depth > NrbfLimits::kMaxDepth) {
            Fail("records nest deeper than " + Num(NrbfLimits::kMaxDepth) + " levels", at);
        }
        const std::int32_t id = I32();
        ClaimId(id, at);
        std::shared_ptr<const ClassMeta> meta;
        if (type == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metaId = I32();
            // `metas_` is filled only by records that carry their own member list, so naming the
            // id of another ClassWithId record fails here.
            const auto it = metas_.find(metaId);
            if (it == metas_.end()) {
                Fail("no class record with id " + Num(metaId) + " comes before this one", metaAt);
            }
            meta = it->second;
        } else {
            meta = ReadClassMeta(type);
            // Entered before the members are read, so that a record nested in this one can already
            // name its member list.
            metas_.emplace(id, meta);
        }
        RawClass raw;
        raw.meta = meta;
        raw.inlined = inlined;
        CountValues(meta->names.size(), at);
        raw.values.reserve(meta->names.size());
        for (std::size_t i = 0; i < meta->names.size(); ++i) {
            // Without declared types every member is sent as a record and any kind is allowed.
            // Passing nullptr for `nulls` refuses a run of nulls, which cannot stand for several
            // members.
            if (meta->types.empty()) {
                raw.values.push_back(RecordValue(Slot::Object, depth, nullptr));
            } else {
                raw.values.push_back(TypedValue(meta->types[i], depth, nullptr));
            }
        }
        Store(id, at, std::move(raw));
    }

    // The order of reads is the layout of the record: class name, count, all names, all type
    // kinds, all type details, and the library id last.
    std::shared_ptr<const ClassMeta> ReadClassMeta(RecordType type) {
        auto meta = std::make_shared<ClassMeta>();
        meta->name = String();
        // Each name takes at least its length byte, so a count above the bytes left is refused
        // before memory is reserved for it.
        const std::int32_t count = Count("the member count", NrbfLimits::kMaxMembers, 1);
        meta->names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) meta->names.push_back(String());
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            Need(static_cast<std::size_t>(count));
            std::vector<NrbfBinaryType> kinds;
            kinds.reserve(static_cast<std::size_t>(count));
            // All kinds come before the first detail, so two loops are needed. An Int32 and a
            // String member are sent as the kinds 00 01 and then the single detail byte 08.
            for (std::int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeCode());
            meta->types.reserve(static_cast<std::size_t>(count));
            for (const NrbfBinaryType kind : kinds) meta->types.push_back(TypeDetail(kind));
        }
        // The two system class kinds send no library id and keep 0, which BuildClass turns into an
        // empty library name.
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            const std::size_t at = pos_;
            meta->libraryId = I32();
            if (meta->libraryId == 0) Fail("a class record names library id 0", at);
            LibraryName(meta->libraryId, at);
        }
        return meta;
    }

    // A primitive member is sent bare, without a record byte; any other type starts with one.
    RawValue TypedValue(const NrbfTypeInfo& type, int depth, std::int32_t* nulls) {
        if (type.binaryType == NrbfBinaryType::Primitive) return Primitive(type.primitive);
        return RecordValue(SlotFor(type), depth, nulls);
    }

    // A value sent as a record. `nulls` is set inside arrays, where a null record may stand for
    // several elements: it receives how many.
    RawValue RecordValue(Slot slot, int depth, std::int32_t* nulls) {
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t code = U8();
            const auto type = static_cast<RecordType>(code);
            switch (type) {
                // A library record may stand just before the value that needs it. It is taken in
                // and the loop goes on to the value itself.
                case RecordType::BinaryLibrary:
                    ReadLibrary(at);
                    continue;
                case RecordType::ObjectNull:
                    if (nulls != nullptr) *nulls = 1;
                    return NrbfNull{};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple:
                    if (nulls == nullptr) Fail("a run of nulls stands outside an array", at);
                    *nulls = type == RecordType::ObjectNullMultiple256 ? U8() : I32();
                    if (*nulls <= 0) Fail("a run of nulls has a count below 1", at);
                    return NrbfNull{};
                case RecordType::MemberReference: {
                    // Nothing is looked up yet, so the id may belong to a record still to come.
                    const std::int32_t id = I32();
                    return RawRef{id, at, slot};
                }
                case RecordType::MemberPrimitiveTyped:
                    // A typed primitive brings its own type code, which makes sense only where the
                    // declared type leaves the kind open.
                    if (slot != Slot::Object) {
                        Fail("a typed primitive stands where a reference is declared", at);
                    }
                    return Primitive(PrimitiveCode());
                default:
                    if (!ReadObjectRecord(type, at, depth + 1, true, slot)) {
                        Fail("record type " + Num(code) + " cannot stand for this value", at);
                    }
                    // A nested record is stored under its own id and replaced here by a reference
                    // to it, so Link treats inline and referenced records alike.
                    return RawRef{lastId_, at, slot};
            }
        }
    }

    // Works out shape and element type, checks the element count, and then keeps the elements or
    // steps over them. `count` is the product of all lengths.
    void ReadArray(RecordType type, std::size_t at, int depth) {
        if (depth > NrbfLimits::kMaxDepth) {
            Fail("records nest deeper than " + Num(NrbfLimits::kMaxDepth) + " levels", at);
        }
        const std::int32_t id = I32();
        ClaimId(id, at);
        RawArray array;
        std::uint64_t count = 0;
        // A lenient read takes any length here and steps over what it cannot keep.
        const std::int32_t lengthLimit =
            report_ != nullptr ? std::numeric_limits<std::int32_t>::max()
                               : NrbfLimits::kMaxArrayElements;
        if (type == RecordType::BinaryArray) {
            const std::size_t kindAt = pos_;
            const std::uint8_t kind = U8();
            if (kind > 5) Fail("unknown array kind " + Num(kind), kindAt);
            array.kind = static_cast<NrbfArrayKind>(kind);
            const std::int32_t rank = Count("the array rank", NrbfLimits::kMaxRank, 4);
            const bool single =
                array.kind == NrbfArrayKind::Single || array.kind == NrbfArrayKind::SingleOffset ||
                array.kind == NrbfArrayKind::Jagged || array.kind == NrbfArrayKind::JaggedOffset;
            // Rank 0 is refused for every kind. Single and Jagged arrays, with or without offsets,
            // must have exactly one dimension; rectangular ones may have up to kMaxRank.
            if (rank == 0 || (single && rank != 1)) {
                Fail("an array of this kind cannot have rank " + Num(rank), kindAt);
            }
            count = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::int32_t length = Count("an array length", lengthLimit, 0);
                array.lengths.push_back(length);
                // Keeps the product from overflowing as well as from passing Reach(). With one
                // byte left Reach() is 2^31, so a second length of 65536 fails: 65536 is above
                // 2^31 / 65536 = 32768. A length of 0 makes the product 0.
                if (length != 0 && count > Reach() / static_cast<std::uint64_t>(length)) {
                    Fail("an array holds more elements than the stream can carry", at);
                }
                count *= static_cast<std::uint64_t>(length);
                if (report_ == nullptr &&
                    count > static_cast<std::uint64_t>(NrbfLimits::kMaxArrayElements)) {
                    Fail("an array holds more than " + Num(NrbfLimits::kMaxArrayElements) +
                             " elements",
                         at);
                }
            }
            const bool offsets = array.kind == NrbfArrayKind::SingleOffset ||
                                 array.kind == NrbfArrayKind::JaggedOffset ||
                                 array.kind == NrbfArrayKind::RectangularOffset;
            // The lower bounds follow all the lengths and are kept as sent; they do not affect the
            // element count.
            if (offsets) {
                for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(I32());
            }
            array.element = TypeDetail(BinaryTypeCode());
        } else {
            const std::int32_t length = Count("an array length", lengthLimit, 0);
            array.lengths.push_back(length);
            count = static_cast<std::uint64_t>(length);
            if (type == RecordType::ArraySinglePrimitive) {
                array.element = NrbfTypeInfo::Primitive(PrimitiveCode());
            } else if (type == RecordType::ArraySingleString) {
                array.element = NrbfTypeInfo::String();
            }  // ArraySingleObject: the default, Object
        }
        // Every element takes at least one byte unless a run of nulls covers it.
        const bool primitive = array.element.binaryType == NrbfBinaryType::Primitive;
        // A primitive takes at least one byte and no run of nulls can cover it, so the count is
        // bounded by the bytes left. This also keeps the multiplication in StepOver small.
        if (primitive && count > Left()) {
            Fail("an array of " + Num(static_cast<std::int64_t>(count)) +
                     " elements does not fit in the " + Num(static_cast<std::int64_t>(Left())) +
                     " bytes left",
                 at);
        }
        // Reached only in a lenient read, as a strict one has already refused such a length. The
        // record is still stored, without elements, and costs a member only if linking gets to it.
        if (count > static_cast<std::uint64_t>(NrbfLimits::kMaxArrayElements)) {
            StepOver(array.element, count, depth);
            array.steppedOver = count;
            Store(id, at, std::move(array));
            return;
        }
        CountValues(count, at);
        // A short run of nulls can cover a large count, so space is reserved for no more than the
        // bytes left could hold one by one. The vector grows if a run needs it.
        array.elements.reserve(std::min<std::size_t>(count, Left()));
        while (array.elements.size() < count) {
            if (primitive) {
                array.elements.push_back(Primitive(array.element.primitive));
                continue;
            }
            const std::size_t elementAt = pos_;
            std::int32_t nulls = 0;
            RawValue value = TypedValue(array.element, depth, &nulls);
            // `nulls` stays 0 for a real value and is 1 for a single null, and both are pushed as
            // they are. Only a longer run has to be expanded.
            if (nulls > 1) {
                // With 3 of 5 elements filled, a run of 3 is above the 2 that remain and is
                // refused.
                if (static_cast<std::size_t>(nulls) > count - array.elements.size()) {
                    Fail("a run of " + Num(nulls) + " nulls overruns its array", elementAt);
                }
                array.elements.insert(array.elements.end(), static_cast<std::size_t>(nulls),
                                      NrbfNull{});
            } else {
                array.elements.push_back(std::move(value));
            }
        }
        Store(id, at, std::move(array));
    }

    // The most elements the bytes left can stand for: a run of nulls covers up to 2^31 - 1
    // elements in five bytes.
    std::uint64_t Reach() const { return static_cast<std::uint64_t>(Left()) << 31; }

    // Reads an array's elements through, checked as ever, keeping none of them, nor any record
    // inside them; a class record's member list is still kept for the records that name it.
    void StepOver(const NrbfTypeInfo& element, std::uint64_t count, int depth) {
        // A counter, not a flag, since an array inside this one may be stepped over as well. While
        // it is above 0, ClaimId, CountValues and Store keep nothing.
        ++skipping_;
        if (element.binaryType == NrbfBinaryType::Primitive) {
            const int size = PrimitiveSize(element.primitive);
            // Elements of a fixed size are passed in one jump once the bytes are known to be
            // there. The others must be read one by one to find where each ends.
            if (size > 0) {
                Need(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
                pos_ += static_cast<std::size_t>(count) * static_cast<std::size_t>(size);
            } else {
                for (std::uint64_t i = 0; i < count; ++i) Primitive(element.primitive);
            }
        } else {
            for (std::uint64_t done = 0; done < count;) {
                const std::size_t elementAt = pos_;
                std::int32_t nulls = 0;
                TypedValue(element, depth, &nulls);
                // A value or a single null covers one element, a run covers its whole count. That
                // is how a huge array can pass in a few steps.
                const std::uint64_t covered = nulls > 1 ? static_cast<std::uint64_t>(nulls) : 1;
                if (covered > count - done) {
                    Fail("a run of " + Num(nulls) + " nulls overruns its array", elementAt);
                }
                done += covered;
            }
        }
        --skipping_;
    }

    // ---- linking -------------------------------------------------------------------------

    void CountBytes(std::size_t size, std::size_t at) {
        materialised_ += size;
        if (materialised_ > NrbfLimits::kMaxStringBytes) {
            // The separate type is what LinkOrLetGo catches. Thrown while the root's own names are
            // copied, outside that method, it ends a lenient read too.
            throw NrbfLimitError("the stream's strings add up to more than " +
                                     Num(NrbfLimits::kMaxStringBytes) + " bytes",
                                 at);
        }
    }

    std::string Copy(const std::string& text, std::size_t at) {
        CountBytes(text.size(), at);
        return text;
    }

    NrbfTypeInfo CopyType(const NrbfTypeInfo& type, std::size_t at) {
        CountBytes(type.className.size() + type.library.size(), at);
        return type;
    }

    // Guards the way down from the root. This depth counts references, which the first pass cannot
    // bound: a long chain may consist of records that all stand at the top level.
    void Enter(std::int32_t id, const RawRecord& record, int depth) {
        if (depth > NrbfLimits::kMaxDepth) {
            Fail("objects nest deeper than " + Num(NrbfLimits::kMaxDepth) + " levels",
                 record.offset);
        }
        // `open_` holds the objects begun but not finished, so meeting one again means a cycle.
        // Finished objects are found in `objects_` or `arrays_` before this call, which is why
        // sharing is allowed.
        if (!open_.insert(id).second)
            Fail("object " + Num(id) + " refers back to itself", record.offset);
    }

    std::shared_ptr<NrbfObject> BuildClass(std::int32_t id, const RawRecord& record, int depth) {
        // A second reference gets the same node, so sharing in the stream becomes sharing in the
        // tree, and its strings are not counted again.
        if (const auto it = objects_.find(id); it != objects_.end()) return it->second;
        Enter(id, record, depth);
        const RawClass& raw = std::get<RawClass>(record.body);
        auto object = std::make_shared<NrbfObject>();
        object->typeName = Copy(raw.meta->name, record.offset);
        if (raw.meta->libraryId != 0) {
            // The lookup cannot fail, because ReadClassMeta refused any library id without a
            // record.
            object->library = Copy(libraries_.at(raw.meta->libraryId), record.offset);
        }
        object->valueType = raw.inlined;
        object->offset = record.offset;
        object->members.reserve(raw.values.size());
        for (std::size_t i = 0; i < raw.values.size(); ++i) {
            NrbfMember member;
            member.name = Copy(raw.meta->names[i], record.offset);
            // A class sent without types leaves the member's type at its default, Object.
            if (!raw.meta->types.empty()) member.type = CopyType(raw.meta->types[i], record.offset);
            // Only the root's own members can be let go. A limit error deeper down unwinds to the
            // member of the root it was reached through.
            if (depth == 0 && report_ != nullptr) {
                member.value = LinkOrLetGo(raw.values[i], member);
            } else {
                member.value = Link(raw.values[i], depth);
            }
            object->members.push_back(std::move(member));
        }
        // Closed before it is registered as finished, so a sibling may refer to it without looking
        // like a cycle.
        open_.erase(id);
        objects_.emplace(id, object);
        // Notes the order of completion, so that LinkOrLetGo can undo what one member added.
        built_.push_back(id);
        return object;
    }

    // The counterpart of BuildClass for arrays. Both go down through Link, so they share the depth
    // count and the set of open ids.
    std::shared_ptr<NrbfArray> BuildArray(std::int32_t id, const RawRecord& record, int depth) {
        if (const auto it = arrays_.find(id); it != arrays_.end()) return it->second;
        Enter(id, record, depth);
        const RawArray& raw = std::get<RawArray>(record.body);
        // Such an array never enters `arrays_`, so each member of the root that reaches it fails
        // separately and gets its own reason.
        if (raw.steppedOver != 0) {
            throw NrbfLimitError("an array of " + Num(static_cast<std::int64_t>(raw.steppedOver)) +
                                     " elements is above the limit of " +
                                     Num(NrbfLimits::kMaxArrayElements),
                                 record.offset);
        }
        auto array = std::make_shared<NrbfArray>();
        array->kind = raw.kind;
        array->element = CopyType(raw.element, record.offset);
        array->lengths = raw.lengths;
        array->lowerBounds = raw.lowerBounds;
        array->offset = record.offset;
        array->elements.reserve(raw.elements.size());
        for (const RawValue& element : raw.elements)
            array->elements.push_back(Link(element, depth));
        open_.erase(id);
        arrays_.emplace(id, array);
        built_.push_back(id);
        return array;
    }

    // A member of the root past a bound costs that member alone: what it built goes, and the
    // string budget is as it was before it.
    NrbfValue LinkOrLetGo(const RawValue& value, NrbfMember& member) {
        // These three are the state that linking changes. `open_` is copied whole because an
        // exception skips the erase calls of the objects it leaves half built.
        const std::size_t budget = materialised_;
        const std::size_t built = built_.size();
        const std::unordered_set<std::int32_t> open = open_;
        try {
            return Link(value, 0);
        } catch (const NrbfLimitError& e) {
            materialised_ = budget;
            // Ids from `built` onward were finished for this member. If earlier members built 5
            // and 6 and this one 7, only 7 goes. An id is in one of the two maps, so erasing it
            // from the other does nothing.
            for (std::size_t i = built; i < built_.size(); ++i) {
                objects_.erase(built_[i]);
                arrays_.erase(built_[i]);
            }
            built_.resize(built);
            open_ = open;
            // Tells a null left by a bound from one that was in the stream, whose reason stays
            // empty.
            member.unread = e.what();
            return NrbfNull{};
        }
    }

    // Turns one raw value into its final form: nulls and primitives are copied, strings are copied
    // per reference, and classes and arrays are built or reused.
    NrbfValue Link(const RawValue& value, int depth) {
        if (const auto* null = std::get_if<NrbfNull>(&value)) return *null;
        if (const auto* primitive = std::get_if<NrbfPrimitive>(&value)) {
            // Only a Decimal has text to count. A primitive carries no offset of its own, so 0 is
            // passed.
            CountBytes(primitive->decimal.size(), 0);
            return *primitive;
        }
        const RawRef& ref = std::get<RawRef>(value);
        const auto it = records_.find(ref.id);
        if (it == records_.end()) {
            Fail("a reference names object " + Num(ref.id) + ", which the stream never holds",
                 ref.offset);
        }
        const RawRecord& record = it->second;
        const auto* text = std::get_if<std::string>(&record.body);
        const bool isClass = std::holds_alternative<RawClass>(record.body);
        // ReadObjectRecord has checked records sent in place, but a reference by id could still
        // name anything. A String member that points to an array is refused here.
        const bool fits = ref.slot == Slot::Object ||
                          (ref.slot == Slot::String && text != nullptr) ||
                          (ref.slot == Slot::Reference && text == nullptr) ||
                          (ref.slot == Slot::Array && text == nullptr && !isClass);
        if (!fits) {
            Fail("a reference names object " + Num(ref.id) +
                     ", which is not of the kind the member declares",
                 ref.offset);
        }
        if (text != nullptr) return Copy(*text, ref.offset);
        // The depth grows by one for each object or array entered, so a direct child of the root
        // is built at depth 1.
        if (isClass) return BuildClass(ref.id, record, depth + 1);
        return BuildArray(ref.id, record, depth + 1);
    }

    // A view that must stay valid while Run works. The finished tree holds copies and does not
    // point into it.
    std::span<const std::uint8_t> bytes_;
    NrbfReadReport* report_;  // set: a lenient read
    // Never passes the end of `bytes_`: reads go through Need or a check against Left() before it
    // moves.
    std::size_t pos_ = 0;
    int skipping_ = 0;  // inside a stepped-over array
    // Members and elements kept so far over the whole stream, checked against kMaxValues.
    std::size_t values_ = 0;
    // Bytes of strings copied into the tree so far. LinkOrLetGo sets it back when it drops a
    // member.
    std::size_t materialised_ = 0;
    std::int32_t lastId_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> metas_;
    // Complete once the end record is read and unchanged during linking, so the references to its
    // entries that the build methods hold stay good.
    std::unordered_map<std::int32_t, RawRecord> records_;
    std::unordered_set<std::int32_t> ids_;
    // The ids on the path from the root to the object being built.
    std::unordered_set<std::int32_t> open_;
    std::unordered_map<std::int32_t, std::shared_ptr<NrbfObject>> objects_;
    std::unordered_map<std::int32_t, std::shared_ptr<NrbfArray>> arrays_;
    std::vector<std::int32_t> built_;  // what went into the two maps above, in order
};

}  // namespace

std::shared_ptr<NrbfObject> NrbfRead(std::span<const std::uint8_t> bytes,
                                     NrbfReadReport* report) {
    // A Reader serves a single stream and goes away here; the returned root keeps the tree alive
    // through its shared pointers.
    return Reader(bytes, report).Run();
}

}  // namespace vb
