/*
 * Shows one dialogue line at a time, cut to a growing count of UTF-8 characters. RunLine stores
 * the filled text, the byte offset of each character and the callback; OnFrame turns elapsed time
 * into a letter count, and Reveal cuts the text to it. The stored callback doubles as the sign
 * that a line is on: once Clear or AdvanceLine has emptied it, OnFrame and AdvanceLine do nothing.
 */
#include "platform/dialogue/LineView.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/Time.hpp"

namespace vb {

VB_COMPONENT(LineView);

void LineView::RunLine(const DialogueLine& line, std::function<void()> finished) {
    Engine& engine = gameObject().engine();
    line_ = FillKeyNames(line.text, engine.GetSystem<Localization>(),
                         engine.GetSystem<InputBindings>());
    starts_.clear();
    // UTF-8 continuation bytes have the form 10xxxxxx and start no letter: "é!" is three bytes and
    // gives offsets 0 and 2, so a cut never splits a character.
    for (std::size_t i = 0; i < line_.size(); ++i)
        if ((static_cast<unsigned char>(line_[i]) & 0xC0) != 0x80) starts_.push_back(i);
    finished_ = std::move(finished);
    elapsed_ = 0.0f;
    if (_speakerText) _speakerText->SetText(line.speaker);
    Reveal(lettersPerSecond > 0.0f ? 0 : Letters());
}

void LineView::Clear() {
    finished_ = nullptr;
    line_.clear();
    starts_.clear();
    visibleLetters = 0;
    if (_speakerText) _speakerText->SetText("");
    if (_lineText) _lineText->SetText("");
}

void LineView::AdvanceLine() {
    if (!finished_) return;
    if (IsRevealing()) {
        Reveal(Letters());
        return;
    }
    // The runner may show the next line from inside the call: take it first.
    const auto finished = std::move(finished_);
    // A moved-from std::function has no promised state; with null here HasLine is false unless the
    // call starts a new line.
    finished_ = nullptr;
    finished();
}

void LineView::OnFrame() {
    if (!finished_ || !IsRevealing()) return;
    elapsed_ += Time::DeltaTime();
    // At 40 letters a second, 0.26 s gives floor(10.4) = 10 letters.
    Reveal(std::min(Letters(), static_cast<int>(std::floor(elapsed_ * lettersPerSecond))));
}

void LineView::Reveal(int letters) {
    visibleLetters = letters;
    if (!_lineText) return;
    const std::size_t bytes =
        letters >= Letters() ? line_.size() : starts_[static_cast<std::size_t>(letters)];
    _lineText->SetText(line_.substr(0, bytes));
}

}  // namespace vb
