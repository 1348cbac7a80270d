#include "framework/KilnStudio/ExtendedTextField.h"

#include <new>

#include "framework/Kiln/NodeUtils.h"

namespace QethGames::KilnStudio
{

namespace
{
constexpr float kFontSize = 12.0f;
} // namespace

// ---- Field ----------------------------------------------------------------------------------------------

ExtendedTextField* ExtendedTextField::create()
{
    auto* field = new (std::nothrow) ExtendedTextField();
    if (field == nullptr)
        return nullptr;
    if (!field->init())
    {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

void ExtendedTextField::initRenderer()
{
    extendedRenderer_ = ExtendedUIKLTextField::create();
    _textFieldRenderer = extendedRenderer_;
    addProtectedChild(extendedRenderer_, -1, -1);
}

void ExtendedTextField::SetKeyboardType(int type)
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->SetKeyboardType(type);
}

void ExtendedTextField::SetReturnHandler(std::function<bool()> handler)
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->SetReturnHandler(std::move(handler));
}

void ExtendedTextField::onExitTransitionStarted()
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->closeIME();
}

// ---- Renderer -------------------------------------------------------------------------------------------

ExtendedTextField::ExtendedUIKLTextField* ExtendedTextField::ExtendedUIKLTextField::create()
{
    auto* renderer = new (std::nothrow) ExtendedUIKLTextField();
    if (renderer == nullptr)
        return nullptr;
    if (!renderer->init())
    {
        delete renderer;
        return nullptr;
    }
    renderer->autorelease();
    return renderer;
}

bool ExtendedTextField::ExtendedUIKLTextField::init()
{
    return initWithPlaceholder("", "", kFontSize);
}

bool ExtendedTextField::ExtendedUIKLTextField::attachWithIME()
{
    Kiln::SetKeyboardType(keyboardType_);
    const bool attached = kiln::TextFieldTTF::attachWithIME();
    if (!attached)
        Kiln::SetKeyboardType(0);
    return attached;
}

bool ExtendedTextField::ExtendedUIKLTextField::detachWithIME()
{
    const bool detached = kiln::TextFieldTTF::detachWithIME();
    if (detached)
        Kiln::SetKeyboardType(0);
    return detached;
}

bool ExtendedTextField::ExtendedUIKLTextField::onTextFieldInsertText(kiln::TextFieldTTF* sender,
                                                                     const char* text, std::size_t length)
{
    if (length == 1 && returnHandler_ && text != nullptr && text[0] == '\n')
        return returnHandler_();
    return UIKLTextField::onTextFieldInsertText(sender, text, length);
}

} // namespace QethGames::KilnStudio
