#pragma once
// Pointer events of the UI. A component that wants them also derives from
// the handler interfaces below; the UI delivers each event to the first
// component along the hit element and its parents that handles it:
//   OnPointerDown / OnPointerUp   on press and release (the release goes to
//                                 the component that got the press);
//   OnPointerClick                on a release over the component that got
//                                 the press;
//   OnBeginDrag / OnDrag / OnEndDrag  once the pointer has moved a few
//                                 pixels while pressed, on every move after,
//                                 and on release;
//   OnPointerEnter / OnPointerExit  as the mouse comes over it and leaves.
// The mouse is pointer -1 and each touch has its own id, so two fingers
// can hold two joysticks at once.
#include "platform/Math.hpp"

namespace vb {

struct PointerEventData {
    int pointerId = -1;
    Vec2 position{};       // screen pixels, origin bottom-left
    Vec2 delta{};          // since the last event of this pointer
    Vec2 pressPosition{};  // where the press began
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace vb
