#pragma once
// Lights: a global light level and point lights, drawn as darkness over the
// world with lit areas in it.
//
// A scene takes part in lighting once it holds a GlobalLight2D, live or not;
// without one the world is drawn in full light, as before lights existed.
// With one, each point of the world gets the light of the global lights that
// are live and on (colour times intensity; none: black) plus that of every
// point light that is live, on and near enough, clamped to white, and the
// world's colours are multiplied by it. A room whose lights go out turns its
// global light off or down; what is left (the player's own light, an
// emergency lamp) lights only what is near it. Switching the global light's
// object off darkens the scene rather than lighting it.
//
// A point light gives `intensity` * (1 - (d / radius)^2)^2 of its colour at
// distance d: full at its centre, fading to nothing at the radius without a
// hard edge. Lights add up; where their sum passes white it stays white.
//
// The darkness is drawn after the world's renderers and before world-space
// canvases (life bars and prompts stay readable), post-processing and the
// screen's user interface: a grid of screen cells whose corners carry the
// light there, multiplied over the picture. The SDL window and the headless
// screenshot draw it alike.
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/Geometry.hpp"

namespace vb {

class Engine;
class ShapePainter;

struct LightField {
    struct Point {
        Vec2 position;
        Color color;
        float radius = 0.0f;
        float intensity = 0.0f;
    };
    bool inUse = false;  // the scene has a global light: draw the darkness
    Color ambient = Color::Black();
    std::vector<Point> points;

    // The light at a world point, each channel 0 to 1 (alpha is 1).
    Color At(Vec2 world) const;
};

// The lights of the engine's scenes as they stand now.
LightField GatherLights(Engine& engine);

// Darkens what the painter holds: `view` maps world to screen pixels over a
// screen of `screen` pixels, `center` and `unitsPerPixel` say what it shows.
void DrawDarkness(const LightField& field, const Affine2D& worldToScreen, Vec2 center, Vec2 screen,
                  float unitsPerPixel, ShapePainter& painter);

}  // namespace vb
