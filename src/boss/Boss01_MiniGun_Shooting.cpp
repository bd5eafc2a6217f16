/*
 * Registers the hook as a component; its behaviour comes from Boss01_StateHook.
 */
#include "boss/Boss01_MiniGun_Shooting.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Boss01_MiniGun_Shooting);

}  // namespace vb
