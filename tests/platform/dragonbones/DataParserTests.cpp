/*
 * Checks the parser that turns skeleton and atlas files into runtime data. The JSON and binary
 * forms of one fixture are each parsed and written out as text by describe(), and the two texts
 * must be equal; single lines and array entries are then compared with known values. Further tests
 * cover scaling, atlas images and faulty input, which must give no data and a message. Parsed data
 * comes from an object pool and has to be returned to it, which Parsed does for skeletons and the
 * atlas test does by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/dragonbones/DragonBonesTestSupport.h"

namespace dragonBones::testing
{
namespace
{

std::string number(float value)
{
    char text[32];
    // Four significant digits hide tiny rounding differences between the two file forms. The
    // longest result, such as -1.234e+38, fits easily in the buffer.
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

std::string describe(const Transform& t)
{
    // Gives for example "16,0 r0 s1x1" for position, rotation and scale; the tests search for this
    // text, so its form must not change alone.
    return number(t.x) + "," + number(t.y) + " r" + number(t.rotation) + " s" + number(t.scaleX) + "x" +
           number(t.scaleY);
}

// Everything the parser puts in the data, one line per object.
std::string describe(const DragonBonesData& data)
{
    std::string out = data.name + " " + data.version + " " + std::to_string(data.frameRate) + "\n";
    // Following the name lists keeps the order of the data. Each name has to resolve, as the
    // pointer from the lookup is used directly; the same holds for the animations below.
    for (const std::string& armatureName : data.armatureNames)
    {
        const ArmatureData& armature = *data.getArmature(armatureName);
        out += "armature " + armature.name + " default " +
               (armature.defaultAnimation ? armature.defaultAnimation->name : "-") + " plays " +
               armature.defaultActionAnimation + "\n";
        // A root bone has no parent and shows a dash. A slot has no such case: the parser refuses
        // a slot whose bone is not found.
        for (const BoneData* bone : armature.bones)
            out += " bone " + bone->name + " " + std::to_string(bone->index) + " parent " +
                   (bone->parent ? bone->parent->name : "-") + " " + describe(bone->transform) + " length " +
                   number(bone->length) + "\n";
        for (const SlotData* slot : armature.slots)
            out += " slot " + slot->name + " on " + slot->parent->name + " z" + std::to_string(slot->zOrder) +
                   " shows " + std::to_string(slot->displayIndex) + " blend " +
                   std::to_string(static_cast<int>(slot->blendMode)) + " alpha " +
                   number(slot->color.alphaMultiplier) + "\n";
        for (const auto& [skinName, skin] : armature.skins)
        {
            for (const auto& [slotName, displays] : skin->displays)
            {
                for (const DisplayData* display : displays)
                {
                    out += " skin " + skinName + " " + slotName + " " + display->name + " type " +
                           std::to_string(static_cast<int>(display->type)) + " " +
                           describe(display->transform);
                    if (display->type == DisplayType::Mesh)
                    {
                        // The cast is valid only because the type was compared first; the armature
                        // case below depends on its type in the same way.
                        const auto& mesh = *static_cast<const MeshDisplayData*>(display);
                        // The offset is a position in the shared integer array, so a different
                        // layout shows up even when the mesh itself is equal.
                        out += " at " + std::to_string(mesh.vertices.offset) + " weights " +
                               (mesh.vertices.weight ? std::to_string(mesh.vertices.weight->count) : "-");
                    }
                    if (display->type == DisplayType::Armature)
                        out +=
                            " armature " + static_cast<const ArmatureDisplayData*>(display)->armature->name;
                    out += "\n";
                }
            }
        }
        for (const std::string& animationName : armature.animationNames)
        {
            const AnimationData& animation = *armature.getAnimation(animationName);
            out += " animation " + animation.name + " " + number(animation.duration) + "s x" +
                   std::to_string(animation.playTimes);
            // The numbers are key counts for translate, rotate and scale: "0/2/0" is a bone with
            // two rotation keys only. Slots give display and colour in the same way, as "2/0".
            for (const auto& timeline : animation.boneTimelines)
                out += " bone " + timeline.bone->name + " " + std::to_string(timeline.translate.size()) +
                       "/" + std::to_string(timeline.rotate.size()) + "/" +
                       std::to_string(timeline.scale.size());
            for (const auto& timeline : animation.slotTimelines)
                out += " slot " + timeline.slot->name + " " + std::to_string(timeline.display.size()) + "/" +
                       std::to_string(timeline.color.size());
            for (const auto& event : animation.frameEvents)
                out += " event " + event.name + "@" + number(event.time);
            out += "\n";
        }
    }
    // The shared arrays go last and in full, so one shifted or reordered entry makes the two
    // descriptions differ.
    out += "ints";
    for (std::int16_t value : data.intArray)
        out += " " + std::to_string(value);
    out += "\nfloats";
    for (float value : data.floatArray)
        out += " " + number(value);
    return out + "\n";
}

// Keeps the parser together with its result, so the error text can be read after a failure, and
// returns the data to the pool at the end. Do not copy it: both copies would return the same data.
struct Parsed
{
    // Declared before data, whose initialiser in the constructor already calls this parser.
    JSONDataParser parser;
    DragonBonesData* data = nullptr;

    explicit Parsed(const std::string& bytes, float scale = 1.0f)
        : data(parser.parseDragonBonesData(bytes, scale))
    {
    }
    ~Parsed()
    {
        // Null after a failed parse, when there is nothing to return.
        if (data != nullptr)
            data->returnToPool();
    }
};

TEST(DragonBonesDataTest, JsonAndBinaryFormsReadTheSameData)
{
    Parsed json(readBytes(dragonFixture("dragon_ske.json")));
    Parsed binary(readBytes(dragonFixture("dragon_ske.dbbin")));
    ASSERT_NE(json.data, nullptr) << json.parser.getError();
    ASSERT_NE(binary.data, nullptr) << binary.parser.getError();
    const std::string described = describe(*json.data);
    EXPECT_EQ(described, describe(*binary.data));

    // Equal texts could still be wrong in the same way, so some lines are also compared with the
    // fixture's known values.
    EXPECT_NE(described.find("bone tail 2 parent root 16,0 r0 s1x1 length 8"), std::string::npos)
        << described;
    EXPECT_NE(described.find("slot glow on root z2 shows 0 blend 1 alpha 0.5"), std::string::npos);
    EXPECT_NE(described.find("skin default gem Gem type 1 12,12 r0 s1x1 armature Gem"), std::string::npos);
    EXPECT_NE(
        described.find("animation idle 1s x0 bone tail 0/2/0 slot gem 2/0 slot glow 0/2 event roar@0.5"),
        std::string::npos);
    EXPECT_NE(described.find("animation swim 0.5s x2"), std::string::npos);
    EXPECT_NE(described.find("armature Dragon default idle plays idle"), std::string::npos);

    // The mesh's entries: vertex count, triangle count, float offset, weight offset, then its triangles;
    // the weight's: vertex count, bone count, float offset, its bones, then per vertex the bones it uses.
    const ArmatureData& dragon = *json.data->getArmature("Dragon");
    const auto& mesh = *static_cast<const MeshDisplayData*>(dragon.defaultSkin->getDisplays("tail")->front());
    const std::vector<std::int16_t>& ints = json.data->intArray;
    const auto at = static_cast<std::size_t>(mesh.vertices.offset);
    // 6 vertices, 4 triangles, floats from 0, weight from 16. The 4 header entries and 4 * 3 = 12
    // triangle indices fill 16 places, so the weight follows directly.
    EXPECT_EQ(std::vector<std::int16_t>(ints.begin() + at, ints.begin() + at + 4),
              (std::vector<std::int16_t>{6, 4, 0, 16}));
    // The last of the 12 triangle indices, at 11 after the header.
    EXPECT_EQ(ints[at + 4 + 11], 4);
    ASSERT_NE(mesh.vertices.weight, nullptr);
    EXPECT_EQ(mesh.vertices.weight->offset, 16);
    // Counts the pairs of vertex and bone, not the vertices: 1 + 2 + 1 + 1 + 2 + 1 = 8.
    EXPECT_EQ(mesh.vertices.weight->count, 8);
    // After 6 vertices, 2 bones and float offset 24 come the armature's bones 1 and 2. Each vertex
    // then gives a count and positions in that short list, not bone indices of the armature: "2,
    // 0, 1" for the second vertex means both bones, 1 and 2.
    EXPECT_EQ(std::vector<std::int16_t>(ints.begin() + 16, ints.end()),
              (std::vector<std::int16_t>{6, 2, 24, 1, 2, 1, 0, 2, 0, 1, 1, 1, 1, 1, 2, 0, 1, 1, 0}));
    // Three runs in one array: 6 * 2 = 12 coordinates, then 12 texture coordinates, then from 24 a
    // weight, x and y for each vertex and bone. The first vertex has one bone and takes 24 to 26,
    // so the second begins at 27.
    const std::vector<float>& floats = json.data->floatArray;
    EXPECT_FLOAT_EQ(floats[2], 12.0f);     // the second vertex's x
    EXPECT_FLOAT_EQ(floats[12 + 2], 0.5f); // its u
    EXPECT_FLOAT_EQ(floats[24 + 3], 0.5f); // its first weight, after the first vertex's (1, 4, -8)
}

TEST(DragonBonesDataTest, ScaleAppliesToBonesAndDisplaysButNotToMeshFloats)
{
    // Scale 2 doubles the tail's x from 16 to 32, its length from 8 to 16 and the glow's x from
    // -12 to -24, while the mesh's 12 stays as it is in the file.
    Parsed scaled(readBytes(dragonFixture("dragon_ske.json")), 2.0f);
    ASSERT_NE(scaled.data, nullptr);
    const ArmatureData& dragon = *scaled.data->getArmature("Dragon");
    EXPECT_FLOAT_EQ(dragon.scale, 2.0f);
    EXPECT_FLOAT_EQ(dragon.getBone("tail")->transform.x, 32.0f);
    EXPECT_FLOAT_EQ(dragon.getBone("tail")->length, 16.0f);
    EXPECT_FLOAT_EQ(dragon.defaultSkin->getDisplays("glow")->front()->transform.x, -24.0f);
    // Applied when shown, from the armature's scale.
    EXPECT_FLOAT_EQ(scaled.data->floatArray[2], 12.0f);
}

TEST(DragonBonesDataTest, AtlasDataHoldsItsImages)
{
    JSONDataParser parser;
    // Borrowed from the pool and filled in place by the parser, so the caller keeps it and returns
    // it at the end, whether or not parsing succeeds.
    auto* atlas = BaseObject::borrowObject<FakeAtlas>();
    ASSERT_TRUE(parser.parseTextureAtlasData(readBytes(dragonFixture("dragon_tex.json")), *atlas, 1.0f))
        << parser.getError();
    EXPECT_EQ(atlas->name, "dragon");
    EXPECT_EQ(atlas->imagePath, "dragon_tex.png");
    EXPECT_EQ(atlas->width, 64u);
    EXPECT_EQ(atlas->format, 0);
    ASSERT_EQ(atlas->textures.size(), 5u);
    const TextureData* fin = atlas->getTexture("fin");
    ASSERT_NE(fin, nullptr);
    EXPECT_TRUE(fin->rotated);
    EXPECT_EQ(fin->parent, atlas);
    EXPECT_FLOAT_EQ(fin->region.x, 48.0f);
    EXPECT_FLOAT_EQ(fin->region.height, 16.0f);
    // An image without frame keys has no frame at all, rather than one of size zero; the second
    // atlas shows the other case.
    EXPECT_FALSE(fin->frame.has_value());

    auto* other = BaseObject::borrowObject<FakeAtlas>();
    ASSERT_TRUE(parser.parseTextureAtlasData(
        R"({"imagePath": "a.png", "format": 3, "scale": 0.5, "SubTexture": [{"name": "t", "x": 1, "y": 2,
            "width": 3, "height": 4, "frameX": -1, "frameY": -2, "frameWidth": 6, "frameHeight": 7}]})",
        *other, 2.0f));
    EXPECT_EQ(other->format, 3);
    // The atlas's own scale of 0.5 is multiplied by the caller's 2, which gives 1.
    EXPECT_FLOAT_EQ(other->scale, 1.0f);
    ASSERT_TRUE(other->getTexture("t")->frame.has_value());
    EXPECT_FLOAT_EQ(other->getTexture("t")->frame->x, -1.0f);
    EXPECT_FLOAT_EQ(other->getTexture("t")->frame->height, 7.0f);

    EXPECT_FALSE(parser.parseTextureAtlasData(R"({"SubTexture": [{"x": 1}]})", *other, 1.0f));
    EXPECT_EQ(parser.getError(), "a SubTexture without a name");
    // The text ends right after the brace, so the error is reported at offset 1.
    EXPECT_FALSE(parser.parseTextureAtlasData("{", *other, 1.0f));
    EXPECT_NE(parser.getError().find("JSON error at offset 1"), std::string::npos);
    atlas->returnToPool();
    other->returnToPool();
}

// Gives the fixture's JSON with one piece replaced, to make a single fault in otherwise good data.
// The piece must match the file exactly, white space included, and only its first occurrence is
// changed, so a change to the fixture's layout can break the cases below.
std::string dragonWith(const std::string& from, const std::string& to)
{
    std::string text = readBytes(dragonFixture("dragon_ske.json"));
    const std::size_t at = text.find(from);
    // A piece that is not found fails the test here; the text then goes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(DragonBonesDataTest, FaultsGiveNoDataAndTheirText)
{
    // Each input has one fault, paired with a part of the message it must give. The first text is
    // cut off after 14 characters, hence offset 14. Triangle index 6 is one too many, as 6
    // vertices allow 0 to 5; dropping one pair of texture coordinates leaves 5 for 6 vertices.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"armature\": [", "JSON error at offset 14"},
        {"[]", "the document is not an object"},
        {"{\"armature\": []}", "no armatures"},
        {"{\"armature\": {}}", "\"armature\" is not a list"},
        {dragonWith("\"parent\": \"root\", \"length\": 8}", "\"parent\": \"neck\", \"length\": 8}"),
         "armature \"Dragon\": bone \"body\": parent \"neck\" not found"},
        {dragonWith("{\"name\": \"tail\", \"parent\": \"root\", \"length\"",
                    "{\"name\": \"body\", \"parent\": \"root\", \"length\""),
         "a second bone named \"body\""},
        {dragonWith("{\"name\": \"fin\", \"parent\": \"root\"}", "{\"name\": \"fin\", \"parent\": \"wing\"}"),
         "slot \"fin\": bone \"wing\" not found"},
        {dragonWith("\"add\"", "\"glitter\""), "slot \"glow\": unknown blend mode \"glitter\""},
        {dragonWith("{\"name\": \"fin\", \"display\"", "{\"name\": \"wing\", \"display\""),
         "skin \"default\": slot \"wing\" not found"},
        {dragonWith("\"type\": \"armature\"", "\"type\": \"path\""),
         "display \"Gem\": unknown type \"path\""},
        {dragonWith("\"name\": \"Gem\", \"transform\"", "\"name\": \"Opal\", \"transform\""),
         "display \"Opal\" shows armature \"Opal\", which the data lacks"},
        {dragonWith("[0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4]", "[0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 6]"),
         "display \"tail\": triangle index 6"},
        {dragonWith("[0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4]", "[0, 1]"), "not a multiple of 3"},
        {dragonWith("\"uvs\": [0, 0, ", "\"uvs\": ["), "5 texture coordinates for 6 vertices"},
        {dragonWith("[[2, 1, 4, -8]]", "[[7, 1, 4, -8]]"), "weight bone index 7"},
        {dragonWith("[[2, 1, 4, -8]]", "[[2, 1, 4]]"), "a weight is not [bone, weight, x, y]"},
        {dragonWith(",\n               [[1, 1, 4, 8]]", ""), "5 weight lists for 6 vertices"},
        {dragonWith("{\"name\": \"tail\", \"rotateFrame\"", "{\"name\": \"fin\", \"rotateFrame\""),
         "animation \"idle\": bone timeline: bone \"fin\" not found"},
        {dragonWith("{\"name\": \"gem\", \"displayFrame\"", "{\"name\": \"hat\", \"displayFrame\""),
         "slot timeline: slot \"hat\" not found"},
        {dragonWith("\"events\": [{\"name\": \"roar\"}]", "\"events\": [{}]"),
         "a frame event without a name"},
        {dragonWith("{\"gotoAndPlay\": \"idle\"}", "{\"gotoAndPlay\": \"fly\"}"),
         "default action plays \"fly\""},
    };
    for (const auto& [text, error] : cases)
    {
        // A new parser for each case, so an error left by an earlier case cannot satisfy this one.
        Parsed parsed(text);
        EXPECT_EQ(parsed.data, nullptr) << error;
        // Searched for as a part, since a message may begin with where the fault lies, such as the
        // armature's name.
        EXPECT_NE(parsed.parser.getError().find(error), std::string::npos)
            << "wanted \"" << error << "\", got \"" << parsed.parser.getError() << "\"";
    }
}

TEST(DragonBonesDataTest, DamagedBinaryIsAnErrorNotACrash)
{
    const std::string bytes = readBytes(dragonFixture("dragon_ske.dbbin"));
    // Guards the loop and the index below: with an empty or tiny fixture they would test nothing
    // or reach past the end.
    ASSERT_GT(bytes.size(), 1000u);
    // Starts after the four letters and two version bytes and takes each shorter length in turn.
    // Whatever the cut falls in, the result must be no data and some message.
    for (std::size_t length = 6; length < bytes.size(); ++length)
    {
        Parsed parsed(bytes.substr(0, length));
        EXPECT_EQ(parsed.data, nullptr) << length;
        EXPECT_FALSE(parsed.parser.getError().empty()) << length;
    }
    std::string version = bytes;
    // Byte 4 is the major version and byte 5 the minor, so changing the first gives 4.5 in the
    // message.
    version[4] = 4;
    EXPECT_EQ(Parsed(version).parser.getError(), "unsupported binary version 4.5 (5.5 expected)");
    // Nesting past the limit, and a count beyond the bytes.
    EXPECT_NE(
        Parsed("DBDT\x05\x05" + std::string(100, '\x06') + "\x00").parser.getError().find("nests too deep"),
        std::string::npos);
    // The explicit length gives the string exactly these 10 bytes, so the input stops right after
    // the count.
    EXPECT_NE(Parsed(std::string("DBDT\x05\x05\x06\xff\xff\x03", 10)).parser.getError().find("ends early"),
              std::string::npos);
    // One byte too many is refused just like bytes that are missing: the content must fill the
    // file exactly.
    EXPECT_NE(Parsed(bytes + "x").parser.getError().find("ends early"), std::string::npos);
}

} // namespace
} // namespace dragonBones::testing
