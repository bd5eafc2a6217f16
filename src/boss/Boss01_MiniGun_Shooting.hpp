#pragma once
// The hook on the boss's "MiniGun_Shooting" state: when the spray ends the spark goes out.
#include "boss/Boss01_StateHook.hpp"

namespace vb {

class Boss01_MiniGun_Shooting final : public Boss01_StateHook {
  public:
    Boss01_MiniGun_Shooting() : Boss01_StateHook("MiniGun_Shooting", false) {}
};

}  // namespace vb
