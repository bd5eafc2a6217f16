#pragma once
// Demo: plays the room's short cutscene (a courier walks in, the alarm light
// comes on, the hatch slides open with its sound, and a signal tints the
// courier when it arrives), then plays it again a little later, or at once
// on C.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/timeline/TimelineDirector.hpp"

namespace vb {

class DemoCutscene : public Component {
  public:
    Ref<TimelineDirector> _director;
    Ref<SpriteRenderer> _courier;
    Color arrivedColor{1.0f, 0.82f, 0.25f, 1.0f};
    float replayDelay = 2.0f;  // real seconds after the end
    int signals = 0;
    int plays = 0;

    void Describe(Fields& f) override {
        f("_director", _director)("_courier", _courier)("arrivedColor", arrivedColor)(
            "replayDelay", replayDelay)("signals", signals)("plays", plays);
        f.Operation("CutsceneStarted", &DemoCutscene::CutsceneStarted)
            .Operation("CourierArrived", &DemoCutscene::CourierArrived);
    }

    void CutsceneStarted();
    void CourierArrived();
    void OnStart() override;
    void OnFrame() override;

  private:
    Sequence ReplayLater();
    SequenceHandle replay_;
};

}  // namespace vb
