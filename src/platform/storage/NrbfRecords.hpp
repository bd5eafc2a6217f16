#pragma once
// Record kinds and the fixed sizes of primitives, shared by the reader and the writer.
#include <cstdint>

#include "platform/storage/Nrbf.hpp"

namespace vb::nrbf_detail {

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
    return 0;
}

constexpr bool IsPrimitiveType(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

}  // namespace vb::nrbf_detail
