#pragma once
// A plain door: always opens. It saves the progress code and the spawn one
// after the other, each with its own save.
#include "world/doors/LevelDoor.hpp"

namespace vb {

class NormalDoorController final : public LevelDoor {
  protected:
    void SaveNextScene(SaveData& save) override;
};

}  // namespace vb
