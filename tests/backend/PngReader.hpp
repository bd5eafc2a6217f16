#pragma once
// Reads back the PNGs the game writes (8-bit RGBA, stored deflate blocks),
// checking every checksum on the way, with code of its own so that a fault
// in the writer cannot hide in a shared helper.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vb::test {

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

inline std::uint32_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& png) {
    const auto fail = [](const std::string& why) -> DecodedPng {
        throw std::runtime_error("bad PNG: " + why);
    };
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin()))
        return fail("signature");
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
               (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    };
    DecodedPng out;
    std::vector<std::uint8_t> z;
    bool ended = false;
    for (std::size_t at = 8; at < png.size();) {
        if (at + 12 > png.size()) return fail("truncated chunk");
        const std::uint32_t len = be32(at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (at + 12 + len > png.size()) return fail("chunk past the end");
        if (BitwiseCrc(&png[at + 4], len + 4) != be32(at + 8 + len)) return fail("CRC of " + type);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(data));
            out.height = static_cast<int>(be32(data + 4));
            if (png[data + 8] != 8 || png[data + 9] != 6) return fail("not 8-bit RGBA");
        } else if (type == "IDAT") {
            z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                     png.begin() + static_cast<std::ptrdiff_t>(data + len));
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended || out.width <= 0 || out.height <= 0) return fail("missing IHDR or IEND");
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8)
        return fail("zlib header");
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return fail("deflate block");
        last = z[at] & 1;
        if ((z[at] >> 1) != 0) return fail("a block that is not stored");
        const unsigned n = z[at + 1] | (z[at + 2] << 8), nn = z[at + 3] | (z[at + 4] << 8);
        if ((n ^ 0xFFFFu) != nn || at + 5 + n > z.size()) return fail("stored block length");
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(at + 5 + n));
        at += 5 + n;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (at + 4 > z.size() ||
        ((b << 16) | a) != ((std::uint32_t{z[at]} << 24) | (std::uint32_t{z[at + 1]} << 16) |
                            (std::uint32_t{z[at + 2]} << 8) | z[at + 3]))
        return fail("Adler-32");
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    if (raw.size() != (row + 1) * static_cast<std::size_t>(out.height)) return fail("image size");
    for (int y = 0; y < out.height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * (row + 1);
        if (raw[start] != 0) return fail("row filter");
        out.rgba.insert(out.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(start + 1 + row));
    }
    return out;
}

inline DecodedPng ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": not written");
    return DecodePng(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// How many different colours the picture has.
inline std::size_t DistinctColours(const DecodedPng& png) {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4)
        seen.push_back((std::uint32_t{png.rgba[i]} << 16) | (std::uint32_t{png.rgba[i + 1]} << 8) |
                       png.rgba[i + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace vb::test
