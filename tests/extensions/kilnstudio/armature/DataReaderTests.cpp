// The three forms of armature files: the fixture armature decodes to equal records from XML, JSON and the
// binary document (as far as each form carries a field), version thresholds, the reader's once-per-path
// rule, dispatch by extension, unloading by name and the folder rule for names inside files.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/armature/ArmatureTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::backend::BlendFactor;

// Binary mode hands the bytes back unchanged, which the byte-for-byte check of the stored binary
// fixture depends on. A file that cannot be opened gives an empty string and no error, so a
// missing fixture shows up only in the caller's expectations.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records one file brought, kept past its unloading.
struct Records
{
    kiln::RefPtr<ArmatureData> hero;
    kiln::RefPtr<ArmatureData> gem;
    kiln::RefPtr<AnimationData> heroMoves;
    kiln::RefPtr<AnimationData> gemMoves;
    // Holds one slot per name, in the order of the list in snapshot(): index 1 is head and index 2
    // is arm. expectSameTextures pairs two snapshots by this index, and the fixture test reads
    // single slots by number.
    std::vector<kiln::RefPtr<TextureData>> textures;
};

// Must run while the file is still loaded, because the manager looks records up by name and gives
// null once they are unloaded. The RefPtr members then keep what was found alive.
Records snapshot()
{
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    Records records;
    records.hero.reset(manager->getArmatureData("Hero"));
    records.gem.reset(manager->getArmatureData("Gem"));
    records.heroMoves.reset(manager->getAnimationData("Hero"));
    records.gemMoves.reset(manager->getAnimationData("Gem"));
    // A name the manager lacks still takes its slot, as a null pointer, so the later indexes do
    // not shift and the comparison can report the gap.
    for (const char* name : {"body", "head", "arm", "arm_alt", "gem"})
        records.textures.emplace_back(manager->getTextureData(name));
    return records;
}

// What the XML form lacks: events, easing parameters, durations in the newer forms, movement scales,
// particle displays, texture sizes and bone setup poses (all default in the fixture).
enum class Compare
{
    // Used for JSON against binary, where a difference in any compared field is an error.
    Everything,
    // Used with the JSON records as the first argument and the XML records as the second. The
    // helpers treat the first side as the fuller one, so swapping the arguments breaks the display
    // and frame counts.
    WhatXmlCarries,
};

// Takes the common base, so it serves bones and frames alike. Angles may have come through a
// conversion from degrees, hence the tolerances; draw order and colour are whole numbers and must
// match exactly.
void expectSamePose(const BaseData& a, const BaseData& b, const std::string& where)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << where;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << where;
    EXPECT_NEAR(a.skewX, b.skewX, 1e-5f) << where;
    EXPECT_NEAR(a.skewY, b.skewY, 1e-5f) << where;
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5f) << where;
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5f) << where;
    EXPECT_EQ(a.zOrder, b.zOrder) << where;
    EXPECT_EQ(a.hasColor, b.hasColor) << where;
    EXPECT_EQ(a.getColor(), b.getColor()) << where;
}

// A failed ASSERT here leaves only this helper. The calling test carries on with its next
// comparison, so one run can report several mismatches.
void expectSameArmature(const ArmatureData& a, const ArmatureData& b, Compare compare)
{
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.bones.size(), b.bones.size()) << a.name;
    // Walks the second container in step with the first. This relies on equal sizes, asserted just
    // above, and on both containers giving their bones in the same order; the name check in the
    // loop exposes a pairing that has slipped.
    auto other = b.bones.begin();
    for (const auto& [name, bone] : a.bones)
    {
        const BoneData& twin = *(other++)->second;
        EXPECT_EQ(name, twin.name);
        EXPECT_EQ(bone->parentName, twin.parentName) << name;
        expectSamePose(*bone, twin, name);
        std::size_t count = bone->displays.size();
        // With one particle display in JSON and no display in XML, the counts are 1 and 0: the
        // assertion 1 == 0 + 1 holds, count drops to 0 and the loop below compares nothing for
        // that bone.
        if (compare == Compare::WhatXmlCarries && count != twin.displays.size())
        {
            // Only a particle display is missing from XML.
            ASSERT_EQ(count, twin.displays.size() + 1) << name;
            // The particle display has to be the last one. The loop below pairs displays by index,
            // and one missing from the middle would shift all that follow it.
            EXPECT_EQ(bone->displays.back()->displayType, DisplayType::Particle) << name;
            count = twin.displays.size();
        }
        // This is the real count check for full comparisons. After the XML branch has cut count
        // down it holds by itself.
        ASSERT_EQ(count, twin.displays.size()) << name;
        for (std::size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(bone->displays[i]->displayType, twin.displays[i]->displayType) << name;
            EXPECT_EQ(bone->displays[i]->displayName, twin.displays[i]->displayName) << name;
        }
    }
}

