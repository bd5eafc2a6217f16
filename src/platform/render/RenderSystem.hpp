#pragma once
// The drawing side of one engine: its shared materials, its sprite looks,
// the pointer's picture, and the virtual cameras, which steer the main
// camera after every frame (after the components' OnAfterFrame) and note
// their targets after every physics step (after the world's step).
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/Geometry.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb {

class Camera;
class PostProcessing;
class Renderer;
class VirtualCamera;

class RenderSystem : public System {
  public:
    using System::System;

    MaterialLibrary& Materials() { return materials_; }
    // assets/sprites.json, read on first use.
    const SpriteLibrary& Sprites();
    // The looks' palette (SpriteLook.hpp), chosen before or after they are read.
    void SetPalette(const std::string& palette);
    const std::string& Palette() const { return palette_; }
    CursorState& CursorPicture() { return cursor_; }

    void PhysicsStep(float step) override;
    void AfterFrame() override;

    // The live virtual camera with the highest priority (the first made wins a tie).
    VirtualCamera* LiveVirtualCamera() const;
    // Live virtual cameras sign in and out here.
    void Track(VirtualCamera* camera);
    void Untrack(VirtualCamera* camera);

    struct View {
        Camera* camera = nullptr;  // none: only canvases are drawn
        Vec2 screen{};
        Vec2 center{};  // where the view looks, shake included
        float unitsPerPixel = 0.0f;
        Color background = Color::Black();
        Affine2D worldToScreen;                // the drawn view, shake included
        const PostProcessing* post = nullptr;  // set while post-processing is on
    };
    View CurrentView();

    // Live renderers outside canvases, in drawing order: sorting layer rank,
    // then sorting order, then creation.
    std::vector<Renderer*> WorldRenderers();

  private:
    std::vector<VirtualCamera*> cameras_;
    MaterialLibrary materials_;
    std::optional<SpriteLibrary> sprites_;
    std::string palette_;
    CursorState cursor_;
};

}  // namespace vb
