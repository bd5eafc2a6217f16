// Feeds arbitrary bytes to the save reader. Besides the sanitizers' checks, it asks that the
// reader only ever fail with NrbfError, and that whatever it reads writes out and reads back to
// the same bytes.
#include <cstdint>
#include <span>

#include "platform/storage/Nrbf.hpp"
#include "services/SaveData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    std::shared_ptr<vb::NrbfObject> root;
    try {
        root = vb::NrbfRead(bytes);
    } catch (const vb::NrbfError&) {
        return 0;
    }
    const std::vector<std::uint8_t> once = vb::NrbfWrite(*root);
    if (vb::NrbfWrite(*vb::NrbfRead(once)) != once) __builtin_trap();

    try {
        const std::vector<std::uint8_t> save = vb::EncodeSaveData(vb::DecodeSaveData(bytes));
        if (vb::EncodeSaveData(vb::DecodeSaveData(save)) != save) __builtin_trap();
    } catch (const vb::NrbfError&) {
    }
    return 0;
}
