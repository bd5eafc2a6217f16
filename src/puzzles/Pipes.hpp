#pragma once
// One piece of the pipe puzzle. It starts at one of its candidate angles,
// drawn at random, and turns a quarter to the left at each click; it is
// placed while it stands at one of its correct angles, and tells the
// scene's PipesController whenever that changes.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class PipesController;

class Pipes final : public Component {
  public:
    int possibleRotations = 2;
    bool isPlaced = false;
    Ref<PipesController> _pipesController;
    std::vector<float> pipesRotations{0, 90, 180, 270};
    // One or two angles, whole degrees from 0 to 359; a straight piece has two.
    std::vector<float> correctRotation;
    Ref<AudioSource> _audioSourceButton;

    void Describe(Fields& f) override;
    void OnStart() override;
    void RotatePipe();

    // An angle as the piece reads its own: folded into 0..359 and rounded to
    // the nearest whole degree, halves to the even one.
    static int ReadAngle(float degrees);
    bool IsAtCorrectAngle() const;

  private:
    void Place();
};

}  // namespace vb
