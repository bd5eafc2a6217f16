/*
 * Loads the scenes of one build, PC or mobile, and lays out their texts with the real fonts in
 * each available locale, failing on any that outgrows its box. Collect walks a loaded scene once
 * and records boxes, styles and locale keys; CheckScene then selects the locales in turn and turns
 * those keys into words. Boxes are therefore taken before the first locale is selected and reused
 * for the rest. The final count guards against a run that passes because it found little to
 * measure.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ServicesWorld.hpp"
#include "backend/sdl/TtfFonts.hpp"
#include "frontend/KeyBindingButton.hpp"
#include "frontend/StoreController.hpp"
#include "platform/InputBindings.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/dialogue/LineView.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "player/PickupFeed.hpp"
#include "services/SaveNotice.hpp"

namespace vb::test {
namespace {

// Every text a player may read in a scene, measured with the font it is
// drawn with, in every language, in the frame it is drawn in (at 1280 x 720):
// a label's own locale entry, the entries code puts into it, the options of
// a drop-down list and the texts of a video's cards.
class TextFit : public ::testing::TestWithParam<bool> {
  protected:
    // One box and the style drawn in it, both in screen pixels. Words that depend on the language
    // are held as keys or as the dialogue flag, and CheckScene looks them up again for each
    // locale.
    struct Shown {
        std::string where;
        Vec2 box;
        TextStyle style;
        std::set<std::string> keys;  // locale entries
        std::string plain;           // words of its own, when it has no entry
        bool dialogue = false;       // shows every dialogue line of the language
    };

    // The entries code may give a label, by the component that writes it.
    void AddCodeKeys(Engine& engine, std::map<const Text*, std::set<std::string>>& extra) {
        // A binding button is measured with the name of every key the English file lists, whatever
        // is bound now, because rebinding can put any of them on its label.
        std::set<std::string> keyNames{"controls.press"};
        for (const auto& [key, _] : Assets::ReadJson("locales/en.json").items())
            if (key.starts_with("controls.key.")) keyNames.insert(key);
        // Entries are gathered by label, so when several components write to one Text their keys
        // merge in one set. An unset label reference is skipped.
        engine.ForEachObject([&](GameObject& o) {
            for (KeyBindingButton* b : o.GetComponents<KeyBindingButton>())
                if (b->label) extra[b->label.Get()].insert(keyNames.begin(), keyNames.end());
            for (StoreController* st : o.GetComponents<StoreController>())
                if (st->equipText)
                    extra[st->equipText.Get()].insert(
                        {StoreController::kEquipKey, StoreController::kEquippedKey});
            for (PickupFeed* feed : o.GetComponents<PickupFeed>())
                if (feed->line)
                    for (const PickupSign& sign : feed->signs)
                        if (!sign.localisationKey.empty())
                            extra[feed->line.Get()].insert(sign.localisationKey);
            for (SaveNotice* n : o.GetComponents<SaveNotice>())
                if (n->_noticeText)
                    extra[n->_noticeText.Get()].insert({"save.notSavingWrite", "save.notSavingRead",
                                                        "save.notSavingInUse", "save.keptAside"});
        });
    }

    // The extra map is filled first, because the walk below looks up each Text in it by address.
    // An object with no RectTransform, or with no layout yet, is passed over whole, along with any
    // drop-down or video player on it.
    std::vector<Shown> Collect(Engine& engine) {
        std::map<const Text*, std::set<std::string>> extra;
        AddCodeKeys(engine, extra);
        std::vector<Shown> out;
        engine.ForEachObject([&](GameObject& o) {
            const RectTransform* rt = o.GetComponent<RectTransform>();
            if (!rt || !rt->GetLayout()) return;
            const Affine2D toScreen = rt->LocalToScreen();
            const Rect own = rt->LocalRect();
            // Font sizes are in the object's own units, and the vertical scale turns them into
            // pixels: a size of 20 under a scale of 1.5 asks for 30.
            const float scale = toScreen.ScaleY();
            for (const Text* t : o.GetComponents<Text>()) {
                const TextStyle style = t->Style(t->fontSize * scale);
                Shown s{o.Path(), t->TextBox(toScreen, own, style.pixelSize).Size(), style, {}, {}};
                if (!t->localisationKey.empty()) s.keys.insert(t->localisationKey);
                // Code may replace a label's own entry at run time, so both are kept and each must
                // fit.
                if (auto it = extra.find(t); it != extra.end())
                    s.keys.insert(it->second.begin(), it->second.end());
                // The text stored in the scene counts only for a label with no entry from either
                // source.
                if (s.keys.empty()) s.plain = t->text;
                // The line of a dialogue panel.
                if (const LineView* view = o.GetComponentInParent<LineView>();
                    view && view->_lineText.Get() == t) {
                    // The node lines take the place of the label's entries. The stored text may
                    // still be in plain, but CheckScene ignores it once dialogue is set.
                    s.keys.clear();
                    s.dialogue = true;
                    // Revealed a letter at a time, a line must fit at its size.
                    s.style.shrinkFloor = 1.0f;
                }
                // A line that counts coins reads "+1" up to "+99".
                if (const PickupFeed* feed = o.GetComponentInParent<PickupFeed>();
                    feed && feed->line.Get() == t)
                    s.plain = "+99";
                out.push_back(std::move(s));
            }
            for (const Dropdown* d : o.GetComponents<Dropdown>()) {
                // Each option is held to the box of the drop-down's caption, whichever option is
                // selected now.
                Shown s{o.Path() + " (list)",
                        toScreen.Bounds(Dropdown::CaptionBox(own)).Size(),
                        Dropdown::Style(d->fontSize * scale),
                        {},
                        {}};
                s.keys.insert(d->optionKeys.begin(), d->optionKeys.end());
                out.push_back(std::move(s));
            }
            for (const VideoPlayer* v : o.GetComponents<VideoPlayer>()) {
                if (!v->clip) continue;
                for (const VideoCard& card : v->clip.data->cards)
                    for (const VideoItem& item : card.items) {
                        // An item without a key has no words to look up.
                        if (item.key.empty()) continue;
                        // Full screen, the clip's frame is the screen's 1280 x 720.
                        TextStyle style;
                        style.pixelSize = item.fontSize;
                        style.bold = item.bold;
                        out.push_back(
                            {v->clip.name + " " + item.key, item.box, style, {item.key}, {}});
                    }
            }
        });
        return out;
    }

    // Whether a dialogue node (Speaker_LANGUAGE_Scene, or ..._Scene_Platform)
    // is one a scene plays: its scene, and its build if it names one.
    static bool PlaysIn(const std::string& node, const std::string& scene) {
        const auto first = node.find('_');
        // In a name with no underscore, first is npos and first + 1 wraps to 0, so this search
        // fails too and the name is rejected below.
        const auto second = node.find('_', first + 1);
        if (second == std::string::npos) return false;
        const std::string rest = node.substr(second + 1);  // Scene or Scene_Platform
        // For scene BankEntry_PC, a rest of BankEntry_PC matches exactly and BankEntry matches as
        // a prefix. BankEntry_Mobile does neither, and the added underscore keeps BankEntry from
        // matching a scene such as BankEntryOld_PC.
        return rest == scene ||
               (rest.find('_') == std::string::npos && scene.starts_with(rest + "_"));
    }

    void CheckScene(const std::string& scene) {
        ServicesWorld world{"textfit", GetParam()};
        world.w.engine.LoadSceneNow(scene);
        // Run two frames before collecting, since Collect drops objects that have no layout.
        world.w.Step(2);
        Engine& engine = world.w.engine;
        Localization& l10n = engine.GetSystem<Localization>();
        const std::vector<Shown> shown = Collect(engine);
        EXPECT_FALSE(shown.empty()) << scene;
        for (int i = 0; i < static_cast<int>(l10n.AvailableLocales().size()); ++i) {
            // A failed assertion here leaves only this function; the test goes on with the next
            // scene.
            ASSERT_TRUE(l10n.SelectLocale(i));
            const std::string code = l10n.AvailableLocales()[static_cast<std::size_t>(i)].code;
            for (const Shown& s : shown) {
                std::vector<std::pair<std::string, std::string>> texts;  // what, words
                // Placeholders such as {Dash} are replaced by key names first, because the names
                // are what takes up room on the screen.
                for (const std::string& key : s.keys)
                    texts.emplace_back(key, FillKeyNames(l10n.GetString(key), l10n,
                                                         engine.GetSystem<InputBindings>()));
                // Words without an entry are the same in every language, so they are measured
                // once, with the first locale.
                if (!s.plain.empty() && i == 0 && !s.dialogue) texts.emplace_back("", s.plain);
                if (s.dialogue)
                    for (const DialogueNode& node : DialogueFile::Load(code)->Nodes()) {
                        // Only lines this scene can play are held to its panel; other scenes may
                        // give theirs a different box.
                        if (!PlaysIn(node.name, scene)) continue;
                        for (const DialogueLine& line : node.lines)
                            texts.emplace_back(
                                node.name,
                                FillKeyNames(line.text, l10n, engine.GetSystem<InputBindings>()));
                    }
                for (const auto& [key, words] : texts) {
                    ++measured_;
                    const TextLayout layout = LayOutText(fonts_, words, s.box, s.style);
                    EXPECT_TRUE(layout.fits)
                        << scene << ": " << s.where << " [" << code << "] " << key << " \"" << words
                        << "\" needs " << layout.size.x << " x " << layout.size.y << " px at "
                        << layout.pixelSize << " px in " << s.box.x << " x " << s.box.y;
                }
            }
        }
        // Errors the engine counted while loading, stepping or switching locale fail the scene
        // even when its texts fit.
        EXPECT_EQ(engine.ErrorCount(), 0);
    }

    TtfFonts fonts_;
    // Adds up over all scenes of one build. Each parameter gets a fixture of its own, so PC and
    // mobile must each pass the minimum.
    int measured_ = 0;
};

TEST_P(TextFit, EveryTextOfEverySceneFitsItsFrameInTheSevenLanguages) {
    const bool mobile = GetParam();
    for (const auto& name : Assets::ReadJson("scenes.json")["scenes"]) {
        const std::string scene = name.get<std::string>();
        // Only the other build's scenes are left out; a scene with no platform suffix is checked
        // in both.
        if (scene.ends_with(mobile ? "_PC" : "_Mobile")) continue;
        SCOPED_TRACE(scene);
        CheckScene(scene);
    }
    EXPECT_GT(measured_, 1000);
}

INSTANTIATE_TEST_SUITE_P(Builds, TextFit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test
