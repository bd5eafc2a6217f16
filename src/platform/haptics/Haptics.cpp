/*
 * Records each request, then forwards it to any device set.
 */
#include "platform/haptics/Haptics.hpp"

namespace vb {

VB_SYSTEM(Haptics, 60);

void Haptics::Play(HapticKind kind) {
    played_.push_back(kind);
    if (device_) device_->Play(kind);
}

}  // namespace vb
