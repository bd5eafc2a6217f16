#include "frontend/LocalSelector.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/localisation/Localization.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(LocalSelector);

void LocalSelector::ChangeLanguage(int newLanguageID) {
    StartSequence(SetNewLocal(newLanguageID));
}

Sequence LocalSelector::SetNewLocal(int languageId) {
    co_await Wait::Until([] { return Localization::Get().IsReady(); });
    // A number with no language (a control bound wrongly) must not reach the save.
    if (!Localization::Get().SelectLocale(languageId)) {
        Log::Warning("LocalSelector: there is no language number " + std::to_string(languageId));
        co_return;
    }
    SaveSystem::LocalData().id_local = static_cast<LanguageChange>(languageId);
    SaveSystem::Save();
}

}  // namespace vb
