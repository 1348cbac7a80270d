/*
 * Splits a stored string into an interface, its implementation and a handler interface, so that a
 * change travels from Set to each handler's OnChanged, which receives the interface to read the
 * value from.
 */
#pragma once

#include "base/HandlerList.h"

#include <string>

namespace Velmora::Game
{

class IStorylineCompleted;

class IStorylineCompletedHandler
{
public:
    virtual ~IStorylineCompletedHandler() = default;
    virtual void OnChanged(const IStorylineCompleted&) {}
};

// The storyline-completed mark of a play-through.
class IStorylineCompleted
{
public:
    virtual ~IStorylineCompleted() = default;
    virtual std::string Get() const = 0;
    virtual void Restore(std::string value) = 0;
    // Does nothing by default, like the two handler methods below, so an implementation that is
    // only read and restored need not override them.
    virtual void Set(std::string) {}
    virtual void AddHandler(IStorylineCompletedHandler*) {}
    virtual void RemoveHandler(IStorylineCompletedHandler*) {}
};

class StorylineCompleted : public IStorylineCompleted
{
public:
    explicit StorylineCompleted(std::string value);

    std::string Get() const override;
    void Restore(std::string value) override;
    void Set(std::string value) override;
    void AddHandler(IStorylineCompletedHandler* handler) override;
    void RemoveHandler(IStorylineCompletedHandler* handler) override;

private:
    std::string value_;
    HandlerList<IStorylineCompletedHandler> handlers_;
};

} // namespace Velmora::Game
