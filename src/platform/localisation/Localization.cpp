/*
 * Looks up interface texts in per-locale JSON tables and tells listeners when texts have to be
 * drawn again. The list of locales is read on first need, through LoadLocales, which the lookups
 * and the selection call before they touch locales_. GetString and GetStringIn take a table from
 * Table and fall back to the key itself, with ReportMissing keeping the log to one warning per
 * locale and key. Listeners are called from SelectLocale and, after a change of bindings, from
 * EndOfFrame.
 */
#include "platform/localisation/Localization.hpp"

#include "platform/Assets.hpp"
#include "platform/InputBindings.hpp"
#include "platform/Log.hpp"

namespace vb {

VB_SYSTEM(Localization, 50);

// Reads the list once. Without the file there are simply no locales, and that result is kept too;
// a malformed list throws before loaded_ is set, so the next call tries again.
void Localization::LoadLocales() {
    if (loaded_) return;
    if (!Assets::Exists("locales/locales.json")) {
        loaded_ = true;
        return;
    }
    const nlohmann::json& j = Assets::ReadJson("locales/locales.json");
    const std::string file = Assets::Path("locales/locales.json").string();
    if (!j.is_object() || !j.contains("locales") || !j["locales"].is_array())
        throw AssetError(file + ": expected {\"locales\": [{\"code\": …, \"name\": …}, …]}");
    // Filled aside and moved in at the end, so an entry that throws halfway leaves locales_ as it
    // was.
    std::vector<Locale> locales;
    for (const auto& l : j["locales"]) {
        if (!l.is_object() || !l.contains("code") || !l["code"].is_string())
            throw AssetError(file + ": every locale needs a \"code\"");
        if (l.contains("name") && !l["name"].is_string())
            throw AssetError(file + ": a locale's \"name\" is its name in words");
        // A locale without a name goes by its code.
        locales.push_back(
            {l["code"].get<std::string>(), l.value("name", l["code"].get<std::string>())});
    }
    locales_ = std::move(locales);
    loaded_ = true;
}

const std::vector<Locale>& Localization::AvailableLocales() {
    LoadLocales();
    return locales_;
}

const Locale* Localization::SelectedLocale() {
    LoadLocales();
    return selected_ >= 0 && selected_ < static_cast<int>(locales_.size()) ? &locales_[selected_]
                                                                           : nullptr;
}

bool Localization::SelectLocale(int index) {
    LoadLocales();
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    selected_ = index;
    // Selecting the locale that is already selected notifies as well; selected_ is set first, so
    // listeners that call GetString get the new texts.
    Notify(locales_[index]);
    return true;
}

void Localization::Notify(const Locale& locale) {
    // A listener may remove itself: walk a copy.
    const auto listeners = listeners_;
    // The copy also means that a listener removed during the walk is still called this time, and
    // one added during it is not.
    for (const auto& [id, listener] : listeners) listener(locale);
}

void Localization::EndOfFrame() {
    ready_ = true;
    const int changes = engine_.GetSystem<InputBindings>().Changes();
    if (changes == bindingChanges_) return;
    // Noted before the listeners run: if one of them changes the bindings, the count differs again
    // at the next end of frame and they are told then.
    bindingChanges_ = changes;
    const Locale* locale = SelectedLocale();
    // With nothing selected the texts come from the first locale, so that is the one to announce.
    if (!locale && !locales_.empty()) locale = &locales_.front();
    if (locale) Notify(*locale);
}

const nlohmann::json& Localization::Table(const Locale& locale) {
    static const nlohmann::json empty = nlohmann::json::object();
    const std::string file = "locales/" + locale.code + ".json";
    // A missing file is not recorded as broken, so each key asked of it gets its own warning.
    if (!Assets::Exists(file)) return empty;
    // A table that cannot be read costs its texts (each label shows its key), told once for
    // the file rather than once for every label that asks.
    std::string problem;
    try {
        const nlohmann::json& table = Assets::ReadJson(file);
        if (table.is_object()) return table;
        problem = Assets::Path(file).string() + ": a locale table is one object of texts";
    } catch (const AssetError& e) {
        problem = e.what();
    }
    // insert() reports true only the first time a file goes in, which keeps this to one error per
    // table.
    if (reportedBroken_.insert(file).second)
        Log::Error(problem + "; the " + locale.code + " texts show as their keys");
    return empty;
}

std::string Localization::GetString(const std::string& key) {
    const Locale* locale = SelectedLocale();
    if (!locale) locale = AvailableLocales().empty() ? nullptr : &locales_.front();
    if (!locale) return key;
    const nlohmann::json& table = Table(*locale);
    const auto it = table.find(key);
    // A value that is not a string counts as missing. There is no second try in the first locale's
    // table.
    if (it != table.end() && it->is_string()) return it->get<std::string>();
    ReportMissing(locale->code, key);
    return key;
}

void Localization::ReportMissing(const std::string& code, const std::string& key) {
    // A table that cannot be read was told once already, for all its keys.
    if (reportedBroken_.count("locales/" + code + ".json")) return;
    if (reportedMissing_.emplace(code, key).second)
        Log::Warning("the " + code + " locale table has no text for \"" + key + "\"");
}

std::string Localization::GetStringIn(const std::string& code, const std::string& key) {
    for (const Locale& locale : AvailableLocales()) {
        if (locale.code != code) continue;
        const nlohmann::json& table = Table(locale);
        const auto it = table.find(key);
        if (it != table.end() && it->is_string()) return it->get<std::string>();
        ReportMissing(code, key);
        return key;
    }
    // No locale has this code: the selected locale's text is used instead.
    return GetString(key);
}

int Localization::AddListener(Listener listener) {
    // Ids count up from 1 and are not handed out again after a removal, so a stale id cannot
    // remove a later listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Localization::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace vb
