/*
 * Turns one puzzle piece and keeps the controller's count of placed pieces in step with it. At the
 * start the piece takes a random candidate angle and is judged once; after that each click turns
 * it and judges it again. isPlaced remembers the last verdict, so only a change of verdict reaches
 * PipesController.
 */
#include "puzzles/Pipes.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "puzzles/PipesController.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Pipes);

namespace {
constexpr float kTurn = 90.0f;

// fmod keeps the sign of its input, hence the extra turn for negatives: -90 becomes 270, and 450
// becomes 90.
float Fold(float degrees) {
    const float folded = std::fmod(degrees, 360.0f);
    return folded < 0 ? folded + 360.0f : folded;
}
}  // namespace

void Pipes::Describe(Fields& f) {
    f("possibleRotations", possibleRotations)("isPlaced", isPlaced)(
        "_pipesController", _pipesController)("pipesRotations", pipesRotations)(
        "correctRotation", correctRotation)("_audioSourceButton", _audioSourceButton);
    f.Operation("RotatePipe", &Pipes::RotatePipe);
}

int Pipes::ReadAngle(float degrees) {
    // nearbyint rounds halves to even under the default rounding mode; 359.5
    // and up come out as 360, which is 0 again.
    const int rounded = static_cast<int>(std::nearbyint(Fold(degrees)));
    return rounded % 360;
}

bool Pipes::IsAtCorrectAngle() const {
    // A piece with no correct angle listed never counts as placed.
    if (correctRotation.empty()) return false;
    const float angle = static_cast<float>(ReadAngle(transform().Rotation()));
    if (angle == correctRotation[0]) return true;
    return possibleRotations >= 2 && correctRotation.size() >= 2 && angle == correctRotation[1];
}

void Pipes::OnStart() {
    _pipesController = FindObjectOfType<PipesController>();
    // Overwrites any earlier value, so the list alone decides whether a second angle counts.
    possibleRotations = static_cast<int>(correctRotation.size());
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceButton = source->GetComponent<AudioSource>();
    if (!pipesRotations.empty()) {
        const int pick = Random::Range(0, static_cast<int>(pipesRotations.size()));
        transform().SetLocalRotation(pipesRotations[static_cast<std::size_t>(pick)]);
    }
    if (IsAtCorrectAngle()) Place();
}

void Pipes::RotatePipe() {
    // Kept within a turn, so a piece clicked all evening reads as well as a new one.
    transform().SetLocalRotation(Fold(transform().LocalRotation() + kTurn));
    if (AudioSource* source = _audioSourceButton.Get())
        PlayEffect(source, Fx::PipeTurned);
    const bool correct = IsAtCorrectAngle();
    // A turn between two correct angles, say from 0 to 90, takes neither branch: the piece stays
    // placed and is not counted twice.
    if (correct && !isPlaced) {
        Place();
    } else if (!correct && isPlaced) {
        isPlaced = false;
        _pipesController->WrongMove();
    }
}

void Pipes::Place() {
    isPlaced = true;
    _pipesController->CorrectMove();
}

}  // namespace vb
