#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// How vertex attributes sit in a vertex buffer. A stride of 0 means the layout has not been filled yet.
// Copyable (a program state's own layout is copied by clone). Main thread only.
class VertexLayout
{
public:
    struct Attribute
    {
        std::string name;
        VertexFormat format = VertexFormat::FLOAT4;
        std::size_t offset = 0;
        std::size_t location = 0;
        bool normalized = false; // integer data is mapped to 0..1
    };

    // A location of -1 (the program lacks the attribute) is ignored; otherwise the entry of that name is
    // created or overwritten.
    void setAttribute(const std::string& name, int location, VertexFormat format, std::size_t offset,
                      bool normalized);
    void setStride(std::size_t stride) { _stride = stride; }
    void setVertexStepMode(VertexStepMode mode) { _stepMode = mode; }

    std::size_t getStride() const { return _stride; }
    VertexStepMode getVertexStepMode() const { return _stepMode; }
    const std::unordered_map<std::string, Attribute>& getAttributes() const { return _attributes; }
    bool isValid() const { return _stride != 0; }

private:
    std::unordered_map<std::string, Attribute> _attributes;
    std::size_t _stride = 0;
    VertexStepMode _stepMode = VertexStepMode::VERTEX;
};

} // namespace kiln::backend
