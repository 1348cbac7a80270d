/*
 * Turns material scripts into PUMaterial objects and keeps them in a library searched by name. The
 * library collects the script files under a folder, compiles each one and hands the node tree to
 * the translate manager. The translators then descend from material to technique to pass to
 * texture unit, with each level handing matching child objects to the next. They share one
 * PUMaterial through the nodes' context pointers, so a node's context has to be set before its
 * children are translated. Techniques and passes get no objects of their own: whatever they hold
 * is written into that single material.
 */
#include "extensions/particle3d/PUMaterial.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "extensions/particle3d/PUTranslateManager.h"

namespace kiln
{

namespace
{

// "on" and "off" to a flag; another word changes nothing.
void readSwitch(const PUPropertyAbstractNode* property, bool& target)
{
    std::string word;
    if (!PUScriptTranslator::stringValue(property, word))
        return;
    if (word == "on")
        target = true;
    else if (word == "off")
        target = false;
}

backend::BlendFactor destinationFactor(const std::string& word, backend::BlendFactor current)
{
    if (word == "one")
        return backend::BlendFactor::ONE;
    if (word == "zero")
        return backend::BlendFactor::ZERO;
    if (word == "src_colour")
        return backend::BlendFactor::SRC_COLOR;
    if (word == "dest_colour")
        return backend::BlendFactor::DST_COLOR;
    return current;
}

// The first word sets both factors or, for src_colour and dest_colour, the source alone; an
// unknown word leaves the blend as it was. A second word then replaces just the destination. So
// "add" gives ONE, ONE, while "src_colour one" gives SRC_COLOR, ONE.
void readSceneBlend(const PUPropertyAbstractNode* property, BlendFunc& blend)
{
    std::string word;
    if (!PUScriptTranslator::hasValues(property) ||
        !PUScriptTranslator::readString(property->values[0].get(), word))
        return;
    using Factor = backend::BlendFactor;
    if (word == "add")
        blend = {Factor::ONE, Factor::ONE};
    else if (word == "alpha_blend")
        blend = {Factor::SRC_ALPHA, Factor::ONE_MINUS_SRC_ALPHA};
    else if (word == "colour_blend")
        blend = {Factor::SRC_COLOR, Factor::ONE_MINUS_SRC_COLOR};
    else if (word == "modulate")
        blend = {Factor::DST_COLOR, Factor::ZERO};
    else if (word == "replace")
        blend = {Factor::ONE, Factor::ZERO};
    else if (word == "src_colour")
        blend.src = Factor::SRC_COLOR;
    else if (word == "dest_colour")
        blend.src = Factor::DST_COLOR;
    std::string destination;
    // Runs after the first word has been applied, so an unknown second word keeps the destination
    // set above. With three or more values the second is not looked at.
    if (property->values.size() == 2 &&
        PUScriptTranslator::readString(property->values[1].get(), destination))
        blend.dst = destinationFactor(destination, blend.dst);
}

// Up to five reals: r, g, b, a, then the shininess; a value that does not read keeps its place at 0.
void readSpecular(const PUPropertyAbstractNode* property, PUMaterial* material)
{
    // For example, "0.5 0.5 0.5 1 32" gives the colour (0.5, 0.5, 0.5, 1) and shininess 32. With
    // four values the shininess becomes 0, since both fields are overwritten whatever the count.
    float values[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::size_t count = std::min<std::size_t>(property->values.size(), 5);
    for (std::size_t i = 0; i < count; ++i)
        PUScriptTranslator::readFloat(property->values[i].get(), values[i]);
    material->specular = Vec4(values[0], values[1], values[2], values[3]);
    material->shininess = values[4];
}

// Looks at the parent's context, not the node's own; the result is null if there is no parent or
// its context is not a PUMaterial.
PUMaterial* contextMaterial(const PUAbstractNode* node)
{
    return node->parent != nullptr ? dynamic_cast<PUMaterial*>(node->parent->context) : nullptr;
}

// Hands each child object of the class to a fresh translator of the level below.
template <typename Translator>
void translateChildren(PUScriptCompiler* compiler, PUObjectAbstractNode* object, std::string_view cls)
{
    for (const auto& child : object->children)
    {
        if (PUObjectAbstractNode* nested = asObject(child.get()); nested != nullptr && nested->cls == cls)
        {
            Translator translator;
            translator.translate(compiler, nested);
        }
    }
}

} // namespace

// The autorelease pool takes over the initial reference, so callers must not release the result,
// and whoever keeps it needs a reference of their own.
PUMaterial* PUMaterial::create()
{
    auto* material = new PUMaterial();
    material->autorelease();
    return material;
}

// ---- Library --------------------------------------------------------------------------------------------

PUMaterialLibrary* PUMaterialLibrary::getInstance()
{
    static PUMaterialLibrary library;
    return &library;
}

bool PUMaterialLibrary::loadMaterialsInFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    // With an error code the walk reports failures here instead of throwing. A folder that cannot
    // be opened yields no files; an error midway ends the walk, but the files found so far are
    // still loaded.
    std::error_code error;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error))
    {
        // Kept apart from the walk's error, so an entry whose type cannot be read is skipped
        // without ending the loop.
        std::error_code typeError;
        if (it->is_regular_file(typeError) &&
            FileUtils::getInstance()->getFileExtension(it->path().string()) == ".material")
            files.push_back(it->path().string());
    }
    // Sorted, so which of two same-named materials wins does not hang on the file system's order.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        loadMaterialFile(file);
    return false;
}

