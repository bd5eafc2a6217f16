#pragma once
// What the level's panels share: a trigger area that, while the player
// stands in it, shows the on-screen interact button and, on PC, the "E"
// balloon; on PC the E key then does what the button does. Each panel says
// what the interaction is and when the area offers it.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class InteractionArea : public Component {
  public:
    // Shown while the player is in the area; the scene binds its press to Interaction.
    Ref<GameObject> InteractButton;
    Ref<GameObject> interactionBalloonE;
    bool enteredTrigger = false;
    bool isPC = true;

    virtual void Interaction() = 0;

    void OnCreate() final;
    void OnTriggerEnter(Collider2D& other) final;
    void OnTriggerExit(Collider2D& other) final;
    void OnAfterFrame() final;

  protected:
    // Runs when the object is made, once the platform is known.
    virtual void Created() {}
    // Whether the player walking in is offered the interaction.
    virtual bool Offers() const { return true; }
    // The E key went down with the player in the area and the game running.
    virtual void KeyPressed() { Interaction(); }
    void ShowControls(bool shown);
};

}  // namespace vb
