#pragma once
// The drawn looks' pictures for one SDL renderer: each art file read once,
// each frame rasterised once at the size it is drawn at and kept as a
// texture while it is in use. Pictures not drawn lately are let go once they
// hold more than the budget, so a camera or a window that changes size does
// not pile them up. A file that cannot be used is said once in the log, by
// name, and the caller draws a placeholder instead.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace vb {

class ArtSheet;

class SdlArt {
  public:
    explicit SdlArt(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudget);
    ~SdlArt();
    SdlArt(const SdlArt&) = delete;
    SdlArt& operator=(const SdlArt&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no pixel lets anything through
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    // The frame of `file` (under assets/art/) at width x height, or null.
    const Picture* Get(std::string_view file, int frame, float cellAspect, int width, int height);
    // Lets go of what was not drawn this frame while the pictures hold more than the budget.
    void EndFrame();

    std::size_t Bytes() const { return bytes_; }
    std::size_t Pictures() const { return pictures_.size(); }

    static constexpr std::size_t kDefaultBudget = 24u << 20;

  private:
    const ArtSheet* Sheet(const std::string& file);
    void Report(const std::string& what, const std::string& why);

    using Key = std::tuple<std::string, int, int, int, int>;  // file, frame, aspect, w, h
    SDL_Renderer* renderer_;
    std::size_t budget_;
    std::map<std::string, std::unique_ptr<ArtSheet>, std::less<>> sheets_;  // null: unusable
    std::map<Key, Picture> pictures_;
    std::set<std::string> reported_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    unsigned generation_ = 0;
};

}  // namespace vb
