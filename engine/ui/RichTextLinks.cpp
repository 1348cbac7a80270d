/*
 * Decides which links may go to the system and turns a node into a touch target for its URL. A
 * component registers its listener on construction, tests ended touches in the node's own
 * coordinates, calls the handler for those inside, and unregisters on destruction.
 */
#include "engine/ui/RichTextLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"

namespace kiln::ui
{

bool isOpenableLink(std::string_view url)
{
    // Eight characters cover the longer prefix, and only this copy is lowercased.
    std::string scheme(url.substr(0, 8));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::size_t length = scheme.rfind("https://", 0) == 0 ? 8 : scheme.rfind("http://", 0) == 0 ? 7 : 0;
    if (length == 0 || url.size() == length)
        return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) {
                            return static_cast<unsigned char>(c) <= 0x20 ||
                                   static_cast<unsigned char>(c) == 0x7F;
                        });
}

ListenerComponent* ListenerComponent::create(Node* parent, const std::string& url, Handler handler)
{
    auto* component = new ListenerComponent(parent, url, std::move(handler));
    component->autorelease();
    return component;
}

ListenerComponent::ListenerComponent(Node* parent, const std::string& url, Handler handler)
    : _parentNode(parent), _url(url), _handler(std::move(handler))
{
    setName(COMPONENT_NAME);
    _touchListener = RefPtr<EventListenerTouchAllAtOnce>(EventListenerTouchAllAtOnce::create());
    // The lambda holds a bare `this`, so the listener must not stay registered after the component
    // is gone.
    _touchListener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event* event)
    { onTouchesEnded(touches, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                          _parentNode);
}

ListenerComponent::~ListenerComponent()
{
    // Without a director there is no dispatcher left to unregister from.
    if (Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
}

void ListenerComponent::onTouchesEnded(const std::vector<Touch*>& touches, Event*)
{
    for (const Touch* touch : touches)
    {
        const Rect area(Vec2::ZERO, _parentNode->getContentSize());
        if (area.containsPoint(_parentNode->convertTouchToNodeSpace(touch)) && _handler)
            _handler(_url);
    }
}

} // namespace kiln::ui
