// Scene files a modder gets wrong: each is refused with one message that names the file and the
// object (a template's child by its own path) and says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/SceneFile.hpp"
#include "platform/storage/TempFolder.hpp"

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
        // Numbers the physics and the navigation would refuse, with an assertion that names no
        // file, or that would write past Recast's buffers.
        {"far_position", {"far_position.json", "\"Hero\"", "\"position\"", "-100000 to 100000"}},
        {"huge_rotation", {"huge_rotation.json", "\"Hero\"", "\"rotation\""}},
        {"huge_scale", {"huge_scale.json", "\"Hero\"", "\"scale\""}},
        {"negative_drag", {"negative_drag.json", "\"Crate\"", "field \"linearDrag\"", "0 to"}},
        {"huge_drag", {"huge_drag.json", "\"Crate\"", "field \"linearDrag\"", "float's range"}},
        {"int_overflow", {"int_overflow.json", "\"Sparks\"", "field \"maxParticles\"", "whole number from"}},
        {"tiny_cells", {"tiny_cells.json", "\"cellSize\" must be at least 1/16"}},
        {"far_apart_maps", {"far_apart_maps.json", "tile maps", "above 4096 a side"}},
        {"fine_cells_far_out", {"fine_cells_far_out.json", "tile maps", "too fine"}},
        // A value of the wrong type names its key and its file.
        {"tag_number", {"tag_number.json", "\"Hero\"", "\"tag\" must be a string"}},
        {"base_number", {"base_number.json", "\"base\" must be a scene's name"}},
        {"deep", {"deep.json", "nests deeper than 64"}},
        {"long_key", {"long_key.json", "unknown key", "…"}},
    };
    // Made here: one nests twenty thousand levels deep, one has a key a page long.
    const TempFolder made;
    std::filesystem::create_directories(made / "scenes" / "messages");
    std::ofstream(made / "scenes" / "messages" / "deep.json")
        << "{\"objects\": " << std::string(20000, '[') << std::string(20000, ']') << "}";
    std::ofstream(made / "scenes" / "messages" / "long_key.json")
        << "{\"objects\": [{\"" << std::string(5000, 'k') << "\": 1}]}";
    const ScopedAssetOverlay overlay{made.path()};
    for (const auto& c : cases) {
        const std::string message = ExpectRefused<SceneError>(
            [&] { w.engine.LoadSceneNow(std::string("messages/") + c.file); }, c.mentions, c.file);
        // A message quotes a bad value in part, whatever its size.
        EXPECT_LT(message.size(), 300u) << message;
    }
    // One of each is fine.
    EXPECT_NO_THROW(w.engine.LoadSceneNow("messages/one_director"));
}

}  // namespace
}  // namespace vb::test
