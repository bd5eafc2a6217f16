/*
 * Turns mouse, touch and key input into calls on UI components, and keeps the layout, the
 * keyboard's choice and the tints current around each frame. A pointer event goes from Press, Move
 * or Release through Raycast to an element, then FindHandler climbs to a component that takes it
 * and Deliver makes the call. `pointers_` carries a press from its start to its release, with id
 * -1 for the mouse and the touch's own id otherwise. Handlers are kept as Refs and looked up again
 * by As before a call. Navigate works on the layout of the previous frame, so AfterFrame must sync
 * the transforms before it judges what can be reached.
 */
#include "platform/ui/UISystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/InputBindings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UIBehaviour.hpp"

namespace vb {

VB_SYSTEM(UISystem, 800);

void UISystem::SetTextScale(float scale) {
    // The finite test comes first because clamping a NaN gives NaN back. An infinite scale becomes
    // 1, while 5 becomes 3 and 0.1 becomes 0.5.
    textScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f;
}

namespace {

// A canvas nested in another fails this test, so FindHandler climbs on through it to the outer
// one.
bool IsRootCanvasObject(const GameObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && Canvas::Of(o) == c;
}

// The first live component along the element and its parents (up to the
// canvas) that handles the event.
template <class I>
Component* FindHandler(UIBehaviour* hit) {
    // Empty screen gives no handler, which lets the callers pass on a failed Raycast as it is.
    if (!hit) return nullptr;
    for (GameObject* o = &hit->gameObject(); o; o = o->Parent()) {
        // On one object the first matching component wins. Since the search starts at the element
        // hit, a press on a label inside a button reaches the button, and two kinds of event from
        // one press may end at different components.
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
        // Tested after the object's own components, so a handler on the canvas object itself still
        // gets the event.
        if (IsRootCanvasObject(*o)) break;
    }
    return nullptr;
}

// The component was found at an earlier event and may have gone or been switched off since; then
// this gives null and the event is dropped.
template <class I>
I* As(const Ref<Component>& r) {
    Component* c = r.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

bool Holds(const GameObject& o, Vec2 screen) {
    const auto layout = RectTransform::LayoutOf(o);
    if (!layout) return false;
    const Affine2D m = layout->canvas->CanvasToScreen() * layout->toCanvas;
    // An element squashed to nothing, with a scale of 0 for instance, has no inverse transform and
    // so holds no point.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    // The point is brought into the element's own space, so a turned or scaled element is tested
    // by its true shape and not by its bounding box.
    return layout->rect.Contains(m.Inverse().Apply(screen));
}

// Parents come before their children and siblings keep their order, which is the drawing order;
// Raycast depends on it when it reads the list backwards. An inactive object cuts off its whole
// subtree.
void Collect(GameObject& o, std::vector<UIBehaviour*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (auto* ui = dynamic_cast<UIBehaviour*>(c.get()); ui && ui->IsActiveAndEnabled())
            out.push_back(ui);
    for (GameObject* child : o.Children()) Collect(*child, out);
}

// The middle of an object's rectangle on the screen.
std::optional<Vec2> ScreenMiddle(const GameObject& o) {
    const auto layout = RectTransform::LayoutOf(o);
    if (!layout) return std::nullopt;
    return (layout->canvas->CanvasToScreen() * layout->toCanvas).Apply(layout->rect.Center());
}

// An object's rectangle on the screen, as the edges of its corners.
std::optional<Rect> ScreenRect(const GameObject& o) {
    const auto layout = RectTransform::LayoutOf(o);
    if (!layout) return std::nullopt;
    const Affine2D m = layout->canvas->CanvasToScreen() * layout->toCanvas;
    // Starts inside out, so the first corner sets all four edges.
    Rect out{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    // All four corners are needed for a turned element: a square of side 10 turned by 45 degrees
    // gives a box about 14.1 wide and high.
    for (const Vec2 t : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        const Vec2 p = m.Apply(layout->rect.At(t));
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return out;
}

// How far apart two rectangles lie along an axis: 0 where they overlap.
float Gap(const Rect& a, const Rect& b, Vec2 axis) {
    // Projects the rectangle onto the axis. A negative axis swaps the ends, hence the min and max:
    // x from 10 to 30 along {-1, 0} spans -30 to -10.
    const auto span = [&](const Rect& r) {
        const float x0 = r.min.x * axis.x, x1 = r.max.x * axis.x;
        const float y0 = r.min.y * axis.y, y1 = r.max.y * axis.y;
        return std::pair{std::min(x0, x1) + std::min(y0, y1), std::max(x0, x1) + std::max(y0, y1)};
    };
    const auto [a0, a1] = span(a);
    const auto [b0, b1] = span(b);
    // With spans 0 to 10 and 25 to 40 the gap is 15. When they overlap both differences are
    // negative and the 0 wins.
    return std::max({0.0f, b0 - a1, a0 - b1});
}

// An object counts as within itself.
bool Within(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

// Works from the top down, because a child's layout is computed from its parent's. When
// SyncTransform returns true, the layout is computed again before the children use it.
void SyncTree(GameObject& o, const RectTransform::Layout& parent, const Affine2D& canvasToWorld) {
    if (!o.ActiveInHierarchy()) return;
    RectTransform::Layout layout = RectTransform::ChildLayout(o, parent);
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->IsActiveAndEnabled())
        if (rt->SyncTransform(layout, canvasToWorld))
            layout = RectTransform::ChildLayout(o, parent);
    for (GameObject* child : o.Children()) SyncTree(*child, layout, canvasToWorld);
}

}  // namespace

// Signing in twice leaves one entry, so a canvas is not drawn or searched twice.
void UISystem::Track(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}
void UISystem::Untrack(Canvas* canvas) {
    std::erase(canvases_, canvas);
}
void UISystem::Track(Selectable* selectable) {
    if (std::find(selectables_.begin(), selectables_.end(), selectable) == selectables_.end())
        selectables_.push_back(selectable);
}
void UISystem::Untrack(Selectable* selectable) {
    std::erase(selectables_, selectable);
    // The choice is dropped here without a SetSelected call, so the selectable that signs out gets
    // no more calls through it.
    if (selected_.Get() == selectable) selected_ = nullptr;
}

std::vector<Canvas*> UISystem::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && Canvas::Of(c->gameObject()) == c) out.push_back(c);
    // World canvases stand among the sprites, under every screen canvas.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool wa = a->renderMode == RenderMode::WorldSpace;
        const bool wb = b->renderMode == RenderMode::WorldSpace;
        // The drawing order, bottom first: world canvases, then by `sortingOrder`, then by serial,
        // so that equal canvases do not change places with the order they signed in.
        if (wa != wb) return wa;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->Serial() < b->Serial();
    });
    return out;
}

