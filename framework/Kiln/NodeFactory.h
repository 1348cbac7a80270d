#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/math/Vec2.h"
#include "framework/Kiln/INodeLoader.h"

namespace QethGames::Kiln
{

// A layout file and the loader that builds it, handed around as a factory of T (usable as a
// `Utils::Factory` of T with no argument, a width or a size). Every result is the loader's root,
// autoreleased, or null: also when the root the file makes is not a T (logged).
template <class T> class NodeFactory
{
public:
    // The loader must not be null.
    NodeFactory(std::shared_ptr<INodeLoader> loader, std::string path)
        : loader_(std::move(loader)), path_(std::move(path))
    {
    }

    // The size the no-argument and width forms use: (0, 0) leaves the file's size, a height of 0 keeps
    // the file's height.
    kiln::Vec2 size{0.0f, 0.0f};

    [[nodiscard]] T* Create() const
    {
        if (size.x == 0.0f && size.y == 0.0f)
            return Typed(loader_->Create(path_));
        if (size.y != 0.0f)
            return Create(size);
        return Typed(loader_->Create(path_, size.x));
    }

    [[nodiscard]] T* Create(float width) const
    {
        if (size.y == 0.0f)
            return Typed(loader_->Create(path_, width));
        return Create(kiln::Vec2(width, size.y));
    }

    [[nodiscard]] T* Create(kiln::Vec2 rootSize) const { return Typed(loader_->Create(path_, rootSize)); }

    const std::string& GetPath() const { return path_; }

private:
    T* Typed(kiln::Node* root) const
    {
        if (root == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(root);
        if (typed == nullptr)
            kiln::log("LOADER: {} refused: its root is not a {}", path_, typeid(T).name());
        return typed;
    }

    std::shared_ptr<INodeLoader> loader_;
    std::string path_;
};

} // namespace QethGames::Kiln
