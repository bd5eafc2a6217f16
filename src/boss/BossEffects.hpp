#pragma once
// The boss's sounds and shakes go through the level's services, which a
// bare test room may lack; these helpers play nothing then.
#include "platform/audio/AudioSource.hpp"
#include "session/CameraShakeController.hpp"

namespace vb::boss {

void PlayEffect(const Ref<AudioSource>& source, int index);
void StopEffect(const Ref<AudioSource>& source, int index);
void Shake(const Ref<CameraShakeController>& shake, float intensity, float seconds);

}  // namespace vb::boss
