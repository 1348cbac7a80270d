#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Types.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

// A named set of texture, blend and depth settings, read from a material script. Every property, at
// whatever level of material, technique, pass and texture unit, lands in the one record.
class PUMaterial : public Ref
{
public:
    [[nodiscard]] static PUMaterial* create();

    std::string fileName;
    std::string name;
    bool lighting = true;
    Vec4 ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 specular{0.0f, 0.0f, 0.0f, 0.0f};
    Vec4 emissive{0.0f, 0.0f, 0.0f, 0.0f};
    float shininess = 0.0f;
    BlendFunc blendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ZERO};
    bool depthTest = true;
    bool depthWrite = true;
    std::string textureFile;
    backend::SamplerAddressMode wrapMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;

protected:
    PUMaterial() = default;
};

// The materials of the material scripts loaded so far, by name (the first one of a name keeps it). The
// process-wide cache lives until exit; other caches may be made for a load of their own. Main thread
// only.
class PUMaterialLibrary
{
public:
    PUMaterialLibrary() = default;
    PUMaterialLibrary(const PUMaterialLibrary&) = delete;
    PUMaterialLibrary& operator=(const PUMaterialLibrary&) = delete;

    static PUMaterialLibrary* getInstance();

    // Every ".material" file (extension compared lower-cased) below the folder, in sorted path order;
    // a missing folder gives nothing. Always false, as callers ignore it.
    bool loadMaterialsInFolder(const std::string& folder);
    // Compiles the file and, on its first compilation, translates it into this cache.
    void loadMaterialFile(const std::string& file);
    // A second material of a name already cached is not kept.
    void addMaterial(PUMaterial* material);
    // The first material of the name, or null (borrowed).
    PUMaterial* getMaterial(const std::string& name) const;
    const std::vector<RefPtr<PUMaterial>>& getMaterials() const { return _materials; }

private:
    std::vector<RefPtr<PUMaterial>> _materials;
};

// The translator of "material" objects; it adds each material to the cache it is given (the
// process-wide one when none was given).
class KLPUMaterialTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    void setMaterialLibrary(PUMaterialLibrary* library) { _library = library; }
    PUMaterial* getMaterial() const { return _material; }

private:
    PUMaterial* _material = nullptr;
    PUMaterialLibrary* _library = nullptr;
};

class PUMaterialTechniqueTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUMaterialPassTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUMaterialTextureUnitTranslator : public PUScriptTranslator
{
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
