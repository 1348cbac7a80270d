#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Velmora::Game
{

// A model object that its user cannot work without: the pointer as given, or std::invalid_argument
// naming the user and the object. Checked once where the user is built; the user reads it unchecked.
template <typename T>
std::shared_ptr<T> RequireModel(std::shared_ptr<T> object, std::string_view user, std::string_view name)
{
    if (object == nullptr)
        throw std::invalid_argument(std::string(user) + " requires the " + std::string(name));
    return object;
}

} // namespace Velmora::Game
