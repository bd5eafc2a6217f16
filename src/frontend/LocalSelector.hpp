#pragma once
// Changes the game's language: waits until the localisation system is
// ready, selects the available locale at the language's number (the order of
// LanguageChange) and saves the choice as id_local.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class LocalSelector : public Component {
  public:
    void Describe(Fields& f) override {
        f.Operation("ChangeLanguage", &LocalSelector::ChangeLanguage);
    }

    void ChangeLanguage(int newLanguageID);

  private:
    Sequence SetNewLocal(int languageId);
};

}  // namespace vb
