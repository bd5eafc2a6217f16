/*
 * Supplies the record tags, primitive widths and byte-level output that turn values into the .NET
 * binary serialization format. ByteOut keeps no data of its own: what it is given lands at the end
 * of the caller's vector, so the order of calls is the order of bytes in the stream. RecordType
 * values go out as single bytes, and PrimitiveSize tells a caller how many bytes follow for a
 * fixed-width value.
 */
#pragma once
// Record kinds and the fixed sizes of primitives, shared by the reader and the writer.
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/storage/Nrbf.hpp"

namespace vb::nrbf_detail {

// Record casts these straight to the byte on the wire, so renumbering one changes the format.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Bytes of a primitive on the wire; 0 for those of variable length (Char, Decimal).
constexpr int PrimitiveSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
            return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        case NrbfPrimitiveType::Char:
        case NrbfPrimitiveType::Decimal:
            return 0;
    }
    // Reached by a value outside the enumerators, such as one cast from a raw byte.
    return 0;
}

// Appends the format's little-endian numbers and length-prefixed strings to a byte buffer.
class ByteOut {
  public:
    // Keeps a reference, so the vector must outlive this object.
    explicit ByteOut(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
    // Going through unsigned makes negatives plain two's complement: -1 becomes FF FF FF FF on a
    // host of either byte order.
    void I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16),
                                   static_cast<std::uint8_t>(u >> 24)};
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
    // Length-prefixed UTF-8, the length in 7-bit groups.
    void String(std::string_view text) {
        if (text.size() > 0x7FFFFFFF) throw std::invalid_argument("string too long for the format");
        auto length = static_cast<std::uint32_t>(text.size());
        // Low group first, with the top bit set while more follow: 300 gives AC 02.
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    void Bytes(std::span<const std::uint8_t> more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }

  private:
    std::vector<std::uint8_t>& bytes_;
};

// The range alone is not enough, since 4 lies inside it and is refused.
constexpr bool IsPrimitiveType(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

}  // namespace vb::nrbf_detail
