// The one reload rule of every asset cache: what was found is handed out
// again until the next scene load, which takes a file edited meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestWorld.hpp"
#include "platform/Assets.hpp"
#include "platform/dialogue/DialogueFile.hpp"
#include "platform/timeline/Timeline.hpp"

namespace vb::test {
namespace {

// One kind of cached file. The text must be valid for each version, and what is read must differ
// between versions, or the test could not tell an old copy from a new one.
struct CachedKind {
    const char* name;
    const char* file;  // under the data folder
    std::function<std::string(int version)> text;
    std::function<std::string()> read;  // what the cache hands out, in words
};

// Each read goes through the public loader of its kind and turns the result into a string, so one
// test body serves them all.
const CachedKind kKinds[] = {
    {"a JSON document", "probe/doc.json",
     [](int v) { return "{\"version\": " + std::to_string(v) + "}"; },
     [] { return Assets::ReadJson("probe/doc.json")["version"].dump(); }},
    {"a timeline", "timelines/Probe.json",
     [](int v) { return "{\"length\": " + std::to_string(v) + ", \"tracks\": []}"; },
     [] { return std::to_string(Timeline::Load("Probe")->length); }},
    {"a dialogue file", "dialogue/Probe.txt",
     [](int v) { return "[Start]\nGuide: line " + std::to_string(v) + "\n"; },
     [] { return DialogueFile::Load("Probe")->Nodes().front().lines.front().text; }},
};

TEST(AssetCache, AnEditIsTakenAtTheNextSceneLoadAndAFailedReadKeepsNothing) {
    for (const CachedKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::filesystem::path folder = TestFolder("asset-cache");
        const std::filesystem::path file = folder / kind.file;
        std::filesystem::create_directories(file.parent_path());
        const auto write = [&](const std::string& text, int ageSeconds) {
            // The temporary stream closes at the end of this statement, so no late write can
            // change the time set next. The ages 30, 20, 10 and 0 give each version a newer time
            // than the last, even when all are written within one tick of the file clock.
            std::ofstream(file) << text;
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::seconds(ageSeconds));
        };
        write(kind.text(1), 30);
        ScopedAssetOverlay overlay(folder);
        const std::string first = kind.read();

        write(kind.text(2), 20);
        EXPECT_EQ(kind.read(), first) << "kept until the next scene load";
        Assets::CheckFilesAgain();
        const std::string second = kind.read();
        EXPECT_NE(second, first);

        // Text that none of the three kinds can parse. The check must notice the edit and drop the
        // good copy instead of handing it out.
        write("not what it should be", 10);
        Assets::CheckFilesAgain();
        EXPECT_THROW(kind.read(), AssetError);
        EXPECT_THROW(kind.read(), AssetError) << "a refused file is not kept";
        // No new check is asked for here. The failed reads left nothing in the cache, so the next
        // read goes to the file and finds version 2 again.
        write(kind.text(2), 0);
        EXPECT_EQ(kind.read(), second);
    }
}

}  // namespace
}  // namespace vb::test
