#pragma once
// Helpers for the save tests: a record with a non-default value in every field, and running a
// command.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/TempFolder.hpp"
#include "services/SaveData.hpp"

namespace vb::test {

// Every field away from its initial value, and skins with non-ASCII names and a false entry.
inline SaveData SampleSaveData() {
    SaveData data;
    for (const SaveData::Field& field : SaveData::Fields()) {
        if (const auto* flag = std::get_if<bool SaveData::*>(&field.member)) {
            data.*(*flag) = !(data.*(*flag));
        }
    }
    data.musicVolume = 0.25f;
    data.sfxVolume = 0.7f;
    data.id_local = LanguageChange::RU;
    data.selectedSkin = 3;
    data.dereDeviScene = 7;
    data.lastChackPointPos = {-12.5f, 3.1f};
    data.numberOfCoins = 123456;
    data.UnlockedSkins.Set("Robber", true);
    data.UnlockedSkins.Set("Guarda Noturno", false);
    data.UnlockedSkins.Set("Grabador \xC3\xB1", true);         // ñ
    data.UnlockedSkins.Set("\xD0\x92\xD0\xBE\xD1\x80", true);  // Вор
    data.UnlockedSkins.Set("\xE2\x98\x85 Gold", true);         // ★ Gold
    return data;
}

// Runs a shell command; returns its exit status (-1 when it did not exit normally).
inline int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace vb::test
