#include "platform/ui/Button.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Image.hpp"

namespace vb {

VB_COMPONENT(Button);

void Button::Press() {
    if (!IsInteractable()) return;
    // A binding may destroy or switch off this button: copy what to call first.
    const std::vector<OperationBinding> bindings = onClick;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const OperationBinding& b : bindings)
        if (!b.Invoke())
            Log::Warning("the button \"" + gameObject().Path() + "\" could not call \"" +
                         b.operation + "\"");
    for (const auto& l : listeners) l();
}

Image* Button::image() const {
    return GetComponent<Image>();
}

}  // namespace vb
