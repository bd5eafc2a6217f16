// The writer walks the graph the way .NET's BinaryFormatter does, so that a file we write is the
// file that the formatter would have written for the same objects: one id counter for objects,
// strings and libraries; value types inline with negative ids; every other object queued and
// written after the record that first names it; a class's member list sent once and then
// referred to by the id of the first object that carried it.
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/storage/Nrbf.hpp"
#include "platform/storage/NrbfRecords.hpp"

namespace vb {
namespace {

using nrbf_detail::PrimitiveSize;
using nrbf_detail::RecordType;

class Writer {
  public:
    std::vector<std::uint8_t> Run(const NrbfObject& root) {
        if (root.valueType)
            throw std::invalid_argument("the root of a graph must not be a value type");
        std::unordered_set<const void*> done, open;
        // Comes before the first byte is written, and also bounds the recursion of WriteClass
        // through nested value types.
        CheckDepth(&root, nullptr, 0, done, open);
        bool isNew = false;
        // The counter starts at 1, so the root gets id 1. The header needs that id, which is why
        // it is taken before the root's library asks for one.
        const std::int32_t rootId = IdFor(&root, isNew);
        Record(RecordType::SerializedStreamHeader);
        I32(rootId);
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
        // A library has its own record, which must precede the class record that names it.
        LibraryId(root.library);
        WriteClass(root, rootId);
        // First in, first out: writing one object may append the objects it refers to, and the
        // loop ends when no new ones turn up.
        while (!queue_.empty()) {
            // A copy, because pop_front destroys the element that front refers to.
            const Pending next = queue_.front();
            queue_.pop_front();
            if (next.object) {
                LibraryId(next.object->library);
                WriteClass(*next.object, next.id);
            } else {
                WriteArray(*next.array, next.id);
            }
        }
        Record(RecordType::MessageEnd);
        // A member is not moved out by a plain return, so the move is spelled out to avoid copying
        // the whole buffer.
        return std::move(out_);
    }

  private:
    // The reader refuses graphs deeper than its limit and graphs that lead back into
    // themselves; the writer refuses to write them, walking the graph in the reader's order.
    static void CheckDepth(const NrbfObject* object, const NrbfArray* array, int depth,
                           std::unordered_set<const void*>& done,
                           std::unordered_set<const void*>& open) {
        const void* key = object != nullptr ? static_cast<const void*>(object) : array;
        // A shared object is walked once, at the depth of the first path that reaches it, so
        // graphs with much sharing do not multiply the work.
        if (done.count(key) != 0) return;
        // The root has depth 0, so an object at exactly kMaxDepth still passes. Because this test
        // precedes the one for cycles, a cycle with more objects than the limit is reported as too
        // deep.
        if (depth > NrbfLimits::kMaxDepth) {
            throw std::invalid_argument("objects nest deeper than " +
                                        std::to_string(NrbfLimits::kMaxDepth) +
                                        " levels, more than a reader takes");
        }
        // The open set holds just the path from the root to this object. Two parents sharing a
        // child is fine, as the child is in done by the second visit; meeting it in open means it
        // contains itself.
        if (!open.insert(key).second)
            throw std::invalid_argument("an object refers back to itself");
        // Strings, primitives and nulls have no children and add no depth. A pointer held in a
        // value must not be empty: a null is expressed as NrbfNull.
        const auto visit = [&](const NrbfValue& value) {
            if (const auto* child = std::get_if<std::shared_ptr<NrbfObject>>(&value)) {
                CheckDepth(child->get(), nullptr, depth + 1, done, open);
            } else if (const auto* inner = std::get_if<std::shared_ptr<NrbfArray>>(&value)) {
                CheckDepth(nullptr, inner->get(), depth + 1, done, open);
            }
        };
        if (object != nullptr) {
            for (const NrbfMember& member : object->members) visit(member.value);
        } else {
            for (const NrbfValue& element : array->elements) visit(element);
        }
        open.erase(key);
        done.insert(key);
    }

    // An object or array that has an id but no record yet. One of the two pointers is set, and
    // neither owns its target.
    struct Pending {
        const NrbfObject* object = nullptr;
        const NrbfArray* array = nullptr;
        std::int32_t id = 0;
    };
    // The object whose record carried the full member list of a type: its id for later records to
    // cite, and the object itself to compare against.
    struct ClassShape {
        std::int32_t id;
        const NrbfObject* first;
    };

