/*
 * Turns JSON text or a tagged binary tree into skeleton data, or fills an atlas from it. Both
 * forms end up in one rapidjson document, which SkeletonBuilder walks armature by armature,
 * linking nested armatures once all are known. A failing check records a message and returns
 * false, and the callers pass that up until the parser hands out the error. New pooled objects are
 * attached to their owner before anything further can fail, so returning the root gives back a
 * half-built skeleton. Meshes append to two arrays shared by the whole skeleton and keep offsets
 * into them.
 */
#include "platform/dragonbones/DataParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

namespace dragonBones
{

namespace
{
using rapidjson::Value;

constexpr char kBinaryMagic[4] = {'D', 'B', 'D', 'T'};
constexpr int kBinaryMajor = 5;
constexpr int kBinaryMinor = 5;
// The root is at depth 0. BinaryTree::read calls itself for each level and a nested list costs
// only two bytes, so without this limit the input's length would decide how much stack is used.
constexpr int kMaxDepth = 64;
// Entries of the int16 array hold vertex counts and offsets into the float array (up to 65535).
constexpr std::size_t kMaxIntEntry = 32767;
constexpr std::size_t kMaxFloatOffset = 65535;

// Finite, in float range: NaN reads as 0, beyond the range as its end.
float toFloat(double value)
{
    // Only NaN differs from itself. It is caught before the clamp, which cannot order it; the
    // clamp in turn comes before the cast, as a double outside float range has no defined
    // conversion.
    if (!(value == value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A value has to be 65535 at most to survive. Example: 40000 is stored as 40000 - 65536 = -25536,
// and floatOffsetAt adds 65536 to get 40000 again.
std::int16_t toEntry(std::size_t value)
{
    // Stored as the int16 with the same low 16 bits (floatOffsetAt reads it back).
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// ---- The binary form: the same tree as the JSON, tagged ----------------------------------------------

class BinaryTree
{
public:
    BinaryTree(const unsigned char* bytes, std::size_t length) : _at(bytes), _end(bytes + length) {}

    // Reads one value: a tag byte, then its payload, with lists and objects reading their items
    // through this same method one level deeper. On false, `out` may be half filled, and
    // Reader::parse refuses the whole input.
    bool read(Value& out, rapidjson::Document::AllocatorType& allocator, int depth)
    {
        if (depth > kMaxDepth || _at >= _end)
            return false;
        const unsigned char tag = *_at++;
        switch (tag)
        {
        case 0:
            out.SetNull();
            return true;
        case 1:
        case 2:
            out.SetBool(tag == 2);
            return true;
        case 3:
        {
            if (_end - _at < 4)
                return false;
            // Little-endian, put together by shifts so the host's byte order does not matter;
            // memcpy then reads the bits as a float without breaking the aliasing rules. Example:
            // 00 00 80 3F gives 0x3F800000, which is 1.0.
            std::uint32_t bits =
                static_cast<std::uint32_t>(_at[0]) | static_cast<std::uint32_t>(_at[1]) << 8 |
                static_cast<std::uint32_t>(_at[2]) << 16 | static_cast<std::uint32_t>(_at[3]) << 24;
            _at += 4;
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            out.SetDouble(std::isfinite(value) ? static_cast<double>(value) : 0.0);
            return true;
        }
        case 4:
        {
            std::uint32_t raw = 0;
            if (!varint(raw))
                return false;
            // Zigzag form: the lowest bit is the sign. The right side is 0 for an even value and
            // all ones for an odd one, in unsigned arithmetic that may wrap. Examples: 2 gives 1 ^
            // 0 = 1; 3 gives 1 ^ 0xFFFFFFFF, which is -2.
            const auto value = static_cast<std::int32_t>((raw >> 1) ^ (~(raw & 1) + 1));
            out.SetInt(value);
            return true;
        }
        case 5:
        {
            std::uint32_t length = 0;
            if (!varint(length) || length > static_cast<std::size_t>(_end - _at))
                return false;
            out.SetString(reinterpret_cast<const char*>(_at), length, allocator);
            _at += length;
            return true;
        }
        case 6:
        {
            std::uint32_t count = 0;
            // An item takes at least one byte, its tag, so a count above the bytes left cannot be
            // met. Checking first also keeps Reserve in proportion to the input.
            if (!varint(count) || count > static_cast<std::size_t>(_end - _at))
                return false;
            out.SetArray();
            out.Reserve(count, allocator);
            for (std::uint32_t i = 0; i < count; ++i)
            {
                Value item;
                if (!read(item, allocator, depth + 1))
                    return false;
                out.PushBack(item, allocator);
            }
            return true;
        }
        case 7:
        {
            std::uint32_t count = 0;
            // A member takes at least two bytes: the length of an empty key and the value's tag.
            // With 9 bytes left a count of 4 passes and 5 fails.
            if (!varint(count) || count > static_cast<std::size_t>(_end - _at) / 2)
                return false;
            out.SetObject();
            for (std::uint32_t i = 0; i < count; ++i)
            {
                std::uint32_t length = 0;
                if (!varint(length) || length > static_cast<std::size_t>(_end - _at))
                    return false;
                Value key(reinterpret_cast<const char*>(_at), length, allocator);
                _at += length;
                Value item;
                if (!read(item, allocator, depth + 1))
                    return false;
                out.AddMember(key, item, allocator);
            }
            return true;
        }
        default:
            return false;
        }
    }

    bool atEnd() const { return _at == _end; }

private:
    // Reads an unsigned number of one to five bytes, seven bits each, lowest first; a set top bit
    // says that another byte follows. Example: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    bool varint(std::uint32_t& out)
    {
        out = 0;
        for (int shift = 0; shift < 35; shift += 7)
        {
            if (_at >= _end)
                return false;
            const unsigned char byte = *_at++;
            // The fifth byte starts at bit 28, so only its low four bits fit. If its top bit asks
            // for a sixth byte, the loop ends and the number is refused.
            if (shift == 28 && (byte & 0x70) != 0)
                return false; // more than 32 bits
            out |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    const unsigned char* _at;
    const unsigned char* _end;
};

// ---- Reading members ---------------------------------------------------------------------------------

class Reader
{
public:
    std::string error;

    // Returns false so that a check can fail and leave in one statement. The first message stays;
    // callers that add context write `error` themselves.
    bool fail(std::string message)
    {
        if (error.empty())
            error = std::move(message);
        return false;
    }

    // Also null for a value that is not an object, on which rapidjson's FindMember would assert.
    // The helpers below can thus take any list item: a bone given as the number 5 has an empty
    // name and is refused for that. The pointer leads into the document and lives no longer than
    // it.
    static const Value* member(const Value& object, const char* key)
    {
        if (!object.IsObject())
            return nullptr;
        const auto found = object.FindMember(key);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    // A value of the wrong type counts as absent here and in the next three helpers; `list` and
    // `numbers` report it as a fault.
    static float number(const Value& object, const char* key, float fallback)
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsNumber() ? toFloat(value->GetDouble()) : fallback;
    }

    // Truncated and clamped into [low, high].
    static int integer(const Value& object, const char* key, int fallback, int low, int high)
    {
        const Value* value = member(object, key);
        if (value == nullptr || !value->IsNumber())
            return fallback;
        const double number = value->GetDouble();
        if (!(number == number))
            return fallback;
        // Clamped while still a double, because casting one outside int range is undefined. With
        // bounds 0 and 6, 6.9 gives 6, -0.5 gives 0 and 1e30 gives 6.
        return static_cast<int>(
            std::clamp(std::trunc(number), static_cast<double>(low), static_cast<double>(high)));
    }

    static std::string text(const Value& object, const char* key, const std::string& fallback = {})
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsString()
                   ? std::string(value->GetString(), value->GetStringLength())
                   : fallback;
    }

    static bool boolean(const Value& object, const char* key, bool fallback)
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsBool() ? value->GetBool() : fallback;
    }

    // The member's list; an empty one when it is absent; a fault when it is something else.
    bool list(const Value& object, const char* key, const Value*& out)
    {
        // Static because `out` still points at it after the return.
        static const Value empty(rapidjson::kArrayType);
        const Value* value = member(object, key);
        out = value != nullptr ? value : &empty;
        return out->IsArray() || fail(std::string("\"") + key + "\" is not a list");
    }

    // An absent list leaves `out` empty without a fault; the mesh reader then refuses it by its
    // counts.
    bool numbers(const Value& object, const char* key, std::vector<float>& out)
    {
        const Value* values = nullptr;
        if (!list(object, key, values))
            return false;
        out.clear();
        out.reserve(values->Size());
        for (const Value& value : values->GetArray())
        {
            if (!value.IsNumber())
                return fail(std::string("\"") + key + "\" holds something other than numbers");
            out.push_back(toFloat(value.GetDouble()));
        }
        return true;
    }

    // Parses JSON text, or the binary form when the bytes start with its magic.
    bool parse(std::string_view raw, rapidjson::Document& document)
    {
        // After this the two forms are one: the document holds the same kind of tree, and the
        // builders do not know which was read.
        if (JSONDataParser::isBinary(raw))
        {
            // isBinary has made sure of six bytes, so bytes 4 and 5 exist and the length passed on
            // cannot wrap below zero.
            const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
            if (bytes[4] != kBinaryMajor || bytes[5] != kBinaryMinor)
                return fail("unsupported binary version " + std::to_string(bytes[4]) + "." +
                            std::to_string(bytes[5]) + " (5.5 expected)");
            BinaryTree tree(bytes + 6, raw.size() - 6);
            document.SetNull();
            if (!tree.read(document, document.GetAllocator(), 0) || !tree.atEnd())
                return fail("the binary data ends early, nests too deep or holds an unknown tag");
            return true;
        }
        document.Parse(raw.data(), raw.size());
        if (document.HasParseError())
            return fail("JSON error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                        rapidjson::GetParseError_En(document.GetParseError()));
        return true;
    }
};

Transform transformOf(const Value& object, float scale)
{
    Transform transform;
    const Value* value = Reader::member(object, "transform");
    if (value == nullptr || !value->IsObject())
        return transform;
    transform.x = Reader::number(*value, "x", 0.0f) * scale;
    transform.y = Reader::number(*value, "y", 0.0f) * scale;
    transform.rotation = Reader::number(*value, "rotate", 0.0f);
    transform.skew = Reader::number(*value, "skew", 0.0f);
    transform.scaleX = Reader::number(*value, "scX", 1.0f);
    transform.scaleY = Reader::number(*value, "scY", 1.0f);
    return transform;
}

// Multipliers in percent (0..100), offsets -255..255.
ColorTransform colorOf(const Value* value)
{
    ColorTransform color;
    if (value == nullptr || !value->IsObject())
        return color;
    // An aM of 50 gives 0.5, and 150 is cut to 100 and gives 1.0. A missing channel counts as 100
    // and so changes nothing.
    auto multiplier = [&](const char* key)
    { return std::clamp(Reader::number(*value, key, 100.0f), 0.0f, 100.0f) / 100.0f; };
    auto offset = [&](const char* key) { return Reader::integer(*value, key, 0, -255, 255); };
    color.alphaMultiplier = multiplier("aM");
    color.redMultiplier = multiplier("rM");
    color.greenMultiplier = multiplier("gM");
    color.blueMultiplier = multiplier("bM");
    color.alphaOffset = offset("aO");
    color.redOffset = offset("rO");
    color.greenOffset = offset("gO");
    color.blueOffset = offset("bO");
    return color;
}

// ---- Skeletons ----------------------------------------------------------------------------------------

class SkeletonBuilder : public Reader
{
public:
    explicit SkeletonBuilder(float scale) : _scale(scale) {}

    DragonBonesData* build(const Value& root)
    {
        if (!root.IsObject())
        {
            fail("the document is not an object");
            return nullptr;
        }
        _data = BaseObject::borrowObject<DragonBonesData>();
        _data->name = text(root, "name");
        _data->version = text(root, "version");
        _data->frameRate = static_cast<unsigned>(integer(root, "frameRate", 24, 1, 1000));
        const Value* armatures = nullptr;
        bool ok = list(root, "armature", armatures);
        if (ok && armatures->Empty())
            ok = fail("no armatures");
        for (rapidjson::SizeType i = 0; ok && i < armatures->Size(); ++i)
            ok = armature((*armatures)[i]);
        // Runs after the last armature, because a display may show one that comes later in the
        // file.
        ok = ok && resolveArmatureDisplays();
        if (!ok)
        {
            // What was borrowed so far already hangs from the data, so this one call also returns
            // the partial armatures, their parts and mesh weights.
            _data->returnToPool();
            return nullptr;
        }
        return _data;
    }

private:
    bool armature(const Value& object)
    {
        const std::string name = text(object, "name");
        if (name.empty() || _data->getArmature(name) != nullptr)
            return fail("an armature without a name, or a second armature named \"" + name + "\"");
        auto* armature = BaseObject::borrowObject<ArmatureData>();
        armature->name = name;
        armature->parent = _data;
        armature->scale = _scale;
        // The data's own rate is the fallback. The lower bound of 1 matters: frame counts are
        // divided by this rate later.
        armature->frameRate =
            static_cast<unsigned>(integer(object, "frameRate", static_cast<int>(_data->frameRate), 1, 1000));
        // Registered before its parts are read, so that a failure further down finds it in the
        // tree `build` gives back.
        _data->armatures[name] = armature;
        _data->armatureNames.push_back(name);
        // The order matters, and || stops at the first failure: slots look up bones, skins look up
        // slots, mesh weights index bones, and timelines look up both bones and slots.
        if (!bones(object, *armature) || !slots(object, *armature) || !skins(object, *armature) ||
            !animations(object, *armature))
        {
            // Assigned directly, since `fail` would keep the old text. The prefixes nest as the
            // calls return, for example: armature "hero": display "arm": odd number of vertex
            // coordinates.
            error = "armature \"" + name + "\": " + error;
            return false;
        }
        const Value* actions = nullptr;
        if (!list(object, "defaultActions", actions))
            return false;
        for (const Value& action : actions->GetArray())
        {
            // Actions without gotoAndPlay are skipped, and of several that have it the last wins.
            // The animations are read by now, so the name can be checked against them.
            const std::string play = text(action, "gotoAndPlay");
            if (play.empty())
                continue;
            if (armature->getAnimation(play) == nullptr)
                return fail("armature \"" + name + "\": default action plays \"" + play +
                            "\", which it lacks");
            armature->defaultActionAnimation = play;
        }
        return true;
    }

    bool bones(const Value& object, ArmatureData& armature)
    {
        const Value* bones = nullptr;
        if (!list(object, "bone", bones))
            return false;
        for (const Value& value : bones->GetArray())
        {
            const std::string name = text(value, "name");
            if (name.empty() || armature.getBone(name) != nullptr)
                return fail("a bone without a name, or a second bone named \"" + name + "\"");
            auto* bone = BaseObject::borrowObject<BoneData>();
            bone->name = name;
            bone->index = static_cast<int>(armature.bones.size());
            // Added before the parent is looked up, so the bone is owned if that fails. A bone
            // naming itself as parent is therefore found, and the second test below refuses it; a
            // parent further down the file is not found yet. Both rules keep parents ahead of
            // children in the vector.
            armature.bones.push_back(bone);
            if (const std::string parent = text(value, "parent"); !parent.empty())
            {
                bone->parent = armature.getBone(parent);
                if (bone->parent == nullptr || bone->parent == bone)
                    return fail("bone \"" + name + "\": parent \"" + parent +
                                "\" not found (parents come first)");
            }
            bone->length = number(value, "length", 0.0f) * _scale;
            bone->transform = transformOf(value, _scale);
        }
        return true;
    }

    bool slots(const Value& object, ArmatureData& armature)
    {
        const Value* slots = nullptr;
        if (!list(object, "slot", slots))
            return false;
        for (const Value& value : slots->GetArray())
        {
            const std::string name = text(value, "name");
            if (name.empty() || armature.getSlot(name) != nullptr)
                return fail("a slot without a name, or a second slot named \"" + name + "\"");
            auto* slot = BaseObject::borrowObject<SlotData>();
            slot->name = name;
            // File order is draw order: the size before the push is the slot's own index, 0 for
            // the first.
            slot->zOrder = static_cast<int>(armature.slots.size());
            armature.slots.push_back(slot);
            const std::string parent = text(value, "parent");
            // Unlike a bone, a slot needs a parent: an empty name finds none, as no bone has an
            // empty name.
            slot->parent = armature.getBone(parent);
            if (slot->parent == nullptr)
                return fail("slot \"" + name + "\": bone \"" + parent + "\" not found");
            slot->displayIndex = integer(value, "displayIndex", 0, -1, 32767);
            const std::string blend = text(value, "blendMode", "normal");
            if (blend == "add")
                slot->blendMode = BlendMode::Add;
            else if (blend != "normal")
                return fail("slot \"" + name + "\": unknown blend mode \"" + blend + "\"");
            slot->color = colorOf(member(value, "color"));
        }
        return true;
    }

    bool skins(const Value& object, ArmatureData& armature)
    {
        const Value* skins = nullptr;
        if (!list(object, "skin", skins))
            return false;
        for (const Value& value : skins->GetArray())
        {
            std::string name = text(value, "name");
            if (name.empty())
                name = "default";
            if (armature.getSkin(name) != nullptr)
                return fail("a second skin named \"" + name + "\"");
            auto* skin = BaseObject::borrowObject<SkinData>();
            skin->name = name;
            skin->parent = &armature;
            armature.skins[name] = skin;
            // The first skin is the default until one named "default" turns up. Skins "red",
            // "blue" leave "red"; "red", "default" end with "default".
            if (name == "default" || armature.defaultSkin == nullptr)
                armature.defaultSkin = skin;
            const Value* slots = nullptr;
            if (!list(value, "slot", slots))
                return false;
            for (const Value& slot : slots->GetArray())
            {
                const std::string slotName = text(slot, "name");
                if (armature.getSlot(slotName) == nullptr)
                    return fail("skin \"" + name + "\": slot \"" + slotName + "\" not found");
                const Value* displays = nullptr;
                if (!list(slot, "display", displays))
                    return false;
                for (const Value& display : displays->GetArray())
                {
                    // `this->` is needed because the loop variable hides the method of the same
                    // name.
                    if (!this->display(display, armature, *skin, slotName))
                        return false;
                }
            }
        }
        return true;
    }

    bool display(const Value& value, ArmatureData& armature, SkinData& skin, const std::string& slotName)
    {
        const std::string name = text(value, "name");
        if (name.empty())
            return fail("skin \"" + skin.name + "\": a display without a name");
        const std::string type = text(value, "type", "image");
        DisplayData* display = nullptr;
        if (type == "image")
        {
            auto* image = BaseObject::borrowObject<ImageDisplayData>();
            image->type = DisplayType::Image;
            if (const Value* pivot = member(value, "pivot"); pivot != nullptr && pivot->IsObject())
                image->pivot = {number(*pivot, "x", 0.5f), number(*pivot, "y", 0.5f)};
            display = image;
        }
        else if (type == "mesh")
        {
            auto* mesh = BaseObject::borrowObject<MeshDisplayData>();
            // Set by hand because a newly made object starts as Image, and only a cleared one as
            // Mesh. The type decides the static_cast further down, so it must match the class; the
            // same goes for Armature below.
            mesh->type = DisplayType::Mesh;
            display = mesh;
        }
        else if (type == "armature")
        {
            auto* child = BaseObject::borrowObject<ArmatureDisplayData>();
            child->type = DisplayType::Armature;
            display = child;
        }
        else
        {
            return fail("display \"" + name + "\": unknown type \"" + type + "\"");
        }
        display->name = name;
        display->path = text(value, "path");
        display->transform = transformOf(value, _scale);
        // The skin owns the display from here on, before the mesh can fail. File order becomes the
        // display index.
        skin.addDisplay(slotName, display);
        if (display->type == DisplayType::Mesh &&
            !mesh(value, armature, *static_cast<MeshDisplayData*>(display)))
        {
            error = "display \"" + name + "\": " + error;
            return false;
        }
        return true;
    }

    // Checks the lists, then appends to the shared arrays. Integers: vertex count, triangle count,
    // float offset, weight offset or -1, then the triangle indexes. Floats: positions, then
    // texture coordinates. Example: a first mesh of 4 vertices and 2 triangles, without weights,
    // writes 4, 2, 0, -1 and 6 indexes, so the next mesh starts at integer 10 and float 16.
    bool mesh(const Value& value, const ArmatureData& armature, MeshDisplayData& mesh)
    {
        std::vector<float> vertices;
        std::vector<float> uvs;
        std::vector<float> triangles;
        if (!numbers(value, "vertices", vertices) || !numbers(value, "uvs", uvs) ||
            !numbers(value, "triangles", triangles))
            return false;
        if (vertices.size() % 2 != 0)
            return fail("odd number of vertex coordinates");
        const std::size_t vertexCount = vertices.size() / 2;
        if (vertexCount < 3 || vertexCount > kMaxIntEntry)
            return fail(std::to_string(vertexCount) + " vertices (3 to 32767 expected)");
        if (uvs.size() != vertices.size())
            return fail(std::to_string(uvs.size() / 2) + " texture coordinates for " +
                        std::to_string(vertexCount) + " vertices");
        if (triangles.empty() || triangles.size() % 3 != 0 || triangles.size() / 3 > kMaxIntEntry)
            return fail("the triangle list is empty or not a multiple of 3");
        for (float index : triangles)
        {
            // A fraction such as 1.5 is refused rather than rounded, and 4 is out of range for 4
            // vertices.
            if (!(index >= 0.0f) || index >= static_cast<float>(vertexCount) || index != std::trunc(index))
                return fail("triangle index " + std::to_string(index) + " out of range");
        }

        std::vector<std::int16_t>& ints = _data->intArray;
        std::vector<float>& floats = _data->floatArray;
        const std::size_t floatOffset = floats.size();
        // Positions and texture coordinates take four floats a vertex. 16384 vertices just fit
        // into an empty array, as 4 * 16384 = 65536.
        if (floatOffset + vertices.size() * 2 > kMaxFloatOffset + 1)
            return fail("the meshes exceed the data's float array (65536 floats)");
        // The mesh keeps offsets, not pointers to entries, because the arrays may move as later
        // meshes make them grow.
        mesh.vertices.data = _data;
        mesh.vertices.offset = static_cast<int>(ints.size());
        ints.push_back(toEntry(vertexCount));
        ints.push_back(toEntry(triangles.size() / 3));
        ints.push_back(toEntry(floatOffset));
        // Means no weights. When there are some, weightsOf overwrites this entry, found at the
        // mesh's offset plus 3.
        ints.push_back(-1);
        for (float index : triangles)
            ints.push_back(toEntry(static_cast<std::size_t>(index)));
        // Mesh positions stay in the file's units: the armature's scale is applied as they are shown.
        floats.insert(floats.end(), vertices.begin(), vertices.end());
        floats.insert(floats.end(), uvs.begin(), uvs.end());

        const Value* weights = nullptr;
        if (!list(value, "weights", weights))
            return false;
        if (weights->Empty())
            return true;
        if (weights->Size() != vertexCount)
            return fail(std::to_string(weights->Size()) + " weight lists for " + std::to_string(vertexCount) +
                        " vertices");
        return weightsOf(*weights, armature, mesh);
    }

    // Reads and checks everything first, then appends. Integers: vertex count, bone count, float
    // offset, the armature index of each bone used, then for each vertex its number of influences
    // and their local bone numbers. Floats: weight, x and y for each influence.
    bool weightsOf(const Value& weights, const ArmatureData& armature, MeshDisplayData& mesh)
    {
        // Per vertex: [bone index, weight, x, y] per bone.
        struct Influence
        {
            std::size_t bone;
            float weight;
            float x;
            float y;
        };
        std::vector<std::vector<Influence>> perVertex;
        std::vector<std::size_t> bones; // armature bone indexes, in order of first use
        for (const Value& vertex : weights.GetArray())
        {
            if (!vertex.IsArray() || vertex.Empty())
                return fail("a vertex's weights are not a non-empty list");
            auto& influences = perVertex.emplace_back();
            for (const Value& entry : vertex.GetArray())
            {
                if (!entry.IsArray() || entry.Size() != 4 || !entry[0].IsNumber() || !entry[1].IsNumber() ||
                    !entry[2].IsNumber() || !entry[3].IsNumber())
                    return fail("a weight is not [bone, weight, x, y]");
                const double bone = entry[0].GetDouble();
                if (!(bone >= 0.0) || bone >= static_cast<double>(armature.bones.size()) ||
                    bone != std::trunc(bone))
                    return fail("weight bone index " + std::to_string(bone) + " out of range");
                const auto boneIndex = static_cast<std::size_t>(bone);
                influences.push_back({boneIndex, toFloat(entry[1].GetDouble()), toFloat(entry[2].GetDouble()),
                                      toFloat(entry[3].GetDouble())});
                // The place in this list becomes the mesh's local number for the bone. Three
                // vertices using bones 5, then 2 and 5, then 2 give the list 5, 2 and the local
                // numbers 0, then 1 and 0, then 1.
                if (std::find(bones.begin(), bones.end(), boneIndex) == bones.end())
                    bones.push_back(boneIndex);
            }
        }
        std::vector<std::int16_t>& ints = _data->intArray;
        std::vector<float>& floats = _data->floatArray;
        std::size_t pairs = 0;
        for (const auto& influences : perVertex)
            pairs += influences.size();
        const std::size_t floatOffset = floats.size();
        // The weight offset must stay at 32767 or below, so that its int16 entry is never negative
        // and cannot look like the -1 for no weights. Testing before the borrow and the first push
        // means a failure here writes nothing.
        if (ints.size() > kMaxIntEntry || floatOffset + pairs * 3 > kMaxFloatOffset + 1 ||
            bones.size() > kMaxIntEntry)
            return fail("the weights exceed the data's arrays");

        auto* weight = BaseObject::borrowObject<WeightData>();
        mesh.vertices.weight = weight;
        weight->count = static_cast<int>(pairs);
        weight->offset = static_cast<int>(ints.size());
        // Must run before the pushes below, while the size is still the index of the first weight
        // entry.
        ints[static_cast<std::size_t>(mesh.vertices.offset) + 3] = toEntry(ints.size());
        ints.push_back(toEntry(perVertex.size()));
        ints.push_back(toEntry(bones.size()));
        ints.push_back(toEntry(floatOffset));
        for (std::size_t bone : bones)
        {
            ints.push_back(toEntry(bone));
            // Filled in the same order as the entries, so a local bone number indexes this list
            // too.
            weight->bones.push_back(armature.bones[bone]);
        }
        for (const auto& influences : perVertex)
        {
            ints.push_back(toEntry(influences.size()));
            for (const Influence& influence : influences)
            {
                // The first loop listed the bones of all influences, so the search succeeds and
                // the distance from the front is the local number.
                const auto local = std::find(bones.begin(), bones.end(), influence.bone) - bones.begin();
                ints.push_back(toEntry(static_cast<std::size_t>(local)));
                floats.push_back(influence.weight);
                floats.push_back(influence.x);
                floats.push_back(influence.y);
            }
        }
        return true;
    }

    bool animations(const Value& object, ArmatureData& armature)
    {
        const Value* animations = nullptr;
        if (!list(object, "animation", animations))
            return false;
        const float frameRate = static_cast<float>(armature.frameRate);
        for (const Value& value : animations->GetArray())
        {
            const std::string name = text(value, "name");
            if (name.empty() || armature.getAnimation(name) != nullptr)
                return fail("an animation without a name, or a second animation named \"" + name + "\"");
            auto* animation = BaseObject::borrowObject<AnimationData>();
            animation->name = name;
            armature.animations[name] = animation;
            armature.animationNames.push_back(name);
            if (armature.defaultAnimation == nullptr)
                armature.defaultAnimation = animation;
            // Frames to seconds: 48 frames at 24 a second last 2 seconds. Up to 1 << 24 a float
            // holds every whole number exactly.
            animation->duration = static_cast<float>(integer(value, "duration", 0, 0, 1 << 24)) / frameRate;
            animation->playTimes = static_cast<unsigned>(integer(value, "playTimes", 1, 0, 1 << 24));
            if (!timelines(value, armature, *animation))
            {
                error = "animation \"" + name + "\": " + error;
                return false;
            }
        }
        return true;
    }

    // Key times from the keys' frame durations.
    template <typename Visit> bool keys(const Value& timeline, const char* key, float frameRate, Visit visit)
    {
        const Value* frames = nullptr;
        if (!list(timeline, key, frames))
            return false;
        // The frame at which the current key starts. Keys store how long they last, not when they
        // begin: durations 5, 10 and 3 at 24 frames a second give the times 0, 5 / 24 = 0.208 and
        // 15 / 24 = 0.625, and the last 3 moves no key. Summing whole frames, rather than rounded
        // seconds, keeps errors from piling up.
        double frame = 0.0;
        for (const Value& value : frames->GetArray())
        {
            if (!value.IsObject())
                return fail(std::string("\"") + key + "\" holds something other than frames");
            const float time = toFloat(frame / frameRate);
            const Value* easing = member(value, "tweenEasing");
            // Any number turns tweening on and its value is not kept; null or a missing member
            // leaves it off.
            const bool tween = easing != nullptr && easing->IsNumber();
            if (!visit(value, time, tween))
                return false;
            // A missing duration counts as one frame. After a 0 the next key gets the same time,
            // so times may repeat but never go down.
            frame += integer(value, "duration", 1, 0, 1 << 24);
        }
        return true;
    }

    bool timelines(const Value& value, ArmatureData& armature, AnimationData& animation)
    {
        const float frameRate = static_cast<float>(armature.frameRate);
        const Value* bones = nullptr;
        if (!list(value, "bone", bones))
            return false;
        for (const Value& timeline : bones->GetArray())
        {
            BoneTimelineData data;
            const std::string name = text(timeline, "name");
            data.bone = armature.getBone(name);
            if (data.bone == nullptr)
                return fail("bone timeline: bone \"" + name + "\" not found");
            auto tweenKeys = [&](const char* key, std::vector<TweenKey>& out, const char* a, const char* b,
                                 float fallback, float scale)
            {
                return keys(timeline, key, frameRate,
                            [&](const Value& frame, float time, bool tween)
                            {
                                TweenKey k{time, tween, {number(frame, a, fallback) * scale, 0.0f, 0.0f}};
                                if (b != nullptr)
                                    k.values[1] = number(frame, b, fallback) * scale;
                                out.push_back(k);
                                return true;
                            });
            };
            // Only the translation is a distance and takes the scale. Translation and rotation are
            // offsets, so a missing value is 0; the scale multiplies, so there it is 1.
            if (!tweenKeys("translateFrame", data.translate, "x", "y", 0.0f, _scale) ||
                !tweenKeys("rotateFrame", data.rotate, "rotate", nullptr, 0.0f, 1.0f) ||
                !tweenKeys("scaleFrame", data.scale, "x", "y", 1.0f, 1.0f))
                return false;
            animation.boneTimelines.push_back(std::move(data));
        }

        const Value* slots = nullptr;
        if (!list(value, "slot", slots))
            return false;
        for (const Value& timeline : slots->GetArray())
        {
            SlotTimelineData data;
            const std::string name = text(timeline, "name");
            data.slot = armature.getSlot(name);
            if (data.slot == nullptr)
                return fail("slot timeline: slot \"" + name + "\" not found");
            // The colour keys are read only if the display keys were fine. Display keys ignore the
            // tween flag, as there is nothing between two indexes.
            const bool ok = keys(timeline, "displayFrame", frameRate,
                                 [&](const Value& frame, float time, bool)
                                 {
                                     data.display.push_back({time, integer(frame, "value", 0, -1, 32767)});
                                     return true;
                                 }) &&
                            keys(timeline, "colorFrame", frameRate,
                                 [&](const Value& frame, float time, bool tween)
                                 {
                                     data.color.push_back({time, tween, colorOf(member(frame, "value"))});
                                     return true;
                                 });
            if (!ok)
                return false;
            animation.slotTimelines.push_back(std::move(data));
        }

        // A frame without events still moves the time on; one with several gives them all the same
        // time, in file order.
        return keys(value, "frame", frameRate,
                    [&](const Value& frame, float time, bool)
                    {
                        const Value* events = nullptr;
                        if (!list(frame, "events", events))
                            return false;
                        for (const Value& event : events->GetArray())
                        {
                            const std::string name = text(event, "name");
                            if (name.empty())
                                return fail("a frame event without a name");
                            animation.frameEvents.push_back({time, name});
                        }
                        return true;
                    });
    }

    bool resolveArmatureDisplays()
    {
        for (auto& [armatureName, armature] : _data->armatures)
        {
            for (auto& [skinName, skin] : armature->skins)
            {
                for (auto& [slotName, displays] : skin->displays)
                {
                    for (DisplayData* display : displays)
                    {
                        if (display->type != DisplayType::Armature)
                            continue;
                        const std::string& target = display->path.empty() ? display->name : display->path;
                        auto* child = static_cast<ArmatureDisplayData*>(display);
                        child->armature = _data->getArmature(target);
                        // Treated as a fault, so in finished data an armature display has its
                        // `armature` set.
                        if (child->armature == nullptr)
                            return fail("armature \"" + armatureName + "\": display \"" + display->name +
                                        "\" shows armature \"" + target + "\", which the data lacks");
                    }
                }
            }
        }
        return true;
    }

    float _scale;
    DragonBonesData* _data = nullptr;
};

} // namespace

bool JSONDataParser::isBinary(std::string_view rawData)
{
    // Six bytes cover the magic and the two version bytes that `parse` reads next. Anything
    // shorter is taken for JSON, even if it starts with the magic.
    return rawData.size() >= 6 && std::memcmp(rawData.data(), kBinaryMagic, 4) == 0;
}

DragonBonesData* JSONDataParser::parseDragonBonesData(std::string_view rawData, float scale)
{
    _error.clear();
    // A scale that is zero, negative, infinite or NaN is replaced by 1.
    SkeletonBuilder builder(std::isfinite(scale) && scale > 0.0f ? scale : 1.0f);
    rapidjson::Document document;
    // Texts and numbers are copied out of the document, so the data stays valid after the document
    // and `rawData` are gone.
    DragonBonesData* data = builder.parse(rawData, document) ? builder.build(document) : nullptr;
    _error = builder.error;
    return data;
}

// Fills an atlas the caller made and keeps. After a failure it is partly filled: textures added
// before the fault stay in it until it is cleared.
bool JSONDataParser::parseTextureAtlasData(std::string_view rawData, TextureAtlasData& atlas, float scale)
{
    _error.clear();
    Reader reader;
    rapidjson::Document document;
    if (!reader.parse(rawData, document))
    {
        _error = reader.error;
        return false;
    }
    if (!document.IsObject())
    {
        _error = "the document is not an object";
        return false;
    }
    atlas.name = Reader::text(document, "name");
    atlas.imagePath = Reader::text(document, "imagePath");
    atlas.width = static_cast<unsigned>(Reader::integer(document, "width", 0, 0, 1 << 24));
    atlas.height = static_cast<unsigned>(Reader::integer(document, "height", 0, 0, 1 << 24));
    atlas.format = Reader::integer(document, "format", 0, 0, 6);
    const float fileScale = Reader::number(document, "scale", 1.0f);
    // The two scales multiply: 0.5 in the file parsed with 2 gives 1. The regions below are not
    // scaled; they keep the file's pixel values.
    atlas.scale =
        (fileScale > 0.0f ? fileScale : 1.0f) * (std::isfinite(scale) && scale > 0.0f ? scale : 1.0f);
    const Value* textures = nullptr;
    if (!reader.list(document, "SubTexture", textures))
    {
        _error = reader.error;
        return false;
    }
    for (const Value& value : textures->GetArray())
    {
        const std::string name = Reader::text(value, "name");
        if (name.empty())
        {
            _error = "a SubTexture without a name";
            return false;
        }
        TextureData* texture = atlas.createTexture();
        if (texture == nullptr)
        {
            _error = "the host made no texture";
            return false;
        }
        texture->name = name;
        texture->rotated = Reader::boolean(value, "rotated", false);
        texture->region = {static_cast<float>(Reader::integer(value, "x", 0, 0, 1 << 24)),
                           static_cast<float>(Reader::integer(value, "y", 0, 0, 1 << 24)),
                           static_cast<float>(Reader::integer(value, "width", 0, 0, 1 << 24)),
                           static_cast<float>(Reader::integer(value, "height", 0, 0, 1 << 24))};
        // The presence of frameWidth alone decides whether the image counts as trimmed. Without it
        // `frame` stays empty, which is not the same as a frame of size zero.
        if (Reader::member(value, "frameWidth") != nullptr)
            texture->frame =
                Rectangle{static_cast<float>(Reader::integer(value, "frameX", 0, -(1 << 24), 1 << 24)),
                          static_cast<float>(Reader::integer(value, "frameY", 0, -(1 << 24), 1 << 24)),
                          static_cast<float>(Reader::integer(value, "frameWidth", 0, 0, 1 << 24)),
                          static_cast<float>(Reader::integer(value, "frameHeight", 0, 0, 1 << 24))};
        // The name is the key and has to be set by now. Of two textures with one name the later
        // stays, as addTexture returns the earlier to its pool.
        atlas.addTexture(texture);
    }
    return true;
}

} // namespace dragonBones
