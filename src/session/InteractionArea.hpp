#pragma once
// "Use" near a thing. Every interactive thing of the floors (the computer,
// the power panel, the arenas plate, the drinking fountain, the characters
// who talk) is a trigger area that, while the player stands in it, shows its
// use button on the screen and, on PC, its "E" balloon; the button, or E on
// PC, then uses the thing, and walking away takes both off the screen.
//
// One rule says when a use may act (GameAllowsUse): never behind the pause
// panel, never while a cutscene runs, never while anyone but the thing's own
// panel stops the clock (so the arenas plate's E may close the panel it
// opened). A use the rule forbids does nothing, from the key or from the
// button's binding, and while it forbids the button and the balloon stay off
// the screen: they come back by themselves, for a player still in the area,
// once it allows again (the end of a cutscene that put them away, say).
//
// Each thing lends the field its scenes name the button by, says what
// the use does (Act) and, where it differs, when the area offers it and what
// E does.
#include <string_view>
#include <utility>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class InteractionArea : public Component {
  public:
    // A clock stop as ClockStops names it: its holder and its reason.
    using ClockStop = std::pair<const Object*, std::string_view>;

    Ref<GameObject> interactionBalloonE;  // PC only
    bool enteredTrigger = false;
    bool isPC = true;

    // The rule, for this area or for a button bound elsewhere that opens a
    // thing's panel. `own` is that thing's own stop, which does not count.
    static bool GameAllowsUse(ClockStop own = {});
    bool MayUse() const { return GameAllowsUse(OwnClockStop()); }

    // The use, as the scene binds the button's press: nothing when the rule forbids.
    void Interaction();

    // Shows or hides a thing's panel that stops the clock while it is open: the
    // panel holds the clock for `reason` in its own name, and hiding it lets go.
    static void ShowPanel(GameObject& panel, std::string_view reason, bool shown);

    void OnCreate() final;
    void OnTriggerEnter(Collider2D& other) final;
    void OnTriggerExit(Collider2D& other) final;
    void OnAfterFrame() final;

  protected:
    // The button, under the name the thing's scenes use; it may be unset.
    virtual Ref<GameObject>& UseButton() = 0;
    // What using the thing does.
    virtual void Act() = 0;
    // E went down with the player in the area and the rule allowing a use.
    virtual void KeyPressed() { Act(); }
    // Runs when the object is made, once the platform is known.
    virtual void Created() {}
    // Whether the area offers its use now (a solved puzzle offers nothing); a
    // player who walks in while it does not is not counted in.
    virtual bool Offers() const { return true; }
    // Whether the button shows besides the balloon (not over a talk already open).
    virtual bool ShowsButton() const { return true; }
    virtual void PlayerEntered() {}
    virtual void PlayerLeft() {}
    // After every frame, before the controls are set and E is read.
    virtual void EveryFrame() {}
    // The stop the thing's own panel holds while it is open, if it has one.
    virtual ClockStop OwnClockStop() const { return {}; }

  private:
    void ShowControls();
};

}  // namespace vb