std::vector<UIBehaviour*> UISystem::Elements(Canvas& canvas) {
    std::vector<UIBehaviour*> out;
    Collect(canvas.gameObject(), out);
    return out;
}

// Both lists are in drawing order, so both are walked from the back to meet the topmost element
// first. Elements that are not raycast targets are passed over, and what lies under them can be
// hit.
UIBehaviour* UISystem::Raycast(Vec2 screen) {
    const std::vector<Canvas*> canvases = RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<UIBehaviour*> elements = Elements(**c);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if ((*e)->IsRaycastTarget() && Holds((*e)->gameObject(), screen)) return *e;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() {
    return Raycast(engine_.input().Pointer()) != nullptr;
}

void UISystem::SyncTransforms() {
    for (Canvas* c : RootCanvases()) {
        GameObject& root = c->gameObject();
        const Affine2D canvasToWorld = c->CanvasToWorld();
        // A screen canvas has its root moved to where the canvas origin falls in the world; a
        // world canvas stays where its own transform puts it.
        if (c->renderMode != RenderMode::WorldSpace)
            root.transform().SetPosition(canvasToWorld.Apply({}));
        const RectTransform::Layout layout{c, {}, c->LocalRect()};
        for (GameObject* child : root.Children()) SyncTree(*child, layout, canvasToWorld);
    }
}

// A failing handler is reported under the name `what` and the caller goes on, so pointer state is
// still brought up to date after it. Exceptions not derived from std::exception pass through.
template <class F>
void UISystem::Deliver(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine_.ReportError(what, e);
    }
}

void UISystem::Hover(Pointer& p, int id, Vec2 at) {
    Component* now = FindHandler<IPointerEnterHandler>(Raycast(at));
    // Moving between children of one handler finds the same component again, so it gets neither an
    // exit nor an enter.
    if (now == p.hover.Get()) return;
    const PointerEventData e{id, at, {}, p.pressPosition};
    if (auto* h = As<IPointerExitHandler>(p.hover))
        Deliver("a pointer exit", [&] { h->OnPointerExit(e); });
    // Changed between the two calls, so the old component hears its exit before the new one hears
    // its enter.
    p.hover = now;
    if (auto* h = As<IPointerEnterHandler>(p.hover))
        Deliver("a pointer enter", [&] { h->OnPointerEnter(e); });
}

