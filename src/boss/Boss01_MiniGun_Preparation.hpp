#pragma once
// The hook on the boss's "MiniGun_Preparation" state: after the wind-up the spark lights.
#include "boss/Boss01_StateHook.hpp"

namespace vb {

class Boss01_MiniGun_Preparation final : public Boss01_StateHook {
  public:
    Boss01_MiniGun_Preparation() : Boss01_StateHook("MiniGun_Preparation", true) {}
};

}  // namespace vb
