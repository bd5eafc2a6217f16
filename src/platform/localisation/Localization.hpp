#pragma once
// The localisation system: an ordered list of available locales, the
// selected one, and a table of interface texts per locale
// (assets/locales/locales.json lists them in order; assets/locales/CODE.json
// holds each table as {"key": "text"}).
//
// Like the system the game was designed on, it initialises itself
// asynchronously: it is not ready in the frame the engine starts, only from
// the end of that frame on, so start-up code waits for IsReady().
//
// Until a locale is selected the first one's texts are used. Selecting a
// locale calls every listener at once, inside SelectLocale: labels and
// lists that name keys (Text, Dropdown) redraw in the same frame. A key
// missing from the selected table reads as the key itself and is reported
// once per locale as a warning; it never stops anything.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace vb {

struct Locale {
    std::string code;  // "en", "pt-BR", …
    std::string name;  // the language's own name, for menus
};

class Localization : public System {
  public:
    explicit Localization(Engine& engine) : System(engine) {}

    bool IsReady() const { return ready_; }
    const std::vector<Locale>& AvailableLocales();
    // -1 until a locale is selected.
    int SelectedIndex() const { return selected_; }
    const Locale* SelectedLocale();
    // Out-of-range indices select nothing and return false.
    bool SelectLocale(int index);
    // The text of `key` in the selected locale; the key itself when missing.
    std::string GetString(const std::string& key);
    // The text of `key` in the locale with that code, whichever is selected.
    std::string GetStringIn(const std::string& code, const std::string& key);
    // Every key and text of a locale's table (tests, tools).
    const nlohmann::json& Table(const Locale& locale);
    void ReportMissing(const std::string& code, const std::string& key);

    // Called after every change of the selected locale, and at the end of a frame in which
    // the key bindings changed (texts may name keys).
    using Listener = std::function<void(const Locale&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

    void EndOfFrame() override;

    // The facade game code calls.
    static Localization& Get() { return Engine::Current().GetSystem<Localization>(); }

  private:
    void LoadLocales();

    void Notify(const Locale& locale);
    bool ready_ = false;
    int bindingChanges_ = 0;  // InputBindings::Changes() when the listeners last heard
    bool loaded_ = false;
    int selected_ = -1;
    int nextListener_ = 1;
    std::vector<Locale> locales_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::set<std::pair<std::string, std::string>> reportedMissing_;  // (locale, key)
    std::set<std::string> reportedBroken_;  // tables that cannot be read, told once each
};

}  // namespace vb