void UISystem::Press(int id, Vec2 at) {
    Pointer& p = pointers_[id];
    p.pressed = true;
    p.dragging = false;
    p.swallowed = false;
    p.position = p.pressPosition = at;
    for (Selectable* s : selectables_) {
        auto* d = dynamic_cast<Dropdown*>(s);
        if (!d || !d->IsExpanded()) continue;
        // A negative option means the press missed the list's entries: the list closes and its
        // value stays.
        const int option = d->OptionAt(at);
        Deliver("a drop-down list", [&] {
            if (option >= 0) d->SetValue(option);
            d->Hide();
        });
        // The rest of this press, up to its release, reaches no handler, so closing a list does
        // not also click what lies under it.
        p.swallowed = true;
        return;
    }
    UIBehaviour* hit = Raycast(at);
    // The receivers are settled at the press. A drag or release that ends elsewhere still goes to
    // these, not to what is then under the pointer.
    p.down = FindHandler<IPointerDownHandler>(hit);
    p.up = FindHandler<IPointerUpHandler>(hit);
    p.click = FindHandler<IPointerClickHandler>(hit);
    p.drag = FindHandler<IDragHandler>(hit);
    const PointerEventData e{id, at, {}, at};
    if (auto* h = As<IPointerDownHandler>(p.down))
        Deliver("a pointer press", [&] { h->OnPointerDown(e); });
}

void UISystem::Move(int id, Vec2 at) {
    Pointer& p = pointers_[id];
    const Vec2 delta = at - p.position;
    p.position = at;
    // Negative ids are the mouse; touches do not hover.
    if (id < 0) Hover(p, id, at);
    if (!p.pressed || p.swallowed || !p.drag) return;
    const PointerEventData e{id, at, delta, p.pressPosition};
    if (!p.dragging) {
        // With a press at (100, 100), a move to (102, 100) is too short. One more to (103, 100)
        // reaches the threshold of 3 and sends both OnBeginDrag and OnDrag, with a delta of 1; the
        // distance before that shows only through the press position.
        if (Vec2::Distance(at, p.pressPosition) < kDragThreshold) return;
        p.dragging = true;
        if (auto* h = As<IBeginDragHandler>(p.drag)) Deliver("a drag", [&] { h->OnBeginDrag(e); });
    }
    if (auto* h = As<IDragHandler>(p.drag)) Deliver("a drag", [&] { h->OnDrag(e); });
}

void UISystem::Release(int id, Vec2 at, bool click) {
    auto it = pointers_.find(id);
    // A release without a press, or a second one, does nothing.
    if (it == pointers_.end() || !it->second.pressed) return;
    // Brings a drag to its last position before it ends. The map keeps its entries in place, so
    // `it` stays valid after Move.
    if (!(at == it->second.position)) Move(id, at);
    Pointer& p = it->second;
    p.pressed = false;
    const PointerEventData e{id, at, {}, p.pressPosition};
    if (!p.swallowed) {
        if (auto* h = As<IPointerUpHandler>(p.up))
            Deliver("a pointer release", [&] { h->OnPointerUp(e); });
        if (auto* h = click ? As<IPointerClickHandler>(p.click) : nullptr) {
            // A click needs the same handler under the pointer as at the press, so sliding off a
            // button before letting go cancels it. The new Raycast runs after OnPointerUp and sees
            // what that call changed.
            if (FindHandler<IPointerClickHandler>(Raycast(at)) == p.click.Get())
                Deliver("a click", [&] { h->OnPointerClick(e); });
        }
        if (p.dragging)
            if (auto* h = As<IEndDragHandler>(p.drag)) Deliver("a drag", [&] { h->OnEndDrag(e); });
    }
    p.dragging = p.swallowed = false;
    p.down = p.up = p.click = p.drag = nullptr;
    // A touch id ends with its touch, while the mouse entry stays to carry its hover and position
    // into the next frame.
    if (id >= 0) pointers_.erase(id);
}

