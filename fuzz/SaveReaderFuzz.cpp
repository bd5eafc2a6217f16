// Feeds arbitrary bytes to the save reader. Besides the sanitizers' checks, it asks that the
// reader only ever fail with NrbfError, and that whatever it reads writes out and reads back to
// the same bytes, and that a save's bytes are read and written alike with and without the tree.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/storage/Nrbf.hpp"
#include "services/SaveData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // The lenient read, as the game reads a save: what it keeps (a member past a bound goes,
    // bytes after the end are left out) writes out and reads back, strictly, to the same bytes.
    std::shared_ptr<vb::NrbfObject> root;
    vb::NrbfReadReport report;
    try {
        root = vb::NrbfRead(bytes, &report);
    } catch (const vb::NrbfError&) {
        return 0;
    }
    const std::vector<std::uint8_t> once = vb::NrbfWrite(*root);
    if (vb::NrbfWrite(*vb::NrbfRead(once)) != once) __builtin_trap();

    // Our own files take a shorter road than the tree: it must give the same record, or the same
    // refusal.
    std::optional<vb::SaveData> direct, tree;
    try {
        direct = vb::DecodeSaveData(bytes);
    } catch (const vb::NrbfError&) {
    }
    try {
        tree = vb::DecodeSaveDataThroughTree(bytes);
    } catch (const vb::NrbfError&) {
    }
    if (direct != tree) __builtin_trap();
    if (direct) {
        // What the reader gives, the writer writes: never a record past the save's limits.
        const std::vector<std::uint8_t> save = vb::EncodeSaveData(*direct);
        if (vb::NrbfWrite(vb::SaveDataToNrbf(*direct)) != save) __builtin_trap();
        if (vb::EncodeSaveData(vb::DecodeSaveData(save)) != save) __builtin_trap();
    }
    return 0;
}