    // Every id request advances the counter, even one for an object that already has an id:
    // the formatter does the same, and the numbers of later records depend on it. Asking twice
    // in a row for the same object is the one exception.
    std::int32_t IdFor(const void* object, bool& isNew) {
        if (object != nullptr && object == previous_) {
            isNew = false;
            return previousId_;
        }
        // try_emplace leaves an existing id alone while the counter still moves. If A gets 5 and B
        // gets 6, asking for A again returns 5 but uses up 7, and the next new object gets 8.
        const auto [it, inserted] = ids_.try_emplace(object, nextId_);
        ++nextId_;
        isNew = inserted;
        previous_ = object;
        previousId_ = it->second;
        return it->second;
    }
    // For strings and libraries, which are not looked up by address. Clearing previous_ ends the
    // "twice in a row" case, so the next request for the earlier object advances the counter
    // again.
    std::int32_t FreshId() {
        previous_ = nullptr;
        previousId_ = nextId_;
        return nextId_++;
    }
    // Draws on the same counter: at 7 it returns -7 and the next id is 8. It leaves previous_ as
    // it was, so a value type by itself does not break a pair of repeated requests.
    std::int32_t ValueTypeId() { return -(nextId_++); }

    // The runtime's own library is implied and never written.
    std::int32_t LibraryId(const std::string& library) {
        // 0 cannot clash with a real id, as the counter starts at 1; WriteClass reads it as
        // "system class".
        if (library.empty()) return 0;
        if (const auto it = libraries_.find(library); it != libraries_.end()) return it->second;
        const std::int32_t id = FreshId();
        libraries_.emplace(library, id);
        FlushNulls();
        Record(RecordType::BinaryLibrary);
        I32(id);
        String(library);
        return id;
    }

    static const std::string& ArrayLibrary(const NrbfArray& array) {
        // Static because the function returns a reference, which must stay valid after the call.
        static const std::string kSystem;
        return array.element.binaryType == NrbfBinaryType::Class ? array.element.library : kSystem;
    }

    // The library a member needs before its object's record: that of its value, or of its
    // declared class when it holds nothing.
    void MemberLibraries(const NrbfObject& object) {
        // This has to finish before the class record begins. LibraryId may write a record of its
        // own, which would otherwise land in the middle of the member list, and TypeDetail expects
        // each declared library to have an id already.
        for (const NrbfMember& member : object.members) {
            const NrbfBinaryType kind = member.type.binaryType;
            if (kind == NrbfBinaryType::Primitive || kind == NrbfBinaryType::String) continue;
            if (const auto* child = std::get_if<std::shared_ptr<NrbfObject>>(&member.value)) {
                LibraryId((*child)->library);
            } else if (const auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&member.value)) {
                LibraryId(ArrayLibrary(**array));
            }
            // Done whether or not the member holds a value, because TypeDetail writes the declared
            // library's id. If the value came from the same library, the call just finds it in the
            // map.
            if (kind == NrbfBinaryType::Class) LibraryId(member.type.library);
        }
    }

    // Names and declared types must agree in the same order; the values play no part.
    static bool SameShape(const NrbfObject& a, const NrbfObject& b) {
        if (a.members.size() != b.members.size()) return false;
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            if (a.members[i].name != b.members[i].name || a.members[i].type != b.members[i].type) {
                return false;
            }
        }
        return true;
    }

    // Writes the root, queued objects and inline value types alike; they differ only in the id
    // passed in.
    void WriteClass(const NrbfObject& object, std::int32_t id) {
        MemberLibraries(object);
        const auto known = shapes_.find(object.typeName);
        // The short form leaves out names and types, so a reader takes them from the cited object.
        // It is correct only if the members match that object's exactly.
        if (known != shapes_.end() && SameShape(*known->second.first, object)) {
            Record(RecordType::ClassWithId);
            I32(id);
            I32(known->second.id);
        } else {
            // Callers have already announced the object's library, so this only fetches its id.
            const std::int32_t library = LibraryId(object.library);
            Record(library == 0 ? RecordType::SystemClassWithMembersAndTypes
                                : RecordType::ClassWithMembersAndTypes);
            I32(id);
            String(object.typeName);
            I32(static_cast<std::int32_t>(object.members.size()));
            // The description goes out column by column, not member by member. For an int x and a
            // string s that is both names, then both kinds, then the primitive type of x alone,
            // since a string has no detail.
            for (const NrbfMember& member : object.members) String(member.name);
            for (const NrbfMember& member : object.members) {
                U8(static_cast<std::uint8_t>(member.type.binaryType));
            }
            for (const NrbfMember& member : object.members) TypeDetail(member.type);
            if (library != 0) I32(library);
            // The first shape under a name stays. An object of that type with other members gets a
            // full record each time. Registering before the values are written lets a nested value
            // type cite this record, and known is not touched afterwards, as nested inserts may
            // invalidate it.
            if (known == shapes_.end()) shapes_.emplace(object.typeName, ClassShape{id, &object});
        }
        // Values follow the record directly in member order, without names, so this order must
        // match the one described above.
        for (const NrbfMember& member : object.members) Value(member.type, member.value);
    }