// Goes down from movements to tracks to frames. Movement names are compared as an ordered list, so
// the same movements in another order count as a difference.
void expectSameAnimation(const AnimationData& a, const AnimationData& b, Compare compare)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.movementNames, b.movementNames);
    for (const std::string& movementName : a.movementNames)
    {
        const MovementData& m = *a.getMovement(movementName);
        const MovementData& n = *b.getMovement(movementName);
        EXPECT_EQ(m.duration, n.duration) << movementName;
        EXPECT_EQ(m.transitionDuration, n.transitionDuration) << movementName;
        EXPECT_EQ(m.tweenDuration, n.tweenDuration) << movementName;
        EXPECT_EQ(m.loop, n.loop) << movementName;
        EXPECT_EQ(m.easingType, n.easingType) << movementName;
        if (compare == Compare::Everything)
        {
            EXPECT_EQ(m.scale, n.scale) << movementName;
        }
        ASSERT_EQ(m.boneMovements.size(), n.boneMovements.size()) << movementName;
        for (const auto& [boneName, track] : m.boneMovements)
        {
            // Tracks are found by name, not by position, so their order does not matter. Equal
            // sizes together with every name of the first side being found mean that both sides
            // have the same set of bones.
            const MovementBoneData* twin = n.getMovementBoneData(boneName);
            ASSERT_NE(twin, nullptr) << movementName << "/" << boneName;
            EXPECT_EQ(track->delay, twin->delay);
            EXPECT_EQ(track->scale, twin->scale);
            std::size_t frames = track->frames.size();
            if (compare == Compare::Everything)
            {
                // Track length is compared only between JSON and binary. For XML it is checked
                // against that track's own closing frame instead.
                EXPECT_EQ(track->duration, twin->duration);
                ASSERT_EQ(frames, twin->frames.size());
            }
            else
            {
                // The XML form ends each track with a closing frame at its total length.
                ASSERT_EQ(frames + 1, twin->frames.size()) << movementName << "/" << boneName;
                // The closing frame's index is a whole number and the track's duration a float,
                // hence the cast. Frames lasting 2, 3 and 1 put the closing frame at 6, the
                // track's total.
                EXPECT_EQ(twin->frames.back()->frameIndex, static_cast<int>(twin->duration));
            }
            // The bound is the frame count of the first side, so the extra closing frame of an XML
            // track is never paired with anything.
            for (std::size_t i = 0; i < frames; ++i)
            {
                const FrameData& f = *track->frames[i];
                const FrameData& g = *twin->frames[i];
                // Names the place of a failure as movement, bone and frame number, for example
                // walk/arm#0.
                const std::string where = movementName + "/" + boneName + "#" + std::to_string(i);
                expectSamePose(f, g, where);
                EXPECT_EQ(f.frameIndex, g.frameIndex) << where;
                EXPECT_EQ(f.displayIndex, g.displayIndex) << where;
                EXPECT_EQ(f.easingType, g.easingType) << where;
                EXPECT_EQ(f.tweenEnabled, g.tweenEnabled) << where;
                EXPECT_EQ(f.blendFunc.src, g.blendFunc.src) << where;
                EXPECT_EQ(f.blendFunc.dst, g.blendFunc.dst) << where;
                if (compare == Compare::Everything)
                {
                    EXPECT_EQ(f.duration, g.duration) << where;
                    EXPECT_EQ(f.eventName, g.eventName) << where;
                    EXPECT_EQ(f.easingParams, g.easingParams) << where;
                }
            }
        }
    }
}

