/*
 * Decides where the main camera looks and in what order the world's renderers are drawn. After
 * each frame the virtual cameras follow their targets, and the winning one hands its position and
 * size to the main camera. CurrentView() then reads that camera and adds shake and drawn offset to
 * its own result, without writing them back to the camera.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <map>

#include "platform/Camera.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/VirtualCamera.hpp"
#include "platform/ui/Canvas.hpp"

namespace vb {

VB_SYSTEM(RenderSystem, 900);

const SpriteLibrary& RenderSystem::Sprites() {
    // A palette chosen before this first load waits in palette_ and is applied here.
    if (!sprites_) {
        sprites_ = SpriteLibrary::Load();
        sprites_->SetPalette(palette_);
    }
    return *sprites_;
}

void RenderSystem::SetPalette(const std::string& palette) {
    palette_ = palette;
    if (sprites_) sprites_->SetPalette(palette_);
}

void RenderSystem::Track(VirtualCamera* camera) {
    // Tracking a camera twice keeps one entry, so it follows once a frame and notes each step
    // once.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}
void RenderSystem::Untrack(VirtualCamera* camera) {
    std::erase(cameras_, camera);
}

VirtualCamera* RenderSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras_) {
        // The lower serial settles a tie, so the order of cameras_ does not matter: priorities 10,
        // 20, 20 with serials 1, 5, 3 give the camera with serial 3.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->Serial() < best->Serial()))
            best = v;
    }
    return best;
}

void RenderSystem::PhysicsStep(float) {
    for (VirtualCamera* v : cameras_) v->NoteStep();
}

void RenderSystem::AfterFrame() {
    if (cameras_.empty()) return;
    const float dt = static_cast<float>(engine_.clock().delta);
    const float fraction = static_cast<float>(engine_.clock().StepFraction());
    // A camera's follow may switch cameras off: walk a copy.
    const std::vector<VirtualCamera*> cameras = cameras_;
    for (VirtualCamera* v : cameras) v->UpdateFollow(dt, fraction);
    // Picked after the follow pass, since that pass may have switched the previous winner off.
    VirtualCamera* live = LiveVirtualCamera();
    Camera* cam = Camera::Main();
    if (!live || !cam) return;
    cam->transform().SetPosition(live->transform().Position());
    // A size of zero or less leaves the main camera's own zoom alone.
    if (live->orthographicSize > 0.0f) cam->orthographicSize = live->orthographicSize;
}

RenderSystem::View RenderSystem::CurrentView() {
    View v;
    v.screen = engine_.ScreenSize();
    v.camera = Camera::Main();
    if (!v.camera) return v;
    v.background = v.camera->backgroundColor;
    v.unitsPerPixel = v.camera->UnitsPerPixel();
    v.center = v.camera->transform().Position();
    if (VirtualCamera* live = LiveVirtualCamera())
        v.center += live->NoiseOffset(engine_.clock().realTime) + live->DrawnOffset();
    // The guard avoids dividing by zero. The product applies right to left: on an 800x600 screen
    // at 0.01 units per pixel, centred on (2, 1), the point (3, 1) becomes (1, 0), then (100, 0),
    // then (500, 300).
    if (v.unitsPerPixel > 0.0f)
        v.worldToScreen = Affine2D::Translate(v.screen * 0.5f) *
                          Affine2D::Scale({1.0f / v.unitsPerPixel, 1.0f / v.unitsPerPixel}) *
                          Affine2D::Translate(-v.center);
    if (auto* post = v.camera->GetComponent<PostProcessing>())
        if (post->IsActiveAndEnabled() && post->renderPostProcessing) v.post = post;
    return v;
}

std::vector<Renderer*> RenderSystem::WorldRenderers() {
    std::vector<Renderer*> out;
    for (Renderer* r : engine_.LiveComponents<Renderer>())
        if (!Canvas::Of(r->gameObject())) out.push_back(r);
    const std::vector<std::string> names = SortingLayers::Names();
    std::map<std::string, int, std::less<>> rank;
    for (std::size_t i = 0; i < names.size(); ++i) rank[names[i]] = static_cast<int>(i);
    // Names() throws unless "Default" is listed, so this finds its rank and does not insert a new
    // one.
    const int fallback = rank["Default"];
    const auto rankOf = [&](const Renderer* r) {
        auto it = rank.find(r->sortingLayer);
        return it == rank.end() ? fallback : it->second;
    };
    // The stable sort keeps renderers of equal layer and order in the sequence they were
    // collected.
    std::stable_sort(out.begin(), out.end(), [&](const Renderer* a, const Renderer* b) {
        const int ra = rankOf(a), rb = rankOf(b);
        if (ra != rb) return ra < rb;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace vb
