/*
 * Checks the JSON and binary skeleton readers against each other and against faulty input. For
 * good input, describe flattens the loaded data into text, so one string comparison covers bones,
 * slots, skins, events and animations from both forms. For bad input, the tests damage a copy of
 * the fixture, by replacing text in the JSON or by cutting or overwriting bytes in the binary, and
 * expect no data plus an error text. Readers get their regions through an attachment loader on the
 * spinner atlas, so atlas, loader and reader are created in that order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/spine/SpineTestSupport.h"

namespace spine::testing
{
namespace
{

// Four significant digits hide small rounding differences between the two forms: a colour byte of
// 128 becomes 128 / 255 = 0.50196 and prints as 0.502. The longest results, such as -1.234e+38,
// fit the buffer easily.
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

std::string colour(const Color& c)
{
    return number(c.r) + "," + number(c.g) + "," + number(c.b) + "," + number(c.a);
}

// For a weighted attachment the bone list holds, for each vertex, a count and then that many bone
// indices, and the values are x, y and weight for each of those bones. The cape's "1 1 2 1 2 2 1 2
// 1 1" reads as bone 1, bones 1 and 2, bones 1 and 2, bone 1. Without weights the bone list is
// empty and the values are plain x, y pairs.
std::string vertices(const VertexAttachment& attachment)
{
    std::string out = " bones";
    for (int bone : attachment.getBones())
        out += " " + std::to_string(bone);
    out += " vertices";
    for (float value : attachment.getVertices())
        out += " " + number(value);
    return out;
}

// Everything the readers put in skeleton data, one line per object, so that two reads compare whole.
std::string describe(SkeletonData& data)
{
    std::string out = data.name.str() + " " + data.version.str() + " " + number(data.width) + "x" +
                      number(data.height) + "\n";
    // The numbers are length, x, y, rotation and the two scales, so "bone arm parent torso 10 12 0
    // 0 1 1" is a bone 10 long placed 12 along its parent. The root has no parent and prints "-".
    for (const auto& bone : data.getBones())
        out += "bone " + bone->getName().str() + " parent " +
               (bone->getParent() ? bone->getParent()->getName().str() : "-") + " " + number(bone->length) +
               " " + number(bone->x) + " " + number(bone->y) + " " + number(bone->rotation) + " " +
               number(bone->scaleX) + " " + number(bone->scaleY) + "\n";
    for (const auto& slot : data.getSlots())
        out += "slot " + slot->getName().str() + " on " + slot->getBoneData().getName().str() + " " +
               colour(slot->getColor()) +
               (slot->hasDarkColor() ? " dark " + colour(slot->getDarkColor()) : "") + " shows " +
               slot->getAttachmentName().str() + " blend " +
               std::to_string(static_cast<int>(slot->getBlendMode())) + "\n";
    for (const auto& skin : data.getSkins())
    {
        // The attachments are written in the order forEach visits them, so equal descriptions also
        // need both readers to give the same order.
        skin->forEach(
            [&](std::size_t slot, Attachment* attachment)
            {
                out += "skin " + skin->getName().str() + " slot " + std::to_string(slot) + " " +
                       attachment->getName().str();
                // The casts pick the details to print by the attachment's actual type; a type that
                // matches none of them gives just the skin, slot and name. A region must already
                // be tied to its atlas region, and a clip to its end slot, because both are
                // dereferenced here.
                if (auto* region = dynamic_cast<RegionAttachment*>(attachment))
                    out += " region " + region->path.str() + " " + number(region->x) + " " +
                           number(region->y) + " " + number(region->width) + "x" + number(region->height) +
                           " on " + region->getRegion()->name.str();
                else if (auto* mesh = dynamic_cast<MeshAttachment*>(attachment))
                {
                    // The hull is counted in coordinates rather than vertices: the cape's four
                    // corners print as 8.
                    out += " mesh hull " + std::to_string(mesh->hullLength) + vertices(*mesh) + " triangles";
                    for (unsigned short index : mesh->getTriangles())
                        out += " " + std::to_string(index);
                    out += " uvs";
                    for (float uv : mesh->getUVs())
                        out += " " + number(uv);
                }
                else if (auto* clip = dynamic_cast<ClippingAttachment*>(attachment))
                    out += " clip until " + clip->getEndSlot()->getName().str() + vertices(*clip);
                out += "\n";
            });
    }
    for (const auto& event : data.getEvents())
        out += "event " + event->getName().str() + " " + std::to_string(event->intValue) + " " +
               number(event->floatValue) + " " + event->stringValue.str() + "\n";
    for (const auto& animation : data.getAnimations())
    {
        out += "animation " + animation->getName().str() + " " + number(animation->getDuration());
        for (const auto& timeline : animation->getTimelines())
            out += " " + std::to_string(timeline->getFrameCount()) + "@" + number(timeline->getDuration());
        out += "\n";
    }
    return out;
}

TEST(SpineReaderTest, BothFormsReadTheSameSkeleton)
{
    LoadedSkeleton json("spinner.json");
    LoadedSkeleton binary("spinner.skel");
    ASSERT_TRUE(json.data) << json.error;
    ASSERT_TRUE(binary.data) << binary.error;
    EXPECT_TRUE(json.error.empty());
    const std::string described = describe(*json.data);
    // Equality alone would also hold if both readers dropped the same thing, so the checks below
    // look for known pieces of the fixture.
    EXPECT_EQ(described, describe(*binary.data));

    // Spot checks that the description holds what the file says.
    EXPECT_NE(described.find("bone arm parent torso 10 12 0 0 1 1"), std::string::npos) << described;
    EXPECT_NE(described.find("slot glow on root 1,1,1,0.502 dark 0.1255,0.251,0.3765,1 shows glow blend 1"),
              std::string::npos)
        << described;
    // The attachment keeps the name "body" in the golden skin while its path selects the region
    // "gold"; this is what lets a skin swap find it by name.
    EXPECT_NE(described.find("skin golden slot 0 body region gold 0 0 16x16 on gold"), std::string::npos);
    EXPECT_NE(described.find("mesh hull 8 bones 1 1 2 1 2 2 1 2 1 1 vertices -8 -24 1 8 -24 0.5 -4"),
              std::string::npos);
    EXPECT_NE(described.find("clip until gem bones vertices 12 0 24 0 24 16 12 16"), std::string::npos);
    EXPECT_NE(described.find("event blink 1 0.25 eye"), std::string::npos);
    EXPECT_NE(described.find("animation idle 1 2@1 3@1 2@1 2@0.8 1@0.5"), std::string::npos);
    EXPECT_NE(described.find("animation wave 0.5"), std::string::npos);
    EXPECT_EQ(json.data->getDefaultSkin(), json.data->findSkin(String("default")));
}

TEST(SpineReaderTest, ScaleMultipliesPositionsAndSizes)
{
    RecordingTextureLoader textures;
    Atlas atlas(String(spineFixture("spinner.atlas")), &textures);
    AtlasAttachmentLoader loader(&atlas);
    SkeletonJson json(&loader);
    // The scale is applied while reading, so it has to be set before the read.
    json.setScale(2.0f);
    const auto data = json.readSkeletonDataFile(String(spineFixture("spinner.json")));
    ASSERT_TRUE(data) << json.getError().str();
    // Lengths double, 12 to 24 here and 16 to 32 for the body's width, while a bone's own scale is
    // a ratio and stays 1.
    EXPECT_FLOAT_EQ(data->findBone(String("arm"))->x, 24.0f);
    EXPECT_FLOAT_EQ(data->findBone(String("arm"))->scaleX, 1.0f);
    const auto* body =
        dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, String("body")));
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->width, 32.0f);

    SkeletonBinary binary(&loader);
    binary.setScale(2.0f);
    const auto fromBinary = binary.readSkeletonDataFile(String(spineFixture("spinner.skel")));
    ASSERT_TRUE(fromBinary) << binary.getError().str();
    // The binary file is the same one as in the unscaled test, so its reader has to apply the
    // factor to the same values as the JSON reader does.
    EXPECT_EQ(describe(*data), describe(*fromBinary));
}

// The fixture's JSON with one piece replaced.
std::string spinnerWith(const std::string& from, const std::string& to)
{
    std::string text = readBytes(spineFixture("spinner.json"));
    // Only the first match is replaced, so callers pass enough of the surrounding text to hit the
    // piece they mean: "bone": "arm" is followed by "attachment" for the slot and by "frames" for
    // the timeline.
    const std::size_t at = text.find(from);
    // A fatal assertion needs a function returning void, so a missing piece is recorded as a
    // failure and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(SpineReaderTest, FaultsInTheJsonGiveNoDataAndTheirText)
{
    // Each pair is a damaged document and a part of the error it must give. Offset 11 in the first
    // is the length of its text, the point where more was expected. Several faults sit just past a
    // limit: four vertices allow indices 0 to 3, so 4 is refused, and six texture values make 3
    // coordinates for 4 vertices.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"bones\": [", "JSON error at offset 11"},
        {"[]", "the document is not an object"},
        {spinnerWith("\"4.1\"", "\"3.8\""), "unsupported version 3.8 (4.1 expected)"},
        {spinnerWith("\"parent\": \"torso\"", "\"parent\": \"leg\""),
         "bone \"arm\": parent \"leg\" not found"},
        {spinnerWith("{\"name\": \"arm\"", "{\"name\": \"torso\""), "a second bone named \"torso\""},
        {spinnerWith("\"bone\": \"arm\", \"attachment\"", "\"bone\": \"hand\", \"attachment\""),
         "slot \"gem\": bone \"hand\" not found"},
        {spinnerWith("\"additive\"", "\"glowing\""), "slot \"glow\": unknown blend mode \"glowing\""},
        {spinnerWith("\"ffffff80\", \"dark\"", "\"fffff\", \"dark\""), "\"color\" is not a colour"},
        {spinnerWith("\"path\": \"gold\"", "\"path\": \"silver\""),
         "attachment \"body\": region not found: silver"},
        {spinnerWith("\"type\": \"clipping\"", "\"type\": \"path\""), "unknown type \"path\""},
        {spinnerWith("\"end\": \"gem\"", "\"end\": \"hat\""), "end slot \"hat\" not found"},
        {spinnerWith("[0, 1, 2, 2, 3, 0]", "[0, 1, 2, 2, 3, 4]"), "triangle index 4 out of range"},
        {spinnerWith("[0, 1, 2, 2, 3, 0]", "[0, 1, 2, 2, 3]"), "triangle list not a multiple of 3"},
        {spinnerWith("[0, 1, 1, 1, 1, 0, 0, 0]", "[0, 1, 1, 1, 1, 0]"),
         "3 texture coordinates for 4 vertices"},
        {spinnerWith("[[1, -8, -8, 1]]", "[[7, -8, -8, 1]]"), "weight bone index 7 out of range"},
        {spinnerWith("[12, 0, 24, 0, 24, 16, 12, 16]", "[12, 0, 24, 0, 24]"), "odd number of vertex"},
        {spinnerWith("\"bone\": \"arm\", \"frames\"", "\"bone\": \"leg\", \"frames\""),
         "animation \"idle\": rotate timeline: bone \"leg\" not found"},
        {spinnerWith("{\"time\": 0.5, \"name\": \"blink\"", "{\"time\": 0.5, \"name\": \"wink\""),
         "event \"wink\" not found"},
        {spinnerWith("\"type\": \"scale\"", "\"type\": \"shear\""), "unknown timeline type \"shear\""},
        {spinnerWith("{\"time\": 1, \"value\": 90}", "{\"time\": -1, \"value\": 90}"), "time"},
    };
    RecordingTextureLoader textures;
    Atlas atlas(String(spineFixture("spinner.atlas")), &textures);
    AtlasAttachmentLoader loader(&atlas);
    for (const auto& [text, error] : cases)
    {
        // A new reader for each case, so an error left by the one before cannot satisfy the check.
        SkeletonJson reader(&loader);
        EXPECT_FALSE(reader.readSkeletonData(text.data(), text.size())) << error;
        // Looks for the expected text anywhere in the error, since messages can begin with where
        // the fault is, such as the animation and the timeline.
        EXPECT_NE(reader.getError().str().find(error), std::string::npos)
            << "wanted \"" << error << "\", got \"" << reader.getError().str() << "\"";
    }

    SkeletonJson reader(&loader);
    EXPECT_FALSE(reader.readSkeletonDataFile(String("/nonexistent/spinner.json")));
    EXPECT_EQ(reader.getError().str(), "cannot read /nonexistent/spinner.json");
    // A good read after a failed one clears the error.
    const std::string good = readBytes(spineFixture("spinner.json"));
    // Uses the reader that has just failed, to show that neither its error nor anything else from
    // that read carries over.
    EXPECT_TRUE(reader.readSkeletonData(good.data(), good.size()));
    EXPECT_TRUE(reader.getError().isEmpty());
}

TEST(SpineReaderTest, EveryTruncationOfTheBinaryIsAnErrorNotACrash)
{
    const std::string bytes = readBytes(spineFixture("spinner.skel"));
    // Guards against an empty or tiny fixture, with which the loop below would prove little or
    // nothing.
    ASSERT_GT(bytes.size(), 100u);
    RecordingTextureLoader textures;
    Atlas atlas(String(spineFixture("spinner.atlas")), &textures);
    AtlasAttachmentLoader loader(&atlas);
    // Tries every length from 0 to one byte short of the whole. All must fail, so even the last
    // byte has to be needed by the reader. The full length is read afterwards to show that the
    // cutting alone causes the errors.
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        SkeletonBinary reader(&loader);
        EXPECT_FALSE(reader.readSkeletonData(reinterpret_cast<const unsigned char*>(bytes.data()), length))
            << length;
        EXPECT_FALSE(reader.getError().isEmpty()) << length;
    }
    SkeletonBinary reader(&loader);
    EXPECT_TRUE(reader.readSkeletonData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

TEST(SpineReaderTest, FaultsInTheBinaryGiveTheirText)
{
    const std::string good = readBytes(spineFixture("spinner.skel"));
    // Overwrites bytes without changing the length, so everything after them keeps its offset. The
    // replacements are made from string literals, which end at the first zero byte, so a
    // replacement cannot contain one.
    auto with = [&](std::size_t at, std::string replacement)
    {
        std::string bytes = good;
        bytes.replace(at, replacement.size(), replacement);
        return bytes;
    };
    // The offset 4 + 2 + 8 + 8 = 22 skips the magic, the version, the name with its length byte,
    // and two floats. There, ff ff ff 7f is a varint of four groups of seven bits, 268435455. In
    // the next case five bytes in a row say that more follows, which already passes 32 bits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {with(0, "JUNK"), "not a skeleton"},
        {with(4, "\x03\x08"), "unsupported version 3.8 (4.1 expected)"},
        // The bone count (after magic, version, "spinner" and two floats) far beyond the bytes.
        {with(4 + 2 + 8 + 8, "\xff\xff\xff\x7f"), "the data ends early or a count exceeds it"},
        // A varint longer than 32 bits.
        {with(4 + 2 + 8 + 8, "\xff\xff\xff\xff\xff\x01"), "the data ends early or a count exceeds it"},
    };
    RecordingTextureLoader textures;
    Atlas atlas(String(spineFixture("spinner.atlas")), &textures);
    AtlasAttachmentLoader loader(&atlas);
    for (const auto& [bytes, error] : cases)
    {
        SkeletonBinary reader(&loader);
        EXPECT_FALSE(
            reader.readSkeletonData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        EXPECT_NE(reader.getError().str().find(error), std::string::npos)
            << "wanted \"" << error << "\", got \"" << reader.getError().str() << "\"";
    }
}

} // namespace
} // namespace spine::testing
