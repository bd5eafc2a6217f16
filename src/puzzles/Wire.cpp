/*
 * Turns a pointer drag into a link between two wire ends. OnBeginDrag marks the end and the
 * controller, OnFrame redraws the line and reports a hovered end, and OnEndDrag reads that report
 * to decide on the link. A link lives on both ends, as a raised isSuccess and a reference to each
 * other, and ClearConnection undoes both sides.
 */
#include "puzzles/Wire.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/RectTransform.hpp"
#include "puzzles/WireTaskController.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Wire);

namespace {

bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The squared distance over all four channels is compared, so no root is needed: red apart by
    // 0.001 gives 0.000001, far above the limit, and counts as another colour.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void Wire::Describe(Fields& f) {
    f("IsLeftWire", IsLeftWire)("isSuccess", isSuccess)(
        "connectDistanceThreshold", connectDistanceThreshold)("CustomColor", CustomColor)(
        "_isDragStarted", _isDragStarted)("_wireTaskController", _wireTaskController)(
        "_lineRenderer", _lineRenderer)("_canvas", _canvas)("_image", _image)(
        "_connectedWire", _connectedWire)("_audioWire", _audioWire);
}

void Wire::OnCreate() {
    _image = GetComponent<Image>();
    _canvas = Canvas::Of(gameObject());
}

void Wire::OnStart() {
    if (GameObject* source = FindWithTag("AudioWire"))
        _audioWire = source->GetComponent<AudioSource>();
}

void Wire::OnFrame() {
    DrawLine();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (_canvas && rect && RectangleContainsScreenPoint(*rect, Input::MousePosition()))
        _wireTaskController->CurrentHoveredWire = this;
}

// A connected end keeps its line as it was: the left one drawn to where the
// drop was, the right one never drawn.
void Wire::DrawLine() {
    LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    line->SetPositionCount(2);
    if (_isDragStarted && _canvas) {
        line->SetPosition(0, transform().Position());
        line->SetPosition(1, _canvas->ScreenToWorldPoint(Input::MousePosition()));
    } else if (!isSuccess) {
        // Both points coincide, so the line has no length.
        line->SetPosition(0, {});
        line->SetPosition(1, {});
    }
}

void Wire::SetColor(Color color) {
    if (Image* image = _image.Get()) image->color = color;
    if (LineRenderer* line = _lineRenderer.Get()) line->startColor = line->endColor = color;
    CustomColor = color;
}

void Wire::ClearConnection() {
    isSuccess = false;
    // The partner is released as well, so clearing the other end afterwards finds nothing left to
    // undo.
    if (Wire* partner = _connectedWire.Get()) {
        partner->_connectedWire = nullptr;
        partner->isSuccess = false;
    }
    _connectedWire = nullptr;
}

void Wire::OnBeginDrag(const PointerEventData&) {
    if (!IsLeftWire || _wireTaskController->CurrentDraggedWire || isSuccess || _connectedWire ||
        _isDragStarted)
        return;
    _isDragStarted = true;
    _wireTaskController->CurrentDraggedWire = this;
}

void Wire::OnEndDrag(const PointerEventData&) {
    // After ButtonX has cancelled the drag, or OnBeginDrag has refused it for a right or linked
    // end, the flag is down and nothing may link.
    if (!_isDragStarted) return;
    Wire* hovered = _wireTaskController->CurrentHoveredWire.Get();
    if (hovered && CanConnectTo(*hovered)) {
        isSuccess = true;
        if (AudioSource* source = _audioWire.Get())
            PlayEffect(source, Fx::WireConnected);
        hovered->isSuccess = true;
        hovered->_connectedWire = this;
        _connectedWire = hovered;
    }
    // Done with or without a link, since either mark left standing would make OnBeginDrag refuse
    // the next drag.
    _isDragStarted = false;
    _wireTaskController->CurrentDraggedWire = nullptr;
}

bool Wire::CanConnectTo(const Wire& other) const {
    // The distance runs between the two ends, not from the pointer, and the limit itself still
    // passes: at 8.0, ends 8.0 apart link and ends 8.1 apart do not.
    return SameColor(other.CustomColor, CustomColor) && !other.IsLeftWire &&
           !other._connectedWire &&
           Vec2::Distance(transform().Position(), other.transform().Position()) <=
               connectDistanceThreshold;
}

}  // namespace vb