// Pairs textures by their slot in the snapshot and then compares contours and vertices by index,
// so the order of the points matters as well as their values.
void expectSameTextures(const Records& a, const Records& b, Compare compare)
{
    ASSERT_EQ(a.textures.size(), b.textures.size());
    for (std::size_t i = 0; i < a.textures.size(); ++i)
    {
        // Stops before the references below are bound to a record that a load did not bring.
        ASSERT_TRUE(a.textures[i] && b.textures[i]);
        const TextureData& t = *a.textures[i];
        const TextureData& u = *b.textures[i];
        EXPECT_EQ(t.name, u.name);
        // Float comparison with a small tolerance, since the XML form gives the pivot in pixels
        // and the decoder divides it by the size, as in 10 / 40 = 0.25, which can round
        // differently from a stored fraction.
        EXPECT_FLOAT_EQ(t.pivotX, u.pivotX) << t.name;
        EXPECT_FLOAT_EQ(t.pivotY, u.pivotY) << t.name;
        if (compare == Compare::Everything)
        {
            EXPECT_EQ(t.width, u.width) << t.name;
            EXPECT_EQ(t.height, u.height) << t.name;
        }
        ASSERT_EQ(t.contours.size(), u.contours.size()) << t.name;
        for (std::size_t c = 0; c < t.contours.size(); ++c)
        {
            const auto& v = t.contours[c]->vertices;
            const auto& w = u.contours[c]->vertices;
            ASSERT_EQ(v.size(), w.size());
            for (std::size_t k = 0; k < v.size(); ++k)
                EXPECT_EQ(v[k], w[k]) << t.name << " vertex " << k;
        }
    }
}

class ArmatureReaderTest : public ArmatureNodeTest
{
protected:
    // Gives each form a clean start. All three forms store their records under the same names, so
    // without the unload a field or record the next form failed to bring could be covered by one
    // left from the form before. The snapshot has to come before the unload.
    Records loadAndForget(const std::string& name)
    {
        const std::string path = files.load(armatureFixture(name));
        Records records = snapshot();
        files.unloadAll();
        return records;
    }
};

TEST_F(ArmatureReaderTest, TheThreeFormsDecodeToEqualRecords)
{
    // JSON is the reference: binary is held to it in full and XML in the fields it carries, so XML
    // and binary are compared with each other only through it.
    const Records json = loadAndForget("hero.ExportJson");
    const Records binary = loadAndForget("hero.ksb");
    const Records xml = loadAndForget("hero.xml");
    // The comparisons below dereference these pointers. In the test body a failed ASSERT ends the
    // test, so none of them runs on a null record.
    for (const Records* records : {&json, &binary, &xml})
        ASSERT_TRUE(records->hero && records->gem && records->heroMoves && records->gemMoves);

    expectSameArmature(*json.hero, *binary.hero, Compare::Everything);
    expectSameArmature(*json.gem, *binary.gem, Compare::Everything);
    expectSameAnimation(*json.heroMoves, *binary.heroMoves, Compare::Everything);
    expectSameAnimation(*json.gemMoves, *binary.gemMoves, Compare::Everything);
    expectSameTextures(json, binary, Compare::Everything);

    expectSameArmature(*json.hero, *xml.hero, Compare::WhatXmlCarries);
    expectSameArmature(*json.gem, *xml.gem, Compare::WhatXmlCarries);
    expectSameAnimation(*json.heroMoves, *xml.heroMoves, Compare::WhatXmlCarries);
    expectSameAnimation(*json.gemMoves, *xml.gemMoves, Compare::WhatXmlCarries);
    expectSameTextures(json, xml, Compare::WhatXmlCarries);

    // A few values spelled out, so that equal but wrong records do not pass.
    const FrameData& swing = *json.heroMoves->getMovement("idle")->getMovementBoneData("arm")->frames[1];
    EXPECT_EQ(swing.frameIndex, 10);
    EXPECT_EQ(swing.eventName, "swing");
    EXPECT_EQ(swing.getColor(), kiln::Color4B(255, 127, 255, 255));
    const FrameData& step = *json.heroMoves->getMovement("walk")->getMovementBoneData("arm")->frames[0];
    EXPECT_EQ(step.blendFunc.src, BlendFactor::SRC_ALPHA);
    EXPECT_EQ(step.blendFunc.dst, BlendFactor::ONE);
    EXPECT_EQ(json.heroMoves->getMovement("walk")->scale, 2.0f);
    const FrameData& curve = *json.heroMoves->getMovement("walk")->getMovementBoneData("body")->frames[0];
    // The count is a field of its own beside the easingParams vector. The frame comparison above
    // looks at the vector only.
    EXPECT_EQ(curve.easingParamCount, 8);
    // A particle display carries the path of its plist joined to the folder of the armature file,
    // not the bare name written inside that file.
    EXPECT_EQ(json.hero->getBoneData("spark")->displays[0]->displayName, armatureFixture("spark.plist"));
    EXPECT_FLOAT_EQ(json.textures[1]->pivotY, 0.0f);
    EXPECT_EQ(json.textures[2]->contours[0]->vertices[0], kiln::Vec2(4, -16));
    // A quarter turn in radians. The XML form states skews in degrees, so this value fails if the
    // conversion is dropped or done twice.
    EXPECT_NEAR(xml.gemMoves->getMovement("spin")->getMovementBoneData("core")->frames[1]->skewX, 1.5707963f,
                1e-6f);
}

