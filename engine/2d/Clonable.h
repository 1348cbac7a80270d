#pragma once

namespace kiln
{

// An object that makes copies of itself: clone returns a new, autoreleased object (null when the class
// has no copy).
class Clonable
{
public:
    virtual ~Clonable() = default;
    virtual Clonable* clone() const = 0;
};

} // namespace kiln
