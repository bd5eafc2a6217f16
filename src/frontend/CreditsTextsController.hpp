#pragma once
// Ends the credits when their rolling text has run: the hook at the end of
// the text's animation calls TextsAnimation, which puts the menu back as the
// credits' close button does, without its click or wait.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class CreditsTextsController : public Component {
  public:
    Ref<GameObject> menuPanel;
    Ref<GameObject> creditsPanel;

    void Describe(Fields& f) override {
        f("menuPanel", menuPanel)("creditsPanel", creditsPanel);
        f.Operation("TextsAnimation", &CreditsTextsController::TextsAnimation);
    }

    void TextsAnimation();
};

}  // namespace vb
