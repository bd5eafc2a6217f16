#include "world/doors/SecretDoor1ComputersRoom.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(SecretDoor1ComputersRoom);

namespace {
constexpr int kDoorEffect = 4;
}

void SecretDoor1ComputersRoom::OnStart() {
    _player = FindWithTag("Player");
}

void SecretDoor1ComputersRoom::OnContact(const Collision2D& collision) {
    if (!collision.gameObject->CompareTag("Player")) return;
    GameManager::Instance()->AudioManager()->PlaySoundEffects(*_audioSourceDoor, kDoorEffect);
    const Vec2 destination{nextPositionX, nextPositionY};
    _player->transform().SetPosition(destination);
    SaveSystem::LocalData().lastChackPointPos = destination;
    SaveSystem::Save();
}

}  // namespace vb