void PUMaterialLibrary::loadMaterialFile(const std::string& file)
{
    bool firstCompile = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::getInstance()->compile(file, firstCompile);
    // A file is translated just on the compile that reports itself as the first, so loading it
    // again does not build its materials twice.
    if (nodes != nullptr && !nodes->empty() && firstCompile)
        PUTranslateManager::getInstance()->translateMaterialSystem(this, nodes);
}

// The first material under a name wins. If a.material and b.material in one folder both define
// "smoke", the one from a.material stays, as it is loaded first.
void PUMaterialLibrary::addMaterial(PUMaterial* material)
{
    if (material == nullptr || getMaterial(material->name) != nullptr)
        return;
    _materials.emplace_back(material);
}

PUMaterial* PUMaterialLibrary::getMaterial(const std::string& name) const
{
    for (const auto& material : _materials)
        if (material->name == name)
            return material.get();
    return nullptr;
}

// ---- Translators ----------------------------------------------------------------------------------------

void KLPUMaterialTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    PUMaterial* material = PUMaterial::create();
    material->fileName = node->getFile();
    // The name must be set before addMaterial, which uses it to detect duplicates. The remaining
    // fields can be filled in afterwards through the same pointer. A material refused as a
    // duplicate is still translated, but lookups keep returning the earlier one.
    material->name = object->name;
    (_library != nullptr ? _library : PUMaterialLibrary::getInstance())->addMaterial(material);
    _material = material;
    node->context = material;
    translateChildren<PUMaterialTechniqueTranslator>(compiler, object, "technique");
}

void PUMaterialTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    // Passes the material down a level, as the pass translator reads the context of its direct
    // parent alone.
    if (node->parent != nullptr)
        node->context = node->parent->context;
    translateChildren<PUMaterialPassTranslator>(compiler, object, "pass");
}

void PUMaterialPassTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    if (object == nullptr)
        return;
    if (node->parent != nullptr)
        node->context = node->parent->context;
    PUMaterial* material = dynamic_cast<PUMaterial*>(node->context);
    if (material == nullptr)
        return;
    // The texture units find the material through this node's context, so this has to follow the
    // assignment above. Where several passes set the same property, the last one translated stays.
    translateChildren<PUMaterialTextureUnitTranslator>(compiler, object, "texture_unit");
    for (const auto& child : object->children)
    {
        const PUPropertyAbstractNode* property = asProperty(child.get());
        if (property == nullptr)
            continue;
        const std::string& name = property->name;
        if (name == "lighting")
            readSwitch(property, material->lighting);
        else if (name == "ambient")
            vec4Value(property, material->ambient);
        else if (name == "diffuse")
            vec4Value(property, material->diffuse);
        else if (name == "specular")
            readSpecular(property, material);
        else if (name == "emissive")
            vec4Value(property, material->emissive);
        else if (name == "scene_blend")
            readSceneBlend(property, material->blendFunc);
        else if (name == "depth_check")
            readSwitch(property, material->depthTest);
        else if (name == "depth_write")
            readSwitch(property, material->depthWrite);
    }
}

// Writes straight into the material of the enclosing pass. There is one texture file and one wrap
// mode per material, so a later unit overwrites what an earlier one set.
void PUMaterialTextureUnitTranslator::translate(PUScriptCompiler*, PUAbstractNode* node)
{
    PUObjectAbstractNode* object = asObject(node);
    PUMaterial* material = object != nullptr ? contextMaterial(node) : nullptr;
    if (material == nullptr)
        return;
    for (const auto& child : object->children)
    {
        const PUPropertyAbstractNode* property = asProperty(child.get());
        if (property == nullptr)
            continue;
        std::string word;
        if (property->name == "texture")
        {
            if (hasValues(property))
                readString(property->values[0].get(), material->textureFile);
        }
        else if (property->name == "tex_address_mode" && stringValue(property, word))
        {
            if (word == "clamp")
                material->wrapMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
            else if (word == "repeat")
                material->wrapMode = backend::SamplerAddressMode::REPEAT;
            else if (word == "mirror")
                material->wrapMode = backend::SamplerAddressMode::MIRROR_REPEAT;
        }
    }
}

} // namespace kiln
