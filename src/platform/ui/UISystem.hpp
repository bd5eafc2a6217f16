#pragma once
// The UI's share of the frame. In the systems' frame phase (after the
// components' OnFrame) it turns the mouse (left button) and the frame's
// touches (InputState::TouchEvents) into pointer events for the elements
// under them; after
// every frame it writes the elements' world positions into their transforms
// and the selectables' state tints into their graphics.
//
// What is under a point: the canvases from the top one down, and in each the
// elements from the last drawn to the first; the first element that is a
// raycast target and holds the point. An open drop-down list takes every
// press first.
//
// The keyboard and game controllers (the UI's input actions, InputBindings):
// right after input is polled, before any component's frame, the arrows or
// the d-pad move the choice among the selectables the pointer could click at
// their middle (so a panel over another keeps the choice to itself), to the
// nearest one that way (by the gaps between their edges, a gap sideways
// counting half), round to the far side at an edge; the first press
// with nothing chosen chooses the top-left one (but not a way back, where
// there is anything else, so that confirm does not close a panel at once;
// the same holds below wherever the first one is chosen). Confirm (Return, A) submits
// the chosen one. Back (Escape, the controller's Back or B) goes to the
// chosen one first (an open list closes), else presses the top button marked
// `isCancel`. Whatever the UI takes that way it consumes, so the game's own
// readers of those keys do not see them in that frame; with nothing to take,
// the keys are left to the game. The chosen one is drawn with a ring while
// the keyboard is in use, and when it can no longer be reached (its panel
// closed, another opened over it) the first one that can is chosen; moving
// the mouse (not a controller's aim, Gamepads.hpp) hides the ring and leaves
// the choice where it is.
#include <map>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace vb {

class Canvas;
class Dropdown;
class Selectable;
class UIBehaviour;

class UISystem : public System {
  public:
    using System::System;

    void InputPolled() override;
    void Frame() override;
    void AfterFrame() override;

    // The selectable the keyboard has chosen, or null.
    Selectable* Selected() const { return selected_.Get(); }
    void Select(Selectable* selectable);
    // Whether the ring around the chosen one shows (the keyboard is in use).
    bool ShowsFocus() const { return showFocus_ && selected_.Get(); }
    // The selectables the keyboard can reach now, top-left first.
    std::vector<Selectable*> Reachable();

    // Live canvases and selectables sign in and out here, so that a frame
    // need not look through every component for them.
    void Track(Canvas* canvas);
    void Untrack(Canvas* canvas);
    void Track(Selectable* selectable);
    void Untrack(Selectable* selectable);

    // Every text of the interface is drawn at its size times this: the one
    // place a text-size setting turns (1 is the size the scenes give; kept
    // within [0.5, 3]). Texts still fit their frames, smaller or broken into
    // lines as needed (render/TextLayout.hpp).
    float TextScale() const { return textScale_; }
    void SetTextScale(float scale);

    // The top raycast target under a screen point, or null.
    UIBehaviour* Raycast(Vec2 screen);
    // Whether the mouse is over an element that catches it.
    bool IsPointerOverUI();
    // Canvases at the top of their trees, in drawing order.
    std::vector<Canvas*> RootCanvases();
    // Every live UI element of a canvas, in drawing order.
    std::vector<UIBehaviour*> Elements(Canvas& canvas);
    void SyncTransforms();

    static constexpr float kDragThreshold = 3.0f;

  private:
    struct Pointer {
        bool pressed = false;
        bool dragging = false;
        bool swallowed = false;  // the press closed a drop-down list
        Vec2 position{};
        Vec2 pressPosition{};
        Ref<Component> down, up, click, drag, hover;
    };
    void Press(int id, Vec2 at);
    void Move(int id, Vec2 at);
    // Without `click`, the pointer lets go but presses nothing (a cancelled touch).
    void Release(int id, Vec2 at, bool click = true);
    void Hover(Pointer& p, int id, Vec2 at);
    void PollMouse();
    bool CanReach(Selectable& s);
    Selectable* Nearest(Selectable& from, Vec2 direction, const std::vector<Selectable*>& among);
    static Selectable* FirstChoice(const std::vector<Selectable*>& reachable);
    void Navigate();
    template <class F>
    void Deliver(const char* what, F&& f);

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::map<int, Pointer> pointers_;
    Ref<Selectable> selected_;
    bool showFocus_ = false;
    bool mouseSeen_ = false;
    Vec2 mouseAt_{};
    float textScale_ = 1.0f;
};

}  // namespace vb
