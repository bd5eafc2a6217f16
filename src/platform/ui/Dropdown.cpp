/*
 * Keeps a list of options with one chosen position, and draws and steers the list that opens from
 * the box. Pointer and keyboard share the open state, but only the keyboard moves a separate pick,
 * which becomes the value on confirm. Row places each option for both drawing and hit testing, so
 * what is lit and what is hit agree. With option keys set, the texts are rebuilt on activation and
 * at each change of language.
 */
#include "platform/ui/Dropdown.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb {

VB_COMPONENT(Dropdown);

void Dropdown::Describe(Fields& f) {
    f("options", options)("optionKeys", optionKeys)("value", value)(
        "onValueChanged", onValueChanged)("fontSize", fontSize)("textColor", textColor)(
        "boxColor", boxColor)("highlightColor", highlightColor);
    DescribeSelectable(f);
    f.Operation("SetValue", &Dropdown::SetValue);
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty list is handled apart because clamp
// needs an upper bound no lower than the lower one.
void Dropdown::SetValueWithoutNotify(int v) {
    value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int before = value;
    SetValueWithoutNotify(v);
    // The comparison follows the clamping, so asking for 9 while already on the last option
    // notifies nobody.
    if (value == before) return;
    // Copies let a callback add or remove listeners without upsetting these loops. Each call reads
    // `value` afresh, so if one callback sets another value, the ones after it get the newer
    // number.
    const std::vector<OperationBinding> bindings = onValueChanged;
    const auto listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke(value);
    for (const auto& l : listeners) l(value);
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
}

std::string Dropdown::CaptionText() const {
    // `value` is a public field and adding or localising options does not clamp it, so it is
    // checked here before indexing.
    if (value < 0 || value >= static_cast<int>(options.size())) return {};
    return options[static_cast<std::size_t>(value)];
}

void Dropdown::Show() {
    if (IsInteractable() && !options.empty()) expanded_ = true;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    // Without a keyboard pick the highlight falls back to the current value.
    picked_ = -1;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit() {
    if (!expanded_) {
        Show();
        picked_ = value;
        return;
    }
    // Read before Hide, which resets the pick to -1. Hiding comes before SetValue, so listeners
    // find the list already closed. A list opened by pointer and confirmed with no pick just
    // closes.
    const int option = picked_;
    Hide();
    if (option >= 0) SetValue(option);
}

bool Dropdown::OnMove(Vec2 direction) {
    if (!expanded_) return false;
    if (direction.y != 0.0f) {
        // Options run away from the box, first option nearest, whichever way it opens.
        const int step = (direction.y < 0) != OpensUpwards() ? 1 : -1;
        // The first move starts from the current value, and the clamp stops at either end instead
        // of wrapping round.
        const int from = picked_ >= 0 ? picked_ : value;
        picked_ = std::clamp(from + step, 0, static_cast<int>(options.size()) - 1);
    }
    // Sideways moves are kept too, so the choice cannot leave an open list.
    return true;
}

bool Dropdown::OnCancel() {
    if (!expanded_) return false;
    Hide();
    return true;
}

void Dropdown::Localise() {
    if (optionKeys.empty()) return;
    Localization& l10n = gameObject().engine().GetSystem<Localization>();
    // The chosen position stays as it is, so the caption changes language without a notification.
    options.clear();
    for (const std::string& key : optionKeys) options.push_back(l10n.GetString(key));
}

void Dropdown::OnActivated() {
    Selectable::OnActivated();
    if (optionKeys.empty()) return;
    Localise();
    // Zero means not registered; the check keeps a repeated activation from adding a second
    // listener.
    if (localeListener_ == 0)
        localeListener_ = gameObject().engine().GetSystem<Localization>().AddListener(
            [this](const Locale&) { Localise(); });
}

void Dropdown::OnDeactivated() {
    Selectable::OnDeactivated();
    expanded_ = false;
    if (localeListener_ != 0)
        gameObject().engine().GetSystem<Localization>().RemoveListener(localeListener_);
    localeListener_ = 0;
}

bool Dropdown::OpensUpwards() const {
    const RectTransform* rt = rectTransform();
    const auto layout = rt ? rt->GetLayout() : std::nullopt;
    if (!layout) return false;
    const float rowH = layout->rect.Height();
    // The list needs one row of the box's own height per option. With a box bottom at 150, rows of
    // 40 and five options it would end at -50, so on a canvas whose bottom is 0 it opens upwards.
    const float bottom = layout->toCanvas.Apply({0, layout->rect.min.y}).y -
                         rowH * static_cast<float>(options.size());
    return bottom < layout->canvas->LocalRect().min.y;
}

Rect Dropdown::Row(const Rect& own, int i) const {
    // For a box from -20 to 20, row 0 covers -60 to -20 below it, or 20 to 60 above it, and row 1
    // lies next beyond.
    const float h = own.Height();
    const float k = static_cast<float>(i);
    if (OpensUpwards())
        return {{own.min.x, own.max.y + k * h}, {own.max.x, own.max.y + (k + 1) * h}};
    return {{own.min.x, own.min.y - (k + 1) * h}, {own.max.x, own.min.y - k * h}};
}

int Dropdown::OptionAt(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    Vec2 local;
    if (!expanded_ || !rt || !rt->ScreenPointToLocalPoint(screen, local)) return -1;
    const Rect own = rt->LocalRect();
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (Row(own, i).Contains(local)) return i;
    return -1;
}

Rect Dropdown::TextBox(const Rect& row) {
    const float pad = row.Height() * 0.3f;
    return {{row.min.x + pad, row.min.y}, {row.max.x - pad, row.max.y}};
}

Rect Dropdown::CaptionBox(const Rect& own) {
    // The right 0.6 of a height is left for the arrow before the usual padding. A 200 by 40 box
    // keeps 152 for the caption, where a list row keeps 176.
    return TextBox({own.min, {own.max.x - own.Height() * 0.6f, own.max.y}});
}

TextStyle Dropdown::Style(float pixelSize) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.anchor = TextAnchor::MiddleLeft;
    style.wrap = false;
    return style;
}

namespace {
void Caption(UIDrawContext& ctx, const Rect& box, const std::string& text, float fontSize,
             Color color) {
    TextStyle style = Dropdown::Style(ctx.TextPixels(fontSize));
    style.color = color;
    // Text gets the upright bounds of the box on the screen, while the quads behind it follow the
    // turned corners.
    ctx.painter.Text(text, ctx.toScreen.Bounds(box), style);
}
}  // namespace

void Dropdown::DrawUI(UIDrawContext& ctx) {
    const Rect r = ctx.rect;
    const Color tint = StateTint();
    const auto corners = ctx.toScreen.Corners(r);
    ctx.painter.Quad(corners, Tint(boxColor, tint));
    ctx.painter.Outline(corners, 1.5f, Tint(Color{0.1f, 0.1f, 0.12f, 0.7f}, tint));
    const float a = r.Height() * 0.18f;
    const Vec2 c{r.max.x - r.Height() * 0.5f, r.Center().y};
    // The arrow points to where the list opens.
    const float dir = expanded_ && OpensUpwards() ? 1.0f : -1.0f;
    // The base lies behind the centre and the tip ahead of it along `dir`. At height 50, `a` is 9,
    // so a downward arrow has its base 4.5 above and its tip 6.3 below.
    ctx.painter.Triangle(ctx.toScreen.Apply(c + Vec2{-a, -dir * a * 0.5f}),
                         ctx.toScreen.Apply(c + Vec2{a, -dir * a * 0.5f}),
                         ctx.toScreen.Apply(c + Vec2{0, dir * a * 0.7f}), Tint(textColor, tint));
    Caption(ctx, CaptionBox(r), CaptionText(), fontSize, Tint(textColor, tint));
}

void Dropdown::DrawOverlay(UIDrawContext& ctx) {
    if (!expanded_) return;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const Rect row = Row(ctx.rect, i);
        const auto corners = ctx.toScreen.Corners(row);
        const int lit = picked_ >= 0 ? picked_ : value;
        ctx.painter.Quad(corners, i == lit ? highlightColor : boxColor);
        ctx.painter.Outline(corners, 1.0f, Color{0.1f, 0.1f, 0.12f, 0.4f});
        Caption(ctx, TextBox(row), options[static_cast<std::size_t>(i)], fontSize, textColor);
    }
}

}  // namespace vb