// Ties the two fixtures together: whoever edits hero.ExportJson has to write hero.ksb anew with
// the same converter, or this test fails.
TEST_F(ArmatureReaderTest, BinaryFixtureIsTheJsonFixtureCompiled)
{
    const std::vector<unsigned char> compiled =
        BinaryJsonFromJson::convert(readText(armatureFixture("hero.ExportJson")));
    const std::string stored = readText(armatureFixture("hero.ksb"));
    // Both sides are strings built from whole ranges, so zero bytes inside the binary document
    // take part in the comparison and do not end it early.
    EXPECT_EQ(std::string(compiled.begin(), compiled.end()), stored);
}

TEST_F(ArmatureReaderTest, EachPathIsReadOnceUntilUnloaded)
{
    const std::string path = files.load(armatureFixture("hero.ExportJson"));
    ArmatureData* first = ArmatureDataManager::getInstance()->getArmatureData("Hero");
    ASSERT_NE(first, nullptr);
    // Goes to the manager directly, since the path is already on the list that TearDown unloads.
    ArmatureDataManager::getInstance()->loadArmatureFile(path);
    // The same pointer shows that the second load did not decode again: a new decode would have
    // put a new record under the name.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Hero"), first);

    const RelativeData* relative = ArmatureDataManager::getInstance()->getRelativeData(path);
    ASSERT_NE(relative, nullptr);
    // The manager keeps, for each path, the names that file brought, in file order. Sheet paths
    // are listed with the folder of the armature file in front.
    EXPECT_EQ(relative->armatureNames, (std::vector<std::string>{"Hero", "Gem"}));
    EXPECT_EQ(relative->spriteSheetFiles, (std::vector<std::string>{armatureFixture("hero.plist")}));
    EXPECT_NE(kiln::SpriteFrameCache::getInstance()->findFrame("arm_alt.png"), nullptr);

    // From here on first must not be dereferenced. It is a plain pointer that holds no reference,
    // and the manager lets go of the record now.
    ArmatureDataManager::getInstance()->unloadArmatureFile(path);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Hero"), nullptr);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getTextureData("arm"), nullptr);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getRelativeData(path), nullptr);
    // Unloading reaches past the manager's own records: the sprite frames that came with the
    // file's sheet leave the shared cache too.
    EXPECT_EQ(kiln::SpriteFrameCache::getInstance()->findFrame("arm_alt.png"), nullptr);

    // Unloading also has to clear the mark that the path was read. If the mark stayed, this load
    // would be skipped and the name would remain unknown.
    ArmatureDataManager::getInstance()->loadArmatureFile(path);
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("Hero"), nullptr);
}

TEST_F(ArmatureReaderTest, ExtensionPicksTheDecoderWhateverItsCase)
{
    kiln::testing::TempFolder folder;
    const std::string json = readText(armatureFixture("hero.ExportJson"));
    const std::string upper = folder.write("HERO.EXPORTJSON", json);
    const std::string text = folder.write("hero.txt", json);
    const std::string missing = folder / "absent.xml";

    // The content is valid JSON, so only the .txt extension keeps it from being decoded. The path
    // still counts as read.
    files.load(text);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Hero"), nullptr);
    EXPECT_TRUE(DataReaderHelper::getInstance()->hasRead(text));
    // A file that does not exist is marked as read as well, so by the once-per-path rule one that
    // appears later under this path is not picked up until the path is unloaded.
    files.load(missing);
    EXPECT_TRUE(DataReaderHelper::getInstance()->hasRead(missing));
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Hero"), nullptr);
    // Loaded last on purpose of order: the two checks above need Hero to be absent, and this is
    // the load that brings it.
    files.load(upper);
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("Hero"), nullptr);
}

