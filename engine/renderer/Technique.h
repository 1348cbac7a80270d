#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/RenderState.h"

namespace kiln
{

class Material;

// One way of drawing a material: its passes (held), drawn in order. Owned by its material.
class Technique : public RenderState
{
public:
    // A new autoreleased technique of the material (borrowed) with one pass; null when no pass can be made.
    [[nodiscard]] static Technique* create(Material* material, backend::ProgramState* programState);
    // A new autoreleased technique with a copy of the block and name and a clone of every pass.
    [[nodiscard]] Technique* clone() const;

    void addPass(Pass* pass);
    Pass* getPassByIndex(std::size_t index) const;
    std::size_t getPassCount() const { return _passes.size(); }
    const std::vector<RefPtr<Pass>>& getPasses() const { return _passes; }
    void setMaterial(Material* material) { _material = material; }
    Material* getMaterial() const { return _material; }

private:
    std::vector<RefPtr<Pass>> _passes;
    Material* _material = nullptr;
};

} // namespace kiln
