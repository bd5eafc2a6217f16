/*
 * Checks that the two DejaVu faces have a glyph for every character in the game's texts. The texts
 * are gathered with a note of where each came from, decoded from UTF-8 into code points, and
 * looked up one by one in each face. A failure therefore names the face, the character and the
 * place to correct.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Assets.hpp"

namespace vb::test {
namespace {

// Code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length of the sequence. For example, 0xC3
        // shifted right by 5 is 6, so it starts a sequence of two bytes; a byte that fits no
        // pattern gives 0.
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        // Only one byte is skipped after a bad start or a sequence cut off by the end of the text,
        // so decoding picks up again at the next byte.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits and each later byte adds six more. For 0xC3 0xA9 the mask
        // is 0x1F, which leaves 3, and 3 * 64 + 0x29 gives 0xE9.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// Every text a player reads: the locale tables and the dialogue lines.
std::vector<std::pair<std::string, std::string>> PlayerTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& e : std::filesystem::directory_iterator(Assets::Root() / "locales")) {
        // This file holds the list of languages and not a table of keys and texts, so its names
        // are added separately below.
        if (e.path().filename() == "locales.json") continue;
        const auto table = Assets::ParseJson(
            Assets::ReadText("locales/" + e.path().filename().string()), e.path().string());
        for (const auto& [key, text] : table.items())
            texts.emplace_back(e.path().filename().string() + " " + key, text.get<std::string>());
    }
    const auto names = Assets::ReadJson("locales/locales.json")["locales"];
    for (const auto& l : names) texts.emplace_back("locale name", l["name"].get<std::string>());
    const auto dialogue = Assets::Root() / "dialogue";
    if (std::filesystem::exists(dialogue))
        for (const auto& e : std::filesystem::directory_iterator(dialogue)) {
            std::ifstream in(e.path());
            std::string line;
            // Lines are taken raw, node names and all, and numbered from 1 as an editor shows
            // them.
            for (int n = 1; std::getline(in, line); ++n)
                texts.emplace_back(e.path().filename().string() + ":" + std::to_string(n), line);
        }
    return texts;
}

TEST(FontCoverage, TheDejaVuFacesDrawEveryCharacterOfEveryLanguage) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
        TTF_Font* font = TTF_OpenFont(file, 16);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        const auto texts = PlayerTexts();
        EXPECT_GT(texts.size(), 100u);
        int cyrillic = 0;
        for (const auto& [where, text] : texts)
            for (const char32_t cp : CodePoints(text)) {
                // Line breaks and tabs are layout and need no glyph.
                if (cp == '\n' || cp == '\r' || cp == '\t') continue;
                EXPECT_NE(cp, 0xFFFDu) << where << ": not UTF-8";
                // 0x400 to 0x4FF is the Cyrillic block; counting it shows that more than Latin
                // text was checked.
                if (cp >= 0x400 && cp < 0x500) ++cyrillic;
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)))
                    << file << " has no glyph U+" << std::hex << static_cast<unsigned>(cp)
                    << " for " << where;
            }
        EXPECT_GT(cyrillic, 0) << "the Russian texts were read";
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
}  // namespace vb::test