    void TypeDetail(const NrbfTypeInfo& type) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                U8(static_cast<std::uint8_t>(type.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                String(type.className);
                break;
            case NrbfBinaryType::Class:
                String(type.className);
                // at() throws if the library was never announced, so MemberLibraries, or the
                // LibraryId call in WriteArray, must come first.
                I32(libraries_.at(type.library));
                break;
            default:
                break;
        }
    }

    void Value(const NrbfTypeInfo& declared, const NrbfValue& value) {
        // Primitives go out bare, with no record tag, because the class or array header has
        // already given their type. A value of another width would shift all that follows, hence
        // the check.
        if (declared.binaryType == NrbfBinaryType::Primitive) {
            const auto* primitive = std::get_if<NrbfPrimitive>(&value);
            if (primitive == nullptr || primitive->type != declared.primitive) {
                throw std::invalid_argument("a primitive member holds a value of another type");
            }
            Raw(*primitive);
            return;
        }
        if (std::holds_alternative<NrbfNull>(value)) {
            Record(RecordType::ObjectNull);
            return;
        }
        Item(declared, value);
    }

    // A non-null value in a record position (member or array element).
    void Item(const NrbfTypeInfo& declared, const NrbfValue& value) {
        if (const auto* primitive = std::get_if<NrbfPrimitive>(&value)) {
            // Only a slot declared as Object can take a primitive here; the type byte then travels
            // with the value because the declaration does not give it.
            if (declared.binaryType != NrbfBinaryType::Object) {
                throw std::invalid_argument("a primitive stands where a reference is declared");
            }
            Record(RecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(primitive->type));
            Raw(*primitive);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            Record(RecordType::BinaryObjectString);
            // Strings carry no identity in this model, so equal texts are each written in full
            // under their own id.
            I32(FreshId());
            String(*text);
        } else if (const auto* child = std::get_if<std::shared_ptr<NrbfObject>>(&value)) {
            if ((*child)->valueType) {
                // The id is taken before the library's. With the counter at 7 and a new library,
                // the value gets -7 and the library 8; swapping the lines would change both
                // numbers.
                const std::int32_t id = ValueTypeId();
                LibraryId((*child)->library);
                WriteClass(**child, id);
            } else {
                Reference(Pending{child->get(), nullptr, 0});
            }
        } else if (const auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&value)) {
            Reference(Pending{nullptr, array->get(), 0});
        }
    }

    void Reference(Pending pending) {
        bool isNew = false;
        const void* key = pending.object != nullptr ? static_cast<const void*>(pending.object)
                                                    : static_cast<const void*>(pending.array);
        pending.id = IdFor(key, isNew);
        // Queued on first mention only, so an object gets one record however many references point
        // to it. The reference itself may come before that record in the stream.
        if (isNew) queue_.push_back(pending);
        Record(RecordType::MemberReference);
        I32(pending.id);
    }

    void WriteArray(const NrbfArray& array, std::int32_t id) {
        LibraryId(ArrayLibrary(array));
        std::size_t count = 1;
        for (const std::int32_t length : array.lengths) count *= static_cast<std::size_t>(length);
        if (array.lengths.empty() || count != array.elements.size()) {
            throw std::invalid_argument("an array's lengths do not match its elements");
        }
        // What the reader would not keep is not written.
        if (count > static_cast<std::size_t>(NrbfLimits::kMaxArrayElements)) {
            throw std::invalid_argument("an array of " + std::to_string(count) +
                                        " elements is above the limit of " +
                                        std::to_string(NrbfLimits::kMaxArrayElements));
        }
        const NrbfBinaryType kind = array.element.binaryType;
        const bool single = array.kind == NrbfArrayKind::Single && array.lengths.size() == 1;
        if (single && kind == NrbfBinaryType::Primitive) {
            Record(RecordType::ArraySinglePrimitive);
            I32(id);
            I32(array.lengths[0]);
            U8(static_cast<std::uint8_t>(array.element.primitive));
        } else if (single && kind == NrbfBinaryType::String) {
            Record(RecordType::ArraySingleString);
            I32(id);
            I32(array.lengths[0]);
        } else if (single && kind == NrbfBinaryType::Object) {
            Record(RecordType::ArraySingleObject);
            I32(id);
            I32(array.lengths[0]);
        } else {
            Record(RecordType::BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(array.kind));
            I32(static_cast<std::int32_t>(array.lengths.size()));
            for (const std::int32_t length : array.lengths) I32(length);
            const bool offsets = array.kind == NrbfArrayKind::SingleOffset ||
                                 array.kind == NrbfArrayKind::JaggedOffset ||
                                 array.kind == NrbfArrayKind::RectangularOffset;
            if (offsets) {
                if (array.lowerBounds.size() != array.lengths.size()) {
                    throw std::invalid_argument("an offset array needs one lower bound per rank");
                }
                for (const std::int32_t bound : array.lowerBounds) I32(bound);
            }
            U8(static_cast<std::uint8_t>(kind));
            TypeDetail(array.element);
        }
        for (const NrbfValue& element : array.elements) {
            if (kind == NrbfBinaryType::Primitive) {
                Value(array.element, element);
            } else if (std::holds_alternative<NrbfNull>(element)) {
                ++pendingNulls_;
            } else {
                FlushNulls();
                Item(array.element, element);
            }
        }
        FlushNulls();
    }

    // Runs of null array elements go out as one record.
    void FlushNulls() {
        if (pendingNulls_ == 0) return;
        if (pendingNulls_ == 1) {
            Record(RecordType::ObjectNull);
        } else if (pendingNulls_ < 256) {
            Record(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(pendingNulls_));
        } else {
            Record(RecordType::ObjectNullMultiple);
            I32(pendingNulls_);
        }
        pendingNulls_ = 0;
    }

    // Writes the value's bytes alone; a caller that needs the type on the wire writes it first.
    void Raw(const NrbfPrimitive& value) {
        switch (value.type) {
            case NrbfPrimitiveType::Char: {
                // A UTF-16 code unit in UTF-8, as .NET's BinaryWriter sends a char.
                const auto unit = static_cast<std::uint32_t>(value.bits & 0xFFFF);
                if (unit < 0x80) {
                    U8(static_cast<std::uint8_t>(unit));
                } else if (unit < 0x800) {
                    U8(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
                    U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
                } else {
                    // For example, 0x20AC becomes E2 82 AC.
                    U8(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
                    U8(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
                    U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
                }
                break;
            }
            case NrbfPrimitiveType::Decimal:
                // A decimal travels as length-prefixed text, not as binary digits.
                String(value.decimal);
                break;
            default: {
                const int size = PrimitiveSize(value.type);
                // Low byte first, dropping bits above the type's width: an Int16 of 0x0102 gives
                // 02 01.
                for (int i = 0; i < size; ++i) U8(static_cast<std::uint8_t>(value.bits >> (8 * i)));
                break;
            }
        }
    }

    void Record(RecordType type) { put_.Record(type); }
    void U8(std::uint8_t v) { put_.U8(v); }
    void I32(std::int32_t v) { put_.I32(v); }
    void String(std::string_view text) { put_.String(text); }

    std::vector<std::uint8_t> out_;
    // Bound to this object's own out_, so a copied Writer would append to the buffer of the one it
    // was copied from.
    nrbf_detail::ByteOut put_{out_};
    std::int32_t nextId_ = 1;
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    std::int32_t pendingNulls_ = 0;
    // Holds addresses of reference objects and arrays. Value types, strings and libraries draw
    // numbers from the counter without an entry here.
    std::unordered_map<const void*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, ClassShape> shapes_;
    std::deque<Pending> queue_;
};

}  // namespace

// A new Writer per call restarts the ids at 1. If the graph is refused, the exception leaves the
// caller with no partial output.
std::vector<std::uint8_t> NrbfWrite(const NrbfObject& root) {
    return Writer().Run(root);
}

}  // namespace vb