// Records are keyed by name alone, across all files. Two files that share a name therefore share
// one slot, and cannot be unloaded independently of each other.
TEST_F(ArmatureReaderTest, TheFileLoadedSecondWinsAndUnloadingTheFirstRemovesTheName)
{
    kiln::testing::TempFolder folder;
    const std::string a = folder.write("a.json", R"({"armature_data": [{"name": "Twin", "version": 1.1}]})");
    const std::string b = folder.write("b.json", R"({"armature_data": [{"name": "Twin", "version": 1.1}]})");
    files.load(a);
    files.load(b);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ASSERT_NE(manager->getArmatureData("Twin"), nullptr);
    manager->unloadArmatureFile(a);
    // File b is still loaded at this point, yet the name is gone: unloading a removes the names
    // that a listed, whichever file the stored record came from.
    EXPECT_EQ(manager->getArmatureData("Twin"), nullptr);
}

TEST_F(ArmatureReaderTest, NamesInsideAFileStayInItsFolder)
{
    kiln::testing::TempFolder folder;
    // The document sits one folder down and tries both ways out of it, a path that climbs with
    // ".." and an absolute one, once for particle plists and once for the sheet list.
    const std::string path = folder.write("anim/evil.json", R"({
        "armature_data": [{"name": "Evil", "version": 1.1, "bone_data": [{"name": "b", "display_data": [
            {"name": "", "displayType": 2, "plist": "../../../etc/passwd"},
            {"name": "", "displayType": 2, "plist": "/etc/passwd"}]}]}],
        "config_file_path": ["/etc/hero.png", "../../../../hero.png"]})");
    // Has to exist before the load, because the refusals are logged while the file is being
    // decoded.
    kiln::ScopedLogCapture log;
    files.load(path);
    const BoneData* bone = ArmatureDataManager::getInstance()->getArmatureData("Evil")->getBoneData("b");
    // A refused name does not remove its display. Both keep their slots, so the indexes by which
    // frames choose a display stay valid.
    ASSERT_EQ(bone->displays.size(), 2u);
    EXPECT_EQ(bone->displays[0]->displayName, "");
    EXPECT_EQ(bone->displays[1]->displayName, "");
    // In the sheet list a refused entry is dropped altogether, unlike a display.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->getRelativeData(path)->spriteSheetFiles.empty());
    EXPECT_TRUE(log.contains("ARMATURE: \"/etc/passwd\" named in " + path + " refused"));
}

// ---- Decoders on small documents ------------------------------------------------------------------------

class ArmatureDecoderTest : public ArmatureNodeTest
{
protected:
    // Decoders are called directly here, with no file behind them. The made-up name "case" is both
    // the file name given to the decoders and a tracked path, so that TearDown unloads under the
    // same name.
    void SetUp() override
    {
        ArmatureNodeTest::SetUp();
        info.fileName = "case";
        files.track("case");
    }
    // Looks in the animation called A, the name these documents use. Gives null when the animation
    // or the movement is missing, so a test can assert on the result before it reads frames.
    MovementBoneData* track(const char* movement, const char* bone) const
    {
        const AnimationData* animation = ArmatureDataManager::getInstance()->getAnimationData("A");
        return animation != nullptr && animation->getMovement(movement) != nullptr
                   ? animation->getMovement(movement)->getMovementBoneData(bone)
                   : nullptr;
    }
    // Skips the manager's load call and with it the once-per-path rule, which lets one test decode
    // several documents under the same info.
    void json(const std::string& text) { DataReaderHelper::decodeJson(text, info); }
    // Takes JSON text and compiles it first, so one document can feed both decoders. The order of
    // members in the text matters here: the binary decoder finds some fields by their position in
    // the object.
    void binary(const std::string& text)
    {
        const std::vector<unsigned char> bytes = BinaryJsonFromJson::convert(text);
        DataReaderHelper::decodeBinary(bytes.data(), bytes.size(), info);
    }

