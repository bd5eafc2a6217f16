#pragma once
// One wire end of the wire puzzle. A left end is dragged: its line follows
// the pointer, and letting go over the right end of the same colour, near
// enough, connects the two. Right ends are only targets. Every end tells the
// controller when the pointer is over it; the controller never forgets the
// last one, so a drop over empty space still reaches the end passed last.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace vb {

class WireTaskController;

class Wire final : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    bool IsLeftWire = false;
    bool isSuccess = false;
    float connectDistanceThreshold = 8.0f;  // world units
    Color CustomColor = Color::Clear();
    bool _isDragStarted = false;
    Ref<WireTaskController> _wireTaskController;
    Ref<LineRenderer> _lineRenderer;
    Ref<Canvas> _canvas;
    Ref<Image> _image;
    Ref<Wire> _connectedWire;
    Ref<AudioSource> _audioWire;

    bool IsSuccess() const { return isSuccess; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void SetColor(Color color);
    void ClearConnection();

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData&) override {}
    void OnEndDrag(const PointerEventData& e) override;

  private:
    void DrawLine();
    bool CanConnectTo(const Wire& other) const;
};

}  // namespace vb
