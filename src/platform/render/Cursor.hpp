#pragma once
// The mouse pointer's picture: a sprite look drawn at the pointer with its
// hot spot (pixels from the picture's top-left corner) on the pointer's
// point, or the system's own arrow. A look unit is 32 pixels.
#include <string>

#include "platform/Fields.hpp"

namespace vb {

enum class CursorMode { Auto, ForceSoftware };

struct CursorState {
    std::string picture;  // empty: the system's pointer
    Vec2 hotSpot{};
    CursorMode mode = CursorMode::Auto;
    bool visible = true;
};

class Cursor {
  public:
    // An empty picture brings back the system's pointer.
    static void SetCursor(const std::string& picture, Vec2 hotSpot, CursorMode mode);
    static void SetVisible(bool visible);
    static const CursorState& Current();

    static constexpr float kPixelsPerUnit = 32.0f;
};

template <>
struct FieldTraits<CursorMode> {
    static void Read(const Json& j, CursorMode& v, FieldReader& r) {
        if (j == "Auto" || j == 0) {
            v = CursorMode::Auto;
        } else if (j == "ForceSoftware" || j == 1) {
            v = CursorMode::ForceSoftware;
        } else {
            r.Fail("expected \"Auto\" or \"ForceSoftware\"");
        }
    }
    static Json Write(CursorMode v) { return v == CursorMode::Auto ? "Auto" : "ForceSoftware"; }
};

}  // namespace vb