void UISystem::PollMouse() {
    const InputState& in = engine_.input();
    const Vec2 at = in.Pointer();
    // The first poll counts as a move, so hover is right from the start, but it does not hide the
    // ring.
    if (!mouseSeen_ || !(at == mouseAt_)) {
        // The player is back on the mouse, unless a controller's stick moved it.
        if (mouseSeen_ && !in.PointerByPad()) showFocus_ = false;
        mouseSeen_ = true;
        mouseAt_ = at;
        Move(-1, at);
    }
    const bool down = in.WentDown(Key::Mouse0), up = in.WentUp(Key::Mouse0);
    const bool held = in.Held(Key::Mouse0);
    if (down && up) {
        // Both in one frame: the button's state now tells which came last.
        if (held) {
            // The button was down before this frame, so the old press ends before the new one
            // overwrites its handlers.
            Release(-1, at);
            Press(-1, at);
        } else {
            Press(-1, at);
            Release(-1, at);
        }
    } else if (down) {
        Press(-1, at);
    } else if (up || (!held && pointers_[-1].pressed)) {
        // Also reached when the button is up though no release was seen, so that a press does not
        // stay stuck.
        Release(-1, at);
    }
}

// The transforms are synced first, so that pointer events are tested after the latest layout pass.
void UISystem::Frame() {
    SyncTransforms();
    PollMouse();
    const std::vector<TouchEvent> touches = engine_.input().TouchEvents();
    for (const TouchEvent& t : touches) {
        switch (t.phase) {
            case TouchEvent::Phase::Down:
                Press(t.id, t.position);
                break;
            case TouchEvent::Phase::Move:
                Move(t.id, t.position);
                break;
            case TouchEvent::Phase::Up:
                Release(t.id, t.position);
                break;
            case TouchEvent::Phase::Cancel:
                // A cancelled touch still gets its pointer up and the end of its drag, so handlers
                // can put their state back.
                Release(t.id, t.position, false);
                break;
        }
    }
}

// The element hit at the middle may be a child such as a label, so anything within the selectable
// counts. A panel lying over the middle makes it unreachable, even with its edges in view.
bool UISystem::CanReach(Selectable& s) {
    if (!s.IsInteractable() || !s.navigable) return false;
    const Canvas* canvas = Canvas::Of(s.gameObject());
    if (!canvas || canvas->renderMode == RenderMode::WorldSpace) return false;
    const auto middle = ScreenMiddle(s.gameObject());
    if (!middle) return false;
    const UIBehaviour* hit = Raycast(*middle);
    return hit && Within(hit->gameObject(), s.gameObject());
}

std::vector<Selectable*> UISystem::Reachable() {
    std::vector<std::pair<Vec2, Selectable*>> found;
    // CanReach has already found a middle for this selectable, so the optional can be read
    // unchecked.
    for (Selectable* s : selectables_)
        if (CanReach(*s)) found.emplace_back(*ScreenMiddle(s->gameObject()), s);
    // Rows from the top (a few pixels make one row), then from the left.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) > 4.0f) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Selectable*> out;
    for (const auto& [_, s] : found) out.push_back(s);
    return out;
}

Selectable* UISystem::FirstChoice(const std::vector<Selectable*>& reachable) {
    // Not the way back, where there is anything else: confirm would close the panel.
    for (Selectable* s : reachable) {
        const auto* b = dynamic_cast<const Button*>(s);
        if (!b || !b->isCancel) return s;
    }
    // Null for an empty list, which Select takes as choosing nothing.
    return reachable.empty() ? nullptr : reachable.front();
}

void UISystem::Select(Selectable* selectable) {
    // The old one is switched off first, so choosing the same one again leaves it selected.
    if (Selectable* old = selected_.Get()) old->SetSelected(false);
    selected_ = selectable;
    if (selectable) selectable->SetSelected(true);
}

Selectable* UISystem::Nearest(Selectable& from, Vec2 direction,
                              const std::vector<Selectable*>& among) {
    // `from` and the candidates must have a layout, because these optionals are read unchecked.
    const Vec2 origin = *ScreenMiddle(from.gameObject());
    const Rect fromRect = *ScreenRect(from.gameObject());
    const Vec2 across{-direction.y, direction.x};
    Selectable* ahead = nullptr;
    Selectable* behind = nullptr;
    float bestAhead = 0, bestBehind = 0;
    for (Selectable* s : among) {
        if (s == &from) continue;
        const Vec2 v = *ScreenMiddle(s->gameObject()) - origin;
        const float along = Vec2::Dot(v, direction);
        // A middle less than a pixel ahead or behind counts as level and is left out, so a
        // neighbour in the same row is no target for up or down.
        if (along > 1.0f) {
            // The nearest row (or column) that way first, by the edges, so a
            // small switch at the side of a wide slider is not jumped over;
            // sideways counts half, so the next one down a column beats one
            // as near but off to the side.
            const Rect r = *ScreenRect(s->gameObject());
            // Going down, a candidate 20 below and in line scores 20; one 10 below but 40 to the
            // side scores 10 + 20 = 30 and loses.
            const float score = Gap(fromRect, r, direction) + 0.5f * Gap(fromRect, r, across);
            if (!ahead || score < bestAhead) ahead = s, bestAhead = score;
        } else if (along < -1.0f) {
            // Round to the far side: the farthest back, near the same line.
            const float score = along + 2.0f * std::fabs(Vec2::Dot(v, across));
            // The lowest score wins. One 300 back in line scores -300; one 400 back but 80 aside
            // scores -400 + 160 = -240 and loses.
            if (!behind || score < bestBehind) behind = s, bestBehind = score;
        }
    }
    return ahead ? ahead : behind;
}

