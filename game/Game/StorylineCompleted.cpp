/*
 * Holds one string and tells the registered handlers when Set replaces it; the constructor and
 * Restore store a value silently.
 */
#include "game/Game/StorylineCompleted.h"

namespace Velmora::Game
{

StorylineCompleted::StorylineCompleted(std::string value) : value_(std::move(value)) {}

std::string StorylineCompleted::Get() const
{
    return value_;
}

void StorylineCompleted::Restore(std::string value)
{
    value_ = std::move(value);
}

void StorylineCompleted::Set(std::string value)
{
    value_ = std::move(value);
    // The new value is already stored here, so a handler that calls Get from OnChanged reads it.
    handlers_.Notify([this](IStorylineCompletedHandler* handler) { handler->OnChanged(*this); });
}

void StorylineCompleted::AddHandler(IStorylineCompletedHandler* handler)
{
    handlers_.Add(handler, 0);
}

void StorylineCompleted::RemoveHandler(IStorylineCompletedHandler* handler)
{
    handlers_.Remove(handler);
}

} // namespace Velmora::Game
