#pragma once
// The .NET binary object-graph format (MS-NRBF), as the BinaryFormatter writes it. Earlier
// releases of the game saved through that formatter, so our saves speak it too.
//
// The model below is a tree of class and array records. References between records become
// shared pointers: an object referenced twice is one node. Strings are plain values. The reader
// never creates a type that the stream names: it only builds this tree, and the game code maps
// the tree onto its own classes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vb {

// Raised by the reader (and by code that maps a decoded tree onto a class) for any stream that is
// not what it must be. The message says what is wrong and at which byte offset.
class NrbfError : public std::runtime_error {
  public:
    NrbfError(std::string_view what, std::size_t offset);
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct NrbfTypeInfo {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;                                   // SystemClass, Class
    std::string library;                                     // Class

    static NrbfTypeInfo Primitive(NrbfPrimitiveType type);
    static NrbfTypeInfo String();
    static NrbfTypeInfo SystemClass(std::string name);
    static NrbfTypeInfo Class(std::string name, std::string library);
    bool operator==(const NrbfTypeInfo&) const = default;
};

// One primitive value. Numbers keep their bits in `bits` (floats as their IEEE pattern, Char as
// its UTF-16 code unit); Decimal keeps its text, which is how the format carries it.
struct NrbfPrimitive {
    NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string decimal;

    static NrbfPrimitive Bool(bool v);
    static NrbfPrimitive Int32(std::int32_t v);
    static NrbfPrimitive Single(float v);
    bool AsBool() const { return bits != 0; }
    std::int32_t AsInt32() const;
    float AsSingle() const;
    bool operator==(const NrbfPrimitive&) const = default;
};

struct NrbfObject;
struct NrbfArray;

struct NrbfNull {
    bool operator==(const NrbfNull&) const = default;
};

using NrbfValue = std::variant<NrbfNull, NrbfPrimitive, std::string, std::shared_ptr<NrbfObject>,
                               std::shared_ptr<NrbfArray>>;

struct NrbfMember {
    std::string name;
    NrbfTypeInfo type;
    NrbfValue value;
    // Set by a lenient read (NrbfReadReport) on a member of the root whose value is past one of
    // the reader's bounds: why it was not kept. The value is then null.
    std::string unread = {};
};

// A class instance. `library` is empty for the runtime's own classes (mscorlib), which need no
// library record. A value type (struct, enum) is written inline where it is used; anything else
// is written once, after the record that first refers to it, and referenced by id.
struct NrbfObject {
    std::string typeName;
    std::string library;
    bool valueType = false;
    std::vector<NrbfMember> members;
    std::size_t offset = 0;  // where the reader found it, for error messages

    const NrbfMember* Find(std::string_view name) const;
};

enum class NrbfArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

struct NrbfArray {
    NrbfArrayKind kind = NrbfArrayKind::Single;
    NrbfTypeInfo element;
    std::vector<std::int32_t> lengths{0};
    std::vector<std::int32_t> lowerBounds;  // only for the *Offset kinds
    std::vector<NrbfValue> elements;        // row-major
    std::size_t offset = 0;
};

// Fixed bounds of the reader, far above anything a save holds.
struct NrbfLimits {
    static constexpr std::int32_t kMaxMembers = 4096;
    static constexpr std::int32_t kMaxArrayElements = 1 << 16;
    static constexpr std::int32_t kMaxRank = 32;
    static constexpr std::size_t kMaxValues = 1 << 18;         // members + elements, whole stream
    static constexpr std::size_t kMaxStringBytes = 16u << 20;  // strings copied for references
    static constexpr int kMaxDepth = 64;
};

// Writes one object graph with `root` as its root, record for record as .NET's BinaryFormatter
// writes the same graph (same ids, same record kinds, same order).
std::vector<std::uint8_t> NrbfWrite(const NrbfObject& root);

// True for the strings the reader accepts: well-formed UTF-8 without overlong forms, surrogates
// or code points past U+10FFFF.
bool IsNrbfUtf8(std::string_view text);

// What a lenient read stepped over instead of refusing the stream.
struct NrbfReadReport {
    std::size_t trailingBytes = 0;  // after the end record
};

// Reads one object graph whose root is a class record. Throws NrbfError.
//
// With a report the read is lenient where the rest of the stream is still sound: bytes after the
// end record are counted there, and a member of the root whose value holds an array longer than
// kMaxArrayElements, or takes the string budget past kMaxStringBytes, is kept as null with its
// `unread` reason; the arrays' elements are still read through (and checked), never kept.
// Without one, each of these is an error.
std::shared_ptr<NrbfObject> NrbfRead(std::span<const std::uint8_t> bytes,
                                     NrbfReadReport* report = nullptr);

}  // namespace vb
