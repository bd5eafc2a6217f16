// Our saves against .NET's own BinaryFormatter (mono): it must read our files with every field
// equal, write the same bytes as we do for the same record, and we must read its files.
// Needs mono and mcs (scripts/setup --tests installs them); without them the tests fail.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>

#include "services/SaveData.hpp"
#include "services/SaveTestSupport.hpp"

namespace vb {
namespace {

using test::Quoted;
using test::ReadBytes;
using test::ReadText;
using test::WriteBytes;

const std::filesystem::path kSources = std::filesystem::path(VB_TEST_DATA) / ".." / "interop";

// The same dump format as the .NET side prints: one line per field in declaration order.
std::string Dump(const SaveData& data) {
    std::ostringstream out;
    // The other side compares or parses this text, so the order of fields and the spacing are part
    // of the format.
    for (const SaveData::Field& field : SaveData::Fields()) {
        out << field.name;
        std::visit(
            [&](auto pointer) {
                const auto& value = data.*pointer;
                using T = std::decay_t<decltype(value)>;
                // The branches must be constexpr, since each body compiles only for its own type.
                // The last one takes the type that is left, the skin dictionary.
                if constexpr (std::is_same_v<T, bool>) {
                    out << ' ' << (value ? 1 : 0);
                } else if constexpr (std::is_same_v<T, float>) {
                    // Printing the bits makes the comparison exact, with no decimal rounding: 1.0f
                    // becomes 1065353216.
                    out << ' ' << std::bit_cast<std::uint32_t>(value);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    out << ' ' << value;
                } else if constexpr (std::is_same_v<T, LanguageChange>) {
                    out << ' ' << static_cast<std::int32_t>(value);
                } else if constexpr (std::is_same_v<T, SerializableVector2>) {
                    out << ' ' << std::bit_cast<std::uint32_t>(value.playerX) << ' '
                        << std::bit_cast<std::uint32_t>(value.playerY);
                } else {
                    // The count comes first, then each name in hex and its flag; one bought skin
                    // "Ab" gives " 1 4162 1". Hex keeps a space within a name from splitting it in
                    // two.
                    out << ' ' << value.Count();
                    for (const auto& [key, unlocked] : value) {
                        out << ' ';
                        // As unsigned char a byte above 7F stays two digits; a negative char would
                        // print as a longer number and not fit the buffer of two digits and a
                        // terminator.
                        for (const unsigned char c : key) {
                            char hex[3];
                            std::snprintf(hex, sizeof hex, "%02X", c);
                            out << hex;
                        }
                        out << ' ' << (unlocked ? 1 : 0);
                    }
                }
            },
            field.member);
        out << '\n';
    }
    return out.str();
}

// Compiles the .NET peer once for the whole suite.
class SaveInterop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder();
        const std::string log = Quoted(*folder_ / "build.log");
        // The tools are looked for before compiling, so a missing one is named in plain words
        // instead of as a shell error. The problem is only stored here, and SetUp reports it for
        // each test.
        if (test::Run("command -v mono >/dev/null && command -v mcs >/dev/null") != 0) {
            problem_ =
                "mono and mcs are needed for this test and are missing: run scripts/setup --tests "
                "(Debian packages mono-runtime and mono-mcs)";
            return;
        }
        const std::string library =
            "mcs -nologo -target:library -out:" + Quoted(*folder_ / "Assembly-CSharp.dll") + " " +
            Quoted(kSources / "SaveData.cs") + " >" + log + " 2>&1";
        const std::string program = "mcs -nologo -r:" + Quoted(*folder_ / "Assembly-CSharp.dll") +
                                    " -out:" + Quoted(*folder_ / "Interop.exe") + " " +
                                    Quoted(kSources / "Interop.cs") + " >>" + log + " 2>&1";
        // The library must come first because the program refers to it; if it fails, the program
        // is not tried. The second command appends to the log, so the output of both is there to
        // be shown.
        if (test::Run(library) != 0 || test::Run(program) != 0) {
            problem_ = "compiling the .NET peer failed:\n" + ReadText(*folder_ / "build.log");
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls a peer that
        // was not built.
        if (!problem_.empty()) FAIL() << problem_;
    }

    // Runs the peer; fails the test with its error output when it does not succeed.
    static void Peer(const std::string& arguments) {
        const std::string log = Quoted(*folder_ / "peer.log");
        const int status = test::Run("mono " + Quoted(*folder_ / "Interop.exe") + " " + arguments +
                                     " >" + log + " 2>&1");
        // The assertion leaves only this function, not the test that called it.
        ASSERT_EQ(status, 0) << "mono Interop.exe " << arguments << "\n"
                             << ReadText(*folder_ / "peer.log");
    }
    static std::filesystem::path File(const std::string& name) { return *folder_ / name; }

    // One folder serves the whole suite, so the tests use different file names. An empty problem_
    // means that the peer was built.
    static test::TempFolder* folder_;
    static std::string problem_;
};

test::TempFolder* SaveInterop::folder_ = nullptr;
std::string SaveInterop::problem_;

TEST_F(SaveInterop, DotNetWritesANewRecordByteForByteAsWeDo) {
    Peer("defaults " + Quoted(File("defaults.bin")));
    // The peer fills in its own defaults, so this compares the initial values of both sides as
    // well as the layout.
    EXPECT_EQ(ReadBytes(File("defaults.bin")), EncodeSaveData(SaveData{}));
}

TEST_F(SaveInterop, DotNetReadsEveryFieldOfOurSave) {
    const SaveData sample = test::SampleSaveData();
    WriteBytes(File("ours.bin"), EncodeSaveData(sample));
    Peer("dump " + Quoted(File("ours.bin")) + " " + Quoted(File("ours.txt")));
    EXPECT_EQ(ReadText(File("ours.txt")), Dump(sample));
}

TEST_F(SaveInterop, WeReadEveryFieldOfADotNetSaveAndWriteItsBytes) {
    const SaveData sample = test::SampleSaveData();
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // before the peer opens it.
    std::ofstream(File("sample.txt")) << Dump(sample);
    Peer("write " + Quoted(File("sample.txt")) + " " + Quoted(File("theirs.bin")));
    const std::vector<std::uint8_t> theirs = ReadBytes(File("theirs.bin"));
    EXPECT_EQ(DecodeSaveData(theirs), sample);
    // Encodes the sample and not the decoded record, so this check does not depend on the one
    // above.
    EXPECT_EQ(EncodeSaveData(sample), theirs);
}

// Forty skins take the dictionary through several bucket sizes (3, 7, 17, 37, 89).
TEST_F(SaveInterop, ALargeSkinDictionaryGrowsAsDotNetsDoes) {
    SaveData many;
    for (int i = 0; i < 40; ++i) many.UnlockedSkins.Set("Skin" + std::to_string(i), i % 3 != 0);
    std::ofstream(File("many.txt")) << Dump(many);
    Peer("write " + Quoted(File("many.txt")) + " " + Quoted(File("many.bin")));
    const std::vector<std::uint8_t> theirs = ReadBytes(File("many.bin"));
    // Forty entries are more than 37 buckets are meant for, so the next size, 89, is reached; the
    // byte comparison below then requires the same from .NET.
    EXPECT_EQ(many.UnlockedSkins.HashSize(), 89);
    EXPECT_EQ(DecodeSaveData(theirs), many);
    EXPECT_EQ(EncodeSaveData(many), theirs);
}

}  // namespace
}  // namespace vb
