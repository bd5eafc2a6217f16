/*
 * Moves the player within the loaded scene on contact and saves the new spawn, with no condition,
 * transition or scene load.
 */
#include "world/doors/SecretDoor1ComputersRoom.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(SecretDoor1ComputersRoom);

namespace {
}

// The lookup by tag replaces whatever the scene put in _player, and contact later moves that
// object.
void SecretDoor1ComputersRoom::OnStart() {
    _player = FindWithTag("Player");
}

void SecretDoor1ComputersRoom::OnContact(const Collision2D& collision) {
    if (!collision.gameObject->CompareTag("Player")) return;
    PlayEffect(_audioSourceDoor, Fx::SecretDoor);
    // One value serves both the move and the spawn, so the two cannot differ.
    const Vec2 destination{nextPositionX, nextPositionY};
    _player->transform().SetPosition(destination);
    SaveSystem::LocalData().lastChackPointPos = destination;
    SaveSystem::Save();
}

}  // namespace vb
