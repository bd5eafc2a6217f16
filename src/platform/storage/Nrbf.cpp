/*
 * Builds the error text, type descriptions and primitive values of the save tree, and looks
 * members up by name. The factories fill the fields their kind uses and leave the rest at their
 * defaults, so two values built alike compare equal. Numbers travel as bit patterns in one 64-bit
 * field: Int32(-1) stores 0xFFFFFFFF with zero upper bits, and AsInt32 turns it back into -1.
 */
#include "platform/storage/Nrbf.hpp"

#include <bit>

namespace vb {

namespace {
std::string ErrorText(std::string_view what, std::size_t offset) {
    std::string text = "save stream: ";
    text += what;
    text += " (at offset ";
    text += std::to_string(offset);
    text += ')';
    return text;
}
}  // namespace

NrbfError::NrbfError(std::string_view what, std::size_t offset)
    : std::runtime_error(ErrorText(what, offset)), offset_(offset) {}

NrbfTypeInfo NrbfTypeInfo::Primitive(NrbfPrimitiveType type) {
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::Primitive;
    info.primitive = type;
    return info;
}

NrbfTypeInfo NrbfTypeInfo::String() {
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::String;
    return info;
}

NrbfTypeInfo NrbfTypeInfo::SystemClass(std::string name) {
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::SystemClass;
    info.className = std::move(name);
    return info;
}

NrbfTypeInfo NrbfTypeInfo::Class(std::string name, std::string library) {
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::Class;
    info.className = std::move(name);
    info.library = std::move(library);
    return info;
}

NrbfPrimitive NrbfPrimitive::Bool(bool v) {
    return {NrbfPrimitiveType::Boolean, v ? 1u : 0u, {}};
}

NrbfPrimitive NrbfPrimitive::Int32(std::int32_t v) {
    return {NrbfPrimitiveType::Int32, std::bit_cast<std::uint32_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::Single(float v) {
    return {NrbfPrimitiveType::Single, std::bit_cast<std::uint32_t>(v), {}};
}

std::int32_t NrbfPrimitive::AsInt32() const {
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

float NrbfPrimitive::AsSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// A linear search that returns the first match, or null when there is none. The pointer leads into
// `members`, so adding or removing members can leave it dangling.
const NrbfMember* NrbfObject::Find(std::string_view name) const {
    for (const NrbfMember& member : members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

}  // namespace vb