void UISystem::Navigate() {
    InputBindings& bindings = engine_.GetSystem<InputBindings>();
    InputState& in = engine_.input();
    if (bindings.Quiet()) return;  // a key is being bound
    // One direction at a time: when several keys go down together, the last match below wins, so
    // there are no diagonal moves.
    Vec2 direction{};
    if (bindings.WentDown(in, "UIUp")) direction = {0, 1};
    if (bindings.WentDown(in, "UIDown")) direction = {0, -1};
    if (bindings.WentDown(in, "UILeft")) direction = {-1, 0};
    if (bindings.WentDown(in, "UIRight")) direction = {1, 0};
    const bool submit = bindings.WentDown(in, "UISubmit");
    const bool cancel = bindings.WentDown(in, "UICancel");
    if (direction == Vec2{} && !submit && !cancel) return;

    // An open list is where the keys go, however it was opened.
    for (Selectable* s : selectables_)
        if (auto* d = dynamic_cast<Dropdown*>(s); d && d->IsExpanded()) Select(d);
    Selectable* chosen = selected_.Get();
    if (chosen && !CanReach(*chosen)) {
        auto* d = dynamic_cast<Dropdown*>(chosen);
        // An open list keeps the choice even when its middle is covered, because the keys still
        // belong to it.
        if (!d || !d->IsExpanded()) Select(chosen = nullptr);
    }

    if (cancel) {
        bool used = false;
        // `used` stays false if OnCancel throws, and the back button is then tried.
        if (chosen) Deliver("going back", [&] { used = chosen->OnCancel(); });
        if (!used) {
            for (Selectable* s : Reachable()) {
                auto* b = dynamic_cast<Button*>(s);
                if (!b || !b->isCancel) continue;
                Deliver("a back button", [&] { b->Press(); });
                used = true;
                break;
            }
        }
        // Left unconsumed when nothing took it, so the game can act on the key.
        if (used) bindings.Consume(in, "UICancel");
        return;
    }
    const std::vector<Selectable*> reachable = Reachable();
    if (!chosen) {
        if (reachable.empty()) return;
        Select(FirstChoice(reachable));
        showFocus_ = true;
        // The first confirm merely makes the choice, and is consumed so that the game does not act
        // on it too.
        if (submit) bindings.Consume(in, "UISubmit");
        return;
    }
    showFocus_ = true;
    if (submit) {
        // Consumed before the call, so the game does not see the key even if the handler throws.
        bindings.Consume(in, "UISubmit");
        Deliver("a confirm", [&] { chosen->OnSubmit(); });
        return;
    }
    bool kept = false;
    // A true result means the chosen one used the direction itself, and the choice stays put.
    Deliver("a move", [&] { kept = chosen->OnMove(direction); });
    if (kept) return;
    if (Selectable* next = Nearest(*chosen, direction, reachable)) Select(next);
}

void UISystem::InputPolled() {
    // Where things are is worked out from last frame's layout, which is what
    // the player sees.
    Navigate();
}

void UISystem::AfterFrame() {
    SyncTransforms();
    Selectable* s = selected_.Get();
    // A switched-off selectable loses the choice even while the ring is hidden; one that is merely
    // covered keeps it until the keyboard is in use.
    if (s && !s->IsActiveAndEnabled()) Select(s = nullptr);
    // While the keyboard is in use, a panel that opens or closes passes the
    // choice to its own first button, so a controller never has to look for it.
    if (showFocus_ && (!s || !CanReach(*s))) {
        auto* d = dynamic_cast<Dropdown*>(s);
        if (!d || !d->IsExpanded()) {
            const std::vector<Selectable*> reachable = Reachable();
            Select(FirstChoice(reachable));
        }
    }
    // Comes last, so the tints follow a choice changed just above.
    for (Selectable* s : selectables_) s->ApplyTint();
}

}  // namespace vb
