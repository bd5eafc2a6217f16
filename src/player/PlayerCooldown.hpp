#pragma once
// Sweeps the reload timer's round fill from full to empty once per reload
// time, over and over while the timer is shown.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Image.hpp"

namespace vb {

class PlayerHUD;

class PlayerCooldown : public Component {
  public:
    Ref<Image> cooldownImage;  // filled radially
    float cooldownTime = 1.0f;
    bool isCooldown = false;
    Ref<PlayerHUD> _playerHud;

    void Describe(Fields& f) override {
        f("cooldownImage", cooldownImage)("cooldownTime", cooldownTime);
    }
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vb
