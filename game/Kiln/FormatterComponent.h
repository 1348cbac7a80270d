#pragma once

// A label component that keeps a formatter and writes the text it makes of a value into its label. Every
// kind registers under one name, that of `Details::FormatterComponent`, so a label carries one formatter
// component and code finds it without knowing its kind. On a node that is not a text widget, or with an
// empty formatter, setting a value does nothing. Main thread only.

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Text/Formatter.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

namespace Details
{

class FormatterComponent : public QethGames::Kiln::Component<FormatterComponent>
{
public:
    // The formatter component on the node under the shared name, or null (borrowed).
    static FormatterComponent* Of(const kiln::Node* node)
    {
        return QethGames::Kiln::GetComponent<FormatterComponent>(node);
    }

protected:
    FormatterComponent() = default;

    // Writes the text into the owner when it is a text widget.
    void Write(const std::string& text)
    {
        if (auto* label = dynamic_cast<kiln::ui::Text*>(getOwner()))
            label->setString(text);
    }
};

} // namespace Details

template <class... Args> class FormatterComponent : public Details::FormatterComponent
{
public:
    using Formatter = QethGames::Text::Formatter<Args...>;

    // Autoreleased; null when allocation or init fails, or for an empty formatter.
    [[nodiscard]] static FormatterComponent* Create(Formatter formatter)
    {
        if (!formatter)
            return nullptr;
        return Initialized(new (std::nothrow) FormatterComponent(std::move(formatter)));
    }

    // The kind of formatter component on the node, or null when it has none or one of another kind.
    static FormatterComponent* Of(const kiln::Node* node)
    {
        return dynamic_cast<FormatterComponent*>(Details::FormatterComponent::Of(node));
    }

    void Set(Args... args)
    {
        if (formatter_)
            Write(formatter_(std::forward<Args>(args)...));
    }

    const Formatter& GetFormatter() const { return formatter_; }

private:
    explicit FormatterComponent(Formatter formatter) : formatter_(std::move(formatter)) {}

    Formatter formatter_;
};

// A layout handler that attaches a formatter component over a copy of the formatter to its node.
template <class... Args> auto AttachingFormatter(QethGames::Text::Formatter<Args...> formatter)
{
    return [formatter = std::move(formatter)](kiln::Node* node, std::string_view, std::string_view)
    {
        if (auto* component = FormatterComponent<Args...>::Create(formatter))
            node->addComponent(component);
    };
}

} // namespace Velmora::Kiln