    // Shared by all decoder calls of one test, which therefore act as if they came from the same
    // file.
    DataReaderHelper::DataInfo info;
};

TEST_F(ArmatureDecoderTest, OldDataVersionsAccumulateDurationsUnwrapSkewsAndIgnoreColourKeys)
{
    const std::string document = R"({
        "armature_data": [{"name": "A", "bone_data": [{"name": "b"}]}],
        "animation_data": [{"name": "A", "mov_data": [{"name": "m", "mov_bone_data": [{"name": "b",
            "frame_data": [
            {"dr": 2, "kX": 0.1, "fi": 40, "color": {"a": 1, "r": 2, "g": 3, "b": 4}},
            {"dr": 3, "kX": 3.0},
            {"dr": 1, "kX": -3.0}]}]}]}]})";
    // The second pass decodes the same names again and replaces the records of the first, so the
    // frames are fetched anew inside the loop.
    for (const bool asBinary : {false, true})
    {
        SCOPED_TRACE(asBinary ? "binary" : "json");
        asBinary ? binary(document) : json(document);
        ASSERT_NE(track("m", "b"), nullptr);
        const auto& frames = track("m", "b")->frames;
        ASSERT_EQ(frames.size(), 4u);
        // Old data gives no usable index, so each frame starts where the durations before it end:
        // 0, 0 + 2 = 2, 2 + 3 = 5, and the closing frame at 5 + 1 = 6. The "fi" of 40 in the first
        // frame is ignored.
        EXPECT_EQ(frames[0]->frameIndex, 0);
        EXPECT_EQ(frames[1]->frameIndex, 2);
        EXPECT_EQ(frames[2]->frameIndex, 5);
        EXPECT_EQ(frames[3]->frameIndex, 6); // the closing frame
        EXPECT_EQ(track("m", "b")->duration, 6.0f);
        // Unwrapping runs from the last frame back, so that no step exceeds half a turn. The last
        // stays at -3.0; 3.0 lies 6.0 away from it and becomes 3.0 - 6.2832 = -3.2832; 0.1 lies
        // 3.3832 away from that and becomes -6.1832.
        EXPECT_NEAR(frames[0]->skewX, -6.1832f, 1e-3f);
        EXPECT_NEAR(frames[1]->skewX, -3.2832f, 1e-3f);
        EXPECT_NEAR(frames[2]->skewX, -3.0f, 1e-5f);
        // The frame has a "color" object, but data of this age is read without it.
        EXPECT_FALSE(frames[0]->hasColor);
        // The document has no "version" key, and a missing version counts as 0.1, which is what
        // selects the old rules above.
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("A")->dataVersion, 0.1f);
    }
}

TEST_F(ArmatureDecoderTest, NewDataVersionsTakeFrameIndexesAndColourKeys)
{
    const std::string document = R"({
        "armature_data": [{"name": "A", "version": 1.1, "bone_data": [{"name": "b"}]}],
        "animation_data": [{"name": "A", "mov_data": [{"name": "m", "lp": false, "mov_bone_data": [
            {"name": "b", "frame_data": [
                {"fi": 12, "dr": 5, "color": {"a": 10, "r": 20, "g": 30, "b": 40}, "bd_src": 12345,
                 "twEP": [0.1, 0.9]}]}]}]}]})";
    for (const bool asBinary : {false, true})
    {
        SCOPED_TRACE(asBinary ? "binary" : "json");
        asBinary ? binary(document) : json(document);
        ASSERT_NE(track("m", "b"), nullptr);
        const auto& frames = track("m", "b")->frames;
        // No closing frame is added for newer data, so the track has just the one frame written.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->frameIndex, 12);
        // The "dr" of 5 is ignored for newer data, and the frame keeps the default length of 1.
        EXPECT_EQ(frames[0]->duration, 1);
        EXPECT_TRUE(frames[0]->hasColor);
        // The document lists the channels as a, r, g, b, while Color4B takes alpha last.
        EXPECT_EQ(frames[0]->getColor(), kiln::Color4B(20, 30, 40, 10));
        // 12345 matches no blend factor, so the source factor falls back to the frame's default.
        EXPECT_EQ(frames[0]->blendFunc.src, BlendFactor::ONE);
        EXPECT_EQ(frames[0]->easingParams, (std::vector<float>{0.1f, 0.9f}));
        // Frame lengths are not summed for newer data, and this track states no length of its own,
        // so it stays at 0.
        EXPECT_EQ(track("m", "b")->duration, 0.0f);
        EXPECT_FALSE(ArmatureDataManager::getInstance()->getAnimationData("A")->getMovement("m")->loop);
    }
}

