#pragma once
// Sets the mouse pointer's picture when the level starts, and again while
// the pointer is over this object's collider; leaving the collider brings
// back the system's pointer.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Cursor.hpp"

namespace vb {

class CursorController : public Component {
  public:
    // A sprite look name, drawn as the pointer.
    std::string cursorTexture;
    // The picture's active point, in pixels from its top-left corner.
    Vec2 cursorHotSpot{};
    CursorMode cursorMode = CursorMode::Auto;

    void Describe(Fields& f) override {
        f("cursorTexture", cursorTexture)("cursorHotSpot", cursorHotSpot)("cursorMode", cursorMode);
    }
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override { pointerOver_ = false; }

    void OnMouseEnter();
    void OnMouseExit();

  private:
    bool PointerOverCollider() const;

    bool pointerOver_ = false;
};

}  // namespace vb
