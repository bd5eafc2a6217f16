/*
 * Answers questions about physics layers from one table of names and collision bits, read from
 * layers.json on first use. Each public method goes through Load, so whichever is called first
 * pays for the parsing and may meet its AssetError. A layer's number is its position in the name
 * list, and also its bit in masks.
 */
#include "platform/Layers.hpp"

#include <array>

#include "platform/Assets.hpp"

namespace vb {
namespace {
struct Table {
    std::vector<std::string> names;
    std::array<std::uint32_t, 32> collides{};
};

const Table& Load() {
    // Built once and then shared; if the lambda throws, the static stays uninitialised and the
    // next call reads the file again.
    static const Table table = [] {
        Table t;
        // Start with every pair colliding, unnamed layer numbers included; the ignore list only
        // clears bits.
        t.collides.fill(0xFFFFFFFFu);
        if (!Assets::Exists("layers.json")) {
            t.names = {"Default"};
            return t;
        }
        const nlohmann::json& j = Assets::ReadJson("layers.json");
        const std::string file = Assets::Path("layers.json").string();
        if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() ||
            j["layers"].size() > 32)
            throw AssetError(file + ": expected \"layers\": a list of at most 32 names");
        for (const auto& n : j["layers"]) {
            if (!n.is_string())
                throw AssetError(file + ": \"layers\": " + Excerpt(n.dump()) + " is not a name");
            t.names.push_back(n.get<std::string>());
        }
        const nlohmann::json ignore = j.value("ignore", nlohmann::json::array());
        if (!ignore.is_array())
            throw AssetError(file + ": \"ignore\" must be a list of pairs of layer names");
        for (const auto& pair : ignore) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                throw AssetError(file + ": each \"ignore\" entry is a pair of layer names");
            int a = -1, b = -1;
            for (std::size_t i = 0; i < t.names.size(); ++i) {
                if (t.names[i] == pair[0].get<std::string>()) a = static_cast<int>(i);
                if (t.names[i] == pair[1].get<std::string>()) b = static_cast<int>(i);
            }
            if (a < 0 || b < 0)
                throw AssetError(file + ": unknown layer in " + Excerpt(pair.dump()));
            // Clear both directions so the matrix stays symmetric: layers 2 and 5 clear bit 5 of
            // row 2 and bit 2 of row 5.
            t.collides[a] &= ~(1u << b);
            t.collides[b] &= ~(1u << a);
        }
        return t;
    }();
    return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Load().names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    const auto& names = Load().names;
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : std::string();
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Unknown names add no bit; layers 0 and 3 give 1 | 8 = 9.
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

bool Layers::Collide(int a, int b) {
    // Numbers outside 0 to 31 count as colliding, which also keeps the index and the shift in
    // range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (Load().collides[a] >> b) & 1u;
}

const std::vector<std::string>& Layers::Names() { return Load().names; }

}  // namespace vb
