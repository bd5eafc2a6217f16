/*
 * Answers lookups between progress codes and level scenes from one constant table. Find turns a
 * code into a row, and the scene name, music and dialogue word lookups go through it, so a code
 * out of range gives each of them an empty result. CodeOf goes the other way, from a full scene
 * name back to its code.
 */
#include "services/SceneCatalogue.hpp"

namespace vb {
namespace {

// Find indexes this table by code, so the rows must stay in code order without gaps.
constexpr std::array<ProgressScene, 10> kScenes = {{
    {1, "BankEntry", std::nullopt, "BankEntry"},
    {2, "ComputersRoom", SceneCatalogue::kMusicComputersRoom, "ComputersRoom"},
    {3, "DeathRow", std::nullopt, "DeathRow"},
    {4, "MoneyVault", SceneCatalogue::kMusicMoneyVault, "MoneyVault"},
    {5, "GoldVault", std::nullopt, "GoldVault"},
    {6, "Arena_01", SceneCatalogue::kMusicArenas, ""},
    {7, "Arena_02", SceneCatalogue::kMusicArenas, ""},
    {8, "Arena_03", SceneCatalogue::kMusicArenas, ""},
    {9, "Arena_04", SceneCatalogue::kMusicArenas, ""},
    {10, "FinalVault", std::nullopt, ""},
}};

}  // namespace

const std::array<ProgressScene, 10>& SceneCatalogue::All() {
    return kScenes;
}

const ProgressScene* SceneCatalogue::Find(int code) {
    if (code < kFirstCode || code > kLastCode) return nullptr;
    // Code 7 gives index 6, the Arena_02 row.
    return &kScenes[static_cast<std::size_t>(code - kFirstCode)];
}

std::string SceneCatalogue::WithPlatform(std::string_view baseName, bool isPC) {
    std::string name(baseName);
    name += isPC ? kSuffixPC : kSuffixMobile;
    return name;
}

std::optional<std::string> SceneCatalogue::SceneName(int code, bool isPC) {
    const ProgressScene* scene = Find(code);
    if (scene == nullptr) return std::nullopt;
    return WithPlatform(scene->baseName, isPC);
}

std::optional<int> SceneCatalogue::CodeOf(std::string_view sceneName) {
    // With the length equal to base plus suffix, the two end tests cover the whole name:
    // "Arena_02_PC" is 8 + 3 = 11 characters and gives 7, while a bare "Arena_02" gives none.
    for (const ProgressScene& scene : kScenes)
        for (const std::string_view suffix : {kSuffixPC, kSuffixMobile})
            if (sceneName.size() == scene.baseName.size() + suffix.size() &&
                sceneName.starts_with(scene.baseName) && sceneName.ends_with(suffix))
                return scene.code;
    return std::nullopt;
}

std::optional<int> SceneCatalogue::HandOverMusic(int code) {
    const ProgressScene* scene = Find(code);
    return scene != nullptr ? scene->handOverMusic : std::nullopt;
}

std::string_view SceneCatalogue::DialogueWord(int code) {
    const ProgressScene* scene = Find(code);
    return scene != nullptr ? scene->dialogueWord : std::string_view{};
}

}  // namespace vb
