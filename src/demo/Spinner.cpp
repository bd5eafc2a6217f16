/*
 * Adds a turn and an input-driven move each frame, both scaled by frame time.
 */
#include "demo/Spinner.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(Spinner);

void Spinner::OnFrame() {
    const float dt = Time::DeltaTime();
    transform().SetLocalRotation(transform().LocalRotation() + degreesPerSecond * dt);
    const Vec2 input{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    // Normalising keeps diagonals at moveSpeed: (1, 1) becomes about (0.71, 0.71).
    transform().Translate(input.Normalized() * moveSpeed * dt);
}

}  // namespace vb
