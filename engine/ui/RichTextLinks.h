#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/base/RefPtr.h"

namespace kiln
{
class Event;
class EventListenerTouchAllAtOnce;
class Node;
class Touch;
} // namespace kiln

namespace kiln::ui
{

// Whether a rich-text link may be handed to the system to open: an absolute http or https URL (the
// scheme in any case) with something after it, free of white space and control characters. Other links
// (files, scripts, other schemes) reach only a handler the widget was given.
bool isOpenableLink(std::string_view url);

// Makes the label or sprite that carries it touchable: every touch that ends inside the node's content
// rectangle (the border counts) calls the handler with the URL. The touch listener is registered with
// the director's event dispatcher at the node's scene-graph priority while the component lives; the
// component does not retain the node. The event is neither consumed nor stopped.
class ListenerComponent : public Component
{
public:
    using Handler = std::function<void(std::string_view url)>;
    static constexpr const char* COMPONENT_NAME = "kiln_ui_UIRichText_ListenerComponent";

    // Autoreleased; the caller adds it to the node with addComponent.
    [[nodiscard]] static ListenerComponent* create(Node* parent, const std::string& url, Handler handler);

    void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    const std::string& getUrl() const { return _url; }

protected:
    ListenerComponent(Node* parent, const std::string& url, Handler handler);
    ~ListenerComponent() override;

private:
    Node* _parentNode = nullptr;
    std::string _url;
    Handler _handler;
    RefPtr<EventListenerTouchAllAtOnce> _touchListener;
};

} // namespace kiln::ui
