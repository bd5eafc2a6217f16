/*
 * Keeps textures of art frames, keyed by file, frame, cell aspect and pixel size, so that drawing
 * the same thing again costs a lookup. Get finds or builds a picture, reading the file through
 * Sheet the first time, and stamps it with the current frame number. EndFrame trims idle pictures
 * by that stamp and then moves the number on, so it belongs after a frame's drawing. Failures are
 * stored as well as successes, and Get answers null for them.
 */
#include "backend/sdl/SdlArt.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/sdl/ArtRaster.hpp"
#include "platform/Assets.hpp"
#include "platform/Log.hpp"

namespace vb {

SdlArt::SdlArt(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes), generation_(Assets::Generation()) {}

// Has to run while the renderer still lives, since the textures belong to it.
SdlArt::~SdlArt() {
    for (auto& [_, p] : pictures_) SDL_DestroyTexture(p.texture);
}

void SdlArt::Report(const std::string& what, const std::string& why) {
    if (reported_.insert(what).second)
        Log::Error("art/" + what + " " + why + ": drawn as a magenta placeholder");
}

// A null entry is stored for a file that cannot be used, so it is not read again until the data
// folder changes.
const ArtSheet* SdlArt::Sheet(const std::string& file) {
    if (auto it = sheets_.find(file); it != sheets_.end()) return it->second.get();
    std::unique_ptr<ArtSheet> sheet;
    const std::string relative = "art/" + file;
    if (!Assets::Exists(relative)) {
        Report(file, "is missing");
    } else {
        try {
            sheet = std::make_unique<ArtSheet>(Assets::ReadText(relative));
        } catch (const ArtError& e) {
            Report(file, e.what());
        } catch (const AssetError&) {
            Report(file, "cannot be read");
        }
    }
    return sheets_.emplace(file, std::move(sheet)).first->second.get();
}

const SdlArt::Picture* SdlArt::Get(std::string_view file, int frame, float cellAspect, int width,
                                   int height) {
    if (generation_ != Assets::Generation()) {
        // Another data folder: its files may differ from those read.
        generation_ = Assets::Generation();
        for (auto& [_, p] : pictures_) SDL_DestroyTexture(p.texture);
        pictures_.clear();
        sheets_.clear();
        bytes_ = 0;
    }
    // The aspect is kept to a thousandth, enough to tell any two sheets' cells apart.
    const int aspect = static_cast<int>(std::lround(cellAspect * 1000.0f));
    Key key{std::string(file), frame, aspect, width, height};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    const ArtSheet* sheet = Sheet(std::get<0>(key));
    if (!sheet) return nullptr;
    Picture picture;
    picture.lastUsed = frame_;
    {
        try {
            SDL_Surface* s = sheet->Rasterise(frame, cellAspect, width, height);
            picture.opaque = true;
            // Stops at the first pixel whose alpha, the fourth byte in RGBA32, is below 255.
            for (int y = 0; y < s->h && picture.opaque; ++y) {
                const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < s->w; ++x)
                    if (row[x * 4 + 3] != 255) {
                        picture.opaque = false;
                        break;
                    }
            }
            picture.texture = SDL_CreateTextureFromSurface(renderer_, s);
            picture.bytes = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
            SDL_FreeSurface(s);
            if (!picture.texture)
                Report(std::get<0>(key), std::string("cannot be made a texture (") +
                                             SDL_GetError() + ")");
        } catch (const ArtError& e) {
            // The frame number joins the name, so several bad frames of one sheet are reported
            // separately.
            Report(std::get<0>(key) + (frame >= 0 ? " (frame " + std::to_string(frame) + ")" : ""),
                   e.what());
        }
    }
    if (!picture.texture) picture.bytes = 0;
    bytes_ += picture.bytes;
    // std::map nodes do not move, so the pointer given out holds until EndFrame drops the picture
    // or a change of data folder clears the map.
    auto it = pictures_.emplace(std::move(key), picture).first;
    return it->second.texture ? &it->second : nullptr;
}

void SdlArt::EndFrame() {
    // A frame that could not be made is tried again only when it is drawn again.
    std::erase_if(pictures_, [&](const auto& p) { return !p.second.texture && p.second.lastUsed < frame_; });
    if (bytes_ > budget_) {
        // The longest unused go first.
        std::vector<std::map<Key, Picture>::iterator> idle;
        // Pictures drawn in this frame are not candidates, so the total may stay above the budget.
        // With a budget of 24 MiB and seven idle pictures of 1024 by 1024, 4 MiB each, the oldest
        // goes and the loop stops at exactly 24.
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second.lastUsed < frame_ && it->second.texture) idle.push_back(it);
        std::sort(idle.begin(), idle.end(),
                  [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        for (auto it : idle) {
            if (bytes_ <= budget_) break;
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            // Erasing from a std::map leaves the other collected iterators valid.
            pictures_.erase(it);
        }
    }
    ++frame_;
}

}  // namespace vb
