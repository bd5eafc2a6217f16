#pragma once
// A player's hands on a game controller: presses, holds and tilts as a pad
// reports them (a frame each), and the d-pad walked to a button on the
// screen the way a player looking at it would, then A. Nothing here clicks or
// picks a button directly: whatever a test does with these, a pad could do.
#include <cmath>
#include <string>

#include "TestWorld.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb::test {

class PadHands {
  public:
    explicit PadHands(TestWorld& w, int pad = 0) : w_(w), pad_(pad) {}

    void Hold(PadButton b) {
        w_.PadPress(b, true, pad_);
        w_.Step();
    }
    void Release(PadButton b) {
        w_.PadPress(b, false, pad_);
        w_.Step();
    }
    void Tap(PadButton b) {
        Hold(b);
        Release(b);
    }
    void Tilt(PadAxis a, float value) {
        w_.PadTilt(a, value, pad_);
        w_.Step();
    }

    // The name of what the d-pad has chosen, or "".
    std::string Chosen() {
        const Selectable* s = w_.engine.GetSystem<UISystem>().Selected();
        return s ? s->gameObject().Name() : "";
    }
    // Walks the d-pad to the element: up or down to its row first, then along
    // it. False when it is not reached in a few dozen presses.
    bool Choose(GameObject& target) {
        UISystem& ui = w_.engine.GetSystem<UISystem>();
        for (int i = 0; i < 40; ++i) {
            const Selectable* s = ui.Selected();
            if (s && &s->gameObject() == &target && ui.ShowsFocus()) return true;
            if (!s) {
                Tap(PadButton::DpadDown);  // the first press chooses the top-left one
                continue;
            }
            const Vec2 d = Middle(target) - Middle(s->gameObject());
            // A slider keeps left and right to itself.
            const bool slider = dynamic_cast<const Slider*>(s) != nullptr;
            if (std::fabs(d.y) > 10.0f || slider) {
                Tap(d.y > 0 ? PadButton::DpadUp : PadButton::DpadDown);
            } else {
                Tap(d.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft);
            }
        }
        return false;
    }
    // Chooses the element and presses A on it.
    bool Press(GameObject& target) {
        if (!Choose(target)) return false;
        Tap(PadButton::A);
        return true;
    }

    static Vec2 Middle(const GameObject& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        return rect.LocalToScreen().Apply(rect.LocalRect().Center());
    }

  private:
    TestWorld& w_;
    int pad_;
};

}  // namespace vb::test
