/*
 * Reacts to the player entering the checkpoint's trigger: shows the display, plays the sound and
 * stores the spawn position. The sound source is looked up once at start, by tag.
 */
#include "session/CheckpointController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(CheckpointController);

namespace {
}

void CheckpointController::OnStart() {
    if (GameObject* source = FindWithTag("AudioCheckPoint"))
        _audioSourceCheckpoint = source->GetComponent<AudioSource>();
}

void CheckpointController::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Show(checkpointHudAnim, true);
    if (AudioSource* source = _audioSourceCheckpoint.Get())
        PlayEffect(source, Fx::CheckpointReached);
    // The spawn is always the checkpoint's own position, whoever walks in where.
    SaveSystem::LocalData().lastChackPointPos = transform().Position();
    // Must follow the assignment above, or the save would be written with the previous spawn
    // position.
    SaveSystem::Save();
}

}  // namespace vb