TEST_F(ArmatureDecoderTest, ContentScaleAndTheFormsOwnDefaults)
{
    // The byte order mark must be skipped before parsing. It stands in an ordinary literal of its
    // own because a raw string would not turn the escapes into bytes.
    json("\xEF\xBB\xBF"
         R"({"content_scale": 2, "armature_data": [{"name": "A", "version": 1.1, "bone_data": [
        {"name": "b", "x": 10}]}], "texture_data": [{"name": "t"}]})");
    // 10 times the content scale of 2.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("A")->getBoneData("b")->x, 20.0f);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getTextureData("t")->pivotX, 0.0f);

    // In the binary form the scale counts from where it stands, and a missing pivot stays centred.
    binary(R"({"armature_data": [{"strVersion": "", "version": 1.1, "name": "A", "bone_data": [
        {"name": "b", "x": 10}]}], "content_scale": 2, "texture_data": [{"name": "t"}]})");
    // The scale of 2 stands after the armatures, so the bone was already read at scale 1. It also
    // shows that the scale of the JSON document decoded before does not carry over through the
    // shared info.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("A")->getBoneData("b")->x, 10.0f);
    // A missing pivot gives 0 in JSON but 0.5 in binary. Making the two defaults equal would move
    // textures whose files leave the pivot out.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getTextureData("t")->pivotX, 0.5f);
}

TEST_F(ArmatureDecoderTest, BinaryObjectsShorterThanTheirPositionsReadAsMissing)
{
    // An armature of one member, a display without its type, a vertex without y.
    binary(R"({"armature_data": [{"name": "Short"}, {"strVersion": "", "version": 1.1, "name": "A",
        "bone_data": [{"name": "b", "display_data": [{"name": "x.png"},
            {"name": "y.png", "displayType": 0}]}]}],
        "texture_data": [{"name": "t", "contour_data": [{"vertex": [{"x": 3}]}]}]})");
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // The armature's name is read at its place after strVersion and version, as the second object
    // has them. The one-member object is too short to have that place, so its text does not become
    // the name, yet a record is still added.
    EXPECT_NE(manager->getArmatureData(""), nullptr);
    ASSERT_NE(manager->getArmatureData("A"), nullptr);
    const BoneData* bone = manager->getArmatureData("A")->getBoneData("b");
    ASSERT_NE(bone, nullptr);
    // The display without a type is dropped and not given a default one, so y.png moves up to
    // index 0.
    ASSERT_EQ(bone->displays.size(), 1u);
    EXPECT_EQ(bone->displays[0]->displayName, "y.png");
    const auto& vertices = manager->getTextureData("t")->contours.at(0)->vertices;
    ASSERT_EQ(vertices.size(), 1u);
    // For a vertex the missing coordinate reads as 0 and the point is kept.
    EXPECT_EQ(vertices[0], kiln::Vec2(3, 0));
}

