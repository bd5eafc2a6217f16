// Scene files a modder gets wrong: each is refused with one message that names the file and the
// object (a template's child by its own path) and says what is wrong.
#include <gtest/gtest.h>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/SceneFile.hpp"

namespace vb::test {

// A class a scene holds once, as a level's session controller is.
class Director : public Component {};
VB_COMPONENT(Director);
VB_UNIQUE_IN_SCENE(Director);

namespace {

TEST(SceneMessages, MistakesAreRefusedWithTheFileTheObjectAndTheField) {
    const ScopedAssetRoot root{std::filesystem::path(VB_TEST_DATA) / "core"};
    TestWorld w;
    const struct {
        const char* file;
        std::vector<std::string> mentions;
    } cases[] = {
        {"number_overflow", {"number_overflow.json", "number overflow", "1e400"}},
        {"template_child", {"BadChild.json", "\"Shelf/Crate7/Lid/Hinge\"", "field \"frames\""}},
        {"template_child_set", {"template_child_set.json", "\"Crate8/Lid\"", "field \"frames\""}},
        {"negative_box", {"negative_box.json", "\"Wall\"", "field \"size\"", "negative"}},
        {"negative_circle", {"negative_circle.json", "\"Ball\"", "field \"radius\"", "negative"}},
        {"two_directors",
         {"two_directors.json", "\"Stage/Left\"", "\"Right\"", "\"Director\"", "only once"}},
    };
    for (const auto& c : cases) {
        ExpectRefused<SceneError>(
            [&] { w.engine.LoadSceneNow(std::string("messages/") + c.file); }, c.mentions, c.file);
    }
    // One of each is fine.
    EXPECT_NO_THROW(w.engine.LoadSceneNow("messages/one_director"));
}

}  // namespace
}  // namespace vb::test