TEST_F(ArmatureDecoderTest, XmlCasesOfTheOldestForm)
{
    DataReaderHelper::decodeXml(R"(<s>
        <armatures><armature name="A"><b name="p"/><b name="c" parent="p"/></armature></armatures>
        <animations><animation name="A">
          <mov name="m" twE="">
            <b name="p" dl="0.5"><f dr="2" x="10" y="4" kX="90" kY="90"/></b>
            <b name="c" dl="-0.2"><f dr="2" x="10" y="14" twE="NaN" bd="1"/><f dr="3" twE="2" bd="8"/>
              <f dr="1" twE="-1"><colorTransform a="0" aM="50"/></f></b>
            <b name="c"><f dr="9"/></b>
          </mov></animation></animations>
        <TextureAtlas><SubTexture name="t" pX="10" pY="20" width="40" height="80">
          <con><con_vt x="1" y="2"/><con_vt x="3" y="4"/></con></SubTexture></TextureAtlas></s>)",
                                info);
    // An empty "twE" on a movement reads as 0.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getAnimationData("A")->getMovement("m")->easingType, 0);
    const MovementBoneData* parent = track("m", "p");
    const MovementBoneData* child = track("m", "c");
    ASSERT_TRUE(parent && child);
    // A positive "dl" comes out negative, while the child's value, already negative, is kept as it
    // is.
    EXPECT_FLOAT_EQ(parent->delay, -0.5f);
    EXPECT_FLOAT_EQ(child->delay, -0.2f);
    EXPECT_NEAR(parent->frames[0]->skewX, 1.5707963f, 1e-6f);
    EXPECT_NEAR(parent->frames[0]->skewY, 1.5707963f, 1e-6f);
    ASSERT_EQ(child->frames.size(), 4u); // the second "c" element is skipped
    // The text "NaN" stands for no easing value here and reads as 0. Of the others, 2 becomes 3
    // and -1 passes through unchanged.
    EXPECT_EQ(child->frames[0]->easingType, 0);
    EXPECT_EQ(child->frames[1]->easingType, 3);
    EXPECT_EQ(child->frames[2]->easingType, -1);
    // "bd" chooses the target factor: 1 gives the same factor a fresh frame has, and 8 gives ONE.
    EXPECT_EQ(child->frames[0]->blendFunc.dst, BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(child->frames[1]->blendFunc.dst, BlendFactor::ONE);
    // "aM" is a percentage of 255: 50 gives 127.5, cut down to 127.
    EXPECT_EQ(child->frames[2]->a, 127);
    // 2 + 3 + 1 = 6. Had the skipped element's "dr" of 9 been taken in, the closing frame would
    // stand elsewhere.
    EXPECT_EQ(child->frames[3]->frameIndex, 6);
    // The child at (10, 14) seen from the parent at (10, -4) in the flipped frame, turned a quarter.
    EXPECT_NEAR(std::hypot(child->frames[0]->x, child->frames[0]->y), 18.0f, 1e-3f);

    const TextureData* texture = ArmatureDataManager::getInstance()->getTextureData("t");
    // Pixels become fractions of the size: 10 / 40 = 0.25 across, and (80 - 20) / 80 = 0.75 up,
    // since XML counts y downwards. Contour points have their y negated for the same reason.
    EXPECT_FLOAT_EQ(texture->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(texture->pivotY, 0.75f);
    EXPECT_EQ(texture->contours[0]->vertices,
              (std::vector<kiln::Vec2>{kiln::Vec2(1, -2), kiln::Vec2(3, -4)}));
}

TEST_F(ArmatureDecoderTest, XmlFormatVersionPicksThePositionKeys)
{
    DataReaderHelper::decodeXml(R"(<s version="2.0"><animations><animation name="A"><mov name="m">
        <b name="b"><f x="1" kiln_x="7"/></b></mov></animation></animations>
        <TextureAtlas><SubTexture name="t" pX="1" kiln_pX="4" width="8" height="8"/></TextureAtlas></s>)",
                                info);
    // Both "x" and "kiln_x" are present, and at format version 2.0 the second wins. The same goes
    // for the pivot: 4 / 8 = 0.5, where the older key would give 1 / 8.
    EXPECT_EQ(track("m", "b")->frames[0]->x, 7.0f);
    EXPECT_FLOAT_EQ(ArmatureDataManager::getInstance()->getTextureData("t")->pivotX, 0.5f);
}

TEST_F(ArmatureDecoderTest, DamagedDocumentsAddNothing)
{
    // The text breaks off after the armature's name, so a decoder that stored records before the
    // whole document had parsed would leave A behind.
    json("{\"armature_data\": [{\"name\": \"A\"");
    DataReaderHelper::decodeXml("<s><armatures><armature name=\"A\">", info);
    const unsigned char junk[] = {1, 2, 3, 4, 5};
    DataReaderHelper::decodeBinary(junk, sizeof junk, info);
    // No data at all is a valid call, and the size of 0 must keep the decoder from reading through
    // the null pointer.
    DataReaderHelper::decodeBinary(nullptr, 0, info);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("A"), nullptr);
}

} // namespace
} // namespace kilnstudio::testing
