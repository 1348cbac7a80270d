// The 3D particle reader from ".ksb" tables and from XML, and the particle demo: an XML scene with a
// camera and a particle node whose script bursts from a box, falls, bounces on a floor, changes colour
// and leaves sparks where its particles die, drawn headless with a seeded random source.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader3d/Readers3D.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"
#include "extensions/kilnstudio/tools/XmlSceneTool.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::PUParticleSystem3D;
using kiln::RefPtr;

constexpr int kSurfaceSize = 96;
const std::string kFixtures = VELMORA_FIXTURES_DIR;

// Gives each test a temporary resource folder with the particle script, its material and a
// generated texture, an offscreen surface, and a seeded random source so that runs repeat.
class Particle3DReaderTest : public kiln::testing::OffscreenPixelTest
{
protected:
    Particle3DReaderTest() : OffscreenPixelTest(kSurfaceSize) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        ::platform::filesystem::setResourceRoot(folder.path());
        // Dropping the instance after the root is set makes the next user of FileUtils start with
        // this folder.
        kiln::FileUtils::destroyInstance();
        register3DReaders();
        for (const char* file : {"particles/scripts/demo.pu", "particles/materials/demo.material"})
            folder.write(file, kiln::testing::TempFolder::read(kFixtures + "/" + file));
        // The atlas: cell 0 white, cell 1 mid grey, both opaque.
        std::vector<unsigned char> atlas;
        // The atlas is 8 by 4 pixels in RGBA, two cells of 4 by 4 side by side: columns 0 to 3 are
        // 255 and columns 4 to 7 are 128.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const unsigned char v = x < 4 ? 255 : 128;
                atlas.insert(atlas.end(), {v, v, v, 255});
            }
        // Writing a placeholder first makes the textures folder exist before the PNG is written
        // into it.
        folder.write("particles/textures/.keep", "");
        ASSERT_TRUE(kiln::test::writePng(folder / "particles/textures/atlas.png", atlas.data(), 8, 4));
        previous = kiln::PURandom::setSource(&seeded);
    }
    void TearDown() override
    {
        // The source in use is a member of this fixture, so the former one has to be put back
        // before the fixture is destroyed.
        kiln::PURandom::setSource(previous);
        OffscreenPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
    }

    RefPtr<Node> load(const std::vector<std::uint8_t>& bytes)
    {
        return RefPtr<Node>(kiln::StudioLoader::createNode(toData(bytes)));
    }
    // A ".ksb" tree of one particle node reading `path`.
    static std::vector<std::uint8_t> particleLayout(const std::string& path)
    {
        // FlatBuffers does not allow a table to be started inside another, so the parts are built
        // from the inside out: the 3D options, then the particle options, then the node.
        LayoutBuilder builder;
        const schema::Vec3Value position(1, 2, 3), rotation(0, 0, 0), scale(1, 1, 1);
        LayoutBuilder::Common common;
        common.name = "particles";
        common.x = 1;
        common.y = 2;
        // The depth 3 and the camera mask 4 appear only in this table, so the checks on them show
        // that the 3D options were applied.
        const auto node3D =
            schema::CreateNode3DOption(builder.fbb, builder.common(common), &position, &rotation, &scale, 4);
        const auto options = schema::CreateParticle3DOption(builder.fbb, node3D, builder.resource(path));
        return builder.finish(builder.node("Particle3D", options));
    }
    // A region whose right is less than its left holds no pixel. Counting outside {0, 0, -1, -1}
    // therefore covers the whole frame.
    struct Region
    {
        int left, bottom, right, top; // inclusive pixels
    };

    // Pixels of the frame inside or outside a region that pass a test.
    static int count(const kiln::backend::PixelBuffer& pixels, const Region& region, bool inside,
                     const std::function<bool(kiln::Color4B)>& test)
    {
        int found = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
            {
                const bool in =
                    x >= region.left && x <= region.right && y >= region.bottom && y <= region.top;
                // Compares the pixel's side with the requested one, so one loop serves both the
                // inside and the outside count.
                if (in == inside && test(pixelAt(pixels, x, y)))
                    ++found;
            }
        return found;
    }

    // Counts the direct children that are particle systems themselves; children of other kinds are
    // skipped.
    static std::size_t techniques(PUParticleSystem3D* system)
    {
        std::size_t found = 0;
        for (Node* child : system->getChildren())
            found += dynamic_cast<PUParticleSystem3D*>(child) != nullptr ? 1 : 0;
        return found;
    }

    kiln::testing::TempFolder folder;
    kiln::PUSeededRandomSource seeded{42};
    kiln::PURandomSource* previous = nullptr;
};

TEST_F(Particle3DReaderTest, AScriptFromATableGivesARunningSystemAndAMissingOneAnEmptyRunningSystem)
{
    struct Case
    {
        const char* path;
        std::size_t techniques;
    };
    // The script path is the one thing that differs. An unknown or empty path must still give a
    // node with its transform, name and mask, just without techniques.
    for (const Case& c :
         {Case{"particles/scripts/demo.pu", 1}, Case{"particles/scripts/missing.pu", 0}, Case{"", 0}})
    {
        SCOPED_TRACE(c.path);
        RefPtr<Node> node = load(particleLayout(c.path));
        auto* system = dynamic_cast<PUParticleSystem3D*>(node.get());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getState(), kiln::ParticleSystem3D::State::RUNNING);
        EXPECT_EQ(techniques(system), c.techniques);
        EXPECT_FLOAT_EQ(system->getPositionZ(), 3.0f);
        EXPECT_EQ(system->getCameraMask(), 4);
        EXPECT_EQ(system->getName(), "particles");
        for (Node* child : system->getChildren())
        {
            auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
            // Children that are not particle systems pass, and a system without techniques has
            // nothing to check here.
            EXPECT_TRUE(technique == nullptr ||
                        technique->getState() == kiln::ParticleSystem3D::State::RUNNING);
        }
    }
}

TEST_F(Particle3DReaderTest, TheXmlFormCarriesTheTransformAndTheScript)
{
    const std::string xml =
        "<GameFile><Content><Content><ObjectData Name=\"root\" ctype=\"Particle3DObjectData\" "
        "CameraFlagMode=\"2\"><Position3D X=\"0\" Y=\"4\" Z=\"-2\"/>"
        "<FileData Type=\"Normal\" Path=\"particles/scripts/demo.pu\" Plist=\"\"/>"
        "</ObjectData></Content></Content></GameFile>";
    // The converter's bytes go through the same load() as the hand-built table, so this covers the
    // conversion and the reader together.
    RefPtr<Node> node = load(XmlLayoutConverter::getInstance()->convertScene(xml));
    auto* system = dynamic_cast<PUParticleSystem3D*>(node.get());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(techniques(system), 1u);
    EXPECT_FLOAT_EQ(system->getPositionY(), 4.0f);
    EXPECT_FLOAT_EQ(system->getPositionZ(), -2.0f);
    EXPECT_EQ(system->getCameraMask(), 2);
    EXPECT_EQ(system->getState(), kiln::ParticleSystem3D::State::RUNNING);
}

// ---- The demo -------------------------------------------------------------------------------------------

bool lit(kiln::Color4B c)
{
    // The margin of 8 a channel keeps nearly black pixels from counting as drawn.
    return c.r > 8 || c.g > 8 || c.b > 8;
}

TEST_F(Particle3DReaderTest, TheDemoBurstsFallsBouncesChangesColourAndLeavesSparks)
{
    const std::string xml =
        folder.write("demo.xml", kiln::testing::TempFolder::read(kFixtures + "/particle_demo.xml"));
    std::ostringstream out, err;
    // The scene takes the full route through the command line tool and a file on disk, with the
    // tool's error text shown if it fails.
    ASSERT_EQ(tools::runXmlSceneTool({xml, folder / "demo.ksb"}, out, err), 0) << err.str();
    const std::string layout = kiln::testing::TempFolder::read(folder / "demo.ksb");
    RefPtr<Node> root = load(std::vector<std::uint8_t>(layout.begin(), layout.end()));
    ASSERT_NE(root, nullptr);
    auto* system = dynamic_cast<PUParticleSystem3D*>(root->getChildByName("sparks"));
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->getState(), kiln::ParticleSystem3D::State::RUNNING) << "started as it is read";
    PUParticleSystem3D* flames = nullptr;
    // Keeps the first child that is a particle system; later ones do not replace it.
    for (Node* child : system->getChildren())
        flames = flames != nullptr ? flames : dynamic_cast<PUParticleSystem3D*>(child);
    ASSERT_NE(flames, nullptr);

    kiln::Scene* scene = kiln::Scene::create();
    scene->addChild(root.get());
    director->runWithScene(scene);
    director->setNextScene();
    const auto draw = [&](const char* name)
    { return frame([&] { scene->render(renderer, kiln::Mat4::IDENTITY, nullptr); }, name); };
    const auto run = [&](float seconds)
    {
        // Steps of a thirtieth of a second, with a small allowance so that rounding adds no extra
        // step. run(0.1f) makes 3 steps, run(1.8f) 54 and run(0.2f) 6.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 30.0f)
            director->getScheduler()->update(1.0f / 30.0f);
    };

    // 13.86 pixels a unit at the particles' distance, the camera's eye (height 1) at row 48.
    const auto px = [](float x) { return static_cast<int>(std::lround(48 + x * 13.86f)); };
    const auto py = [](float y) { return static_cast<int>(std::lround(48 + (y - 1) * 13.86f)); };
    // With the scale above, the box covers columns 38 to 58 and rows 63 to 74; rows count upward.
    const Region emitter{px(-0.7f), py(2.1f), px(0.7f), py(2.9f)};
    // Height -0.3 is row 48 - 1.3 * 13.86, rounded to 30. Counting outside this region therefore
    // looks at rows 0 to 29.
    const Region aboveFloor{0, py(-0.3f), kSurfaceSize - 1, kSurfaceSize - 1};
    // Red and blue exclude each other by their limits, and the low green limit keeps the green
    // sparks out of both.
    const auto red = [](kiln::Color4B c) { return c.r > 200 && c.b < 60 && c.g < 20; };
    const auto blue = [](kiln::Color4B c) { return c.b > 180 && c.r < 50 && c.g < 20; };

    // Drawn before the scheduler has advanced, so nothing has been emitted.
    const kiln::backend::PixelBuffer before = draw("particle_demo_before");
    EXPECT_EQ(count(before, {0, 0, -1, -1}, false, lit), 0) << "nothing before the first emission";

    run(0.1f);
    ASSERT_GT(flames->getVisualPool().getActiveCount(), 10u);
    const kiln::backend::PixelBuffer born = draw("particle_demo_born");
    EXPECT_GT(count(born, emitter, true, red), 40) << "the start colour over the box";
    EXPECT_EQ(count(born, emitter, false, lit), 0) << "nothing outside the box yet";

    // Brings the simulated time to 1.9 seconds, when the particles are still alive but close to
    // their end colour.
    run(1.8f);
    const kiln::backend::PixelBuffer dying = draw("particle_demo_dying");
    EXPECT_GT(count(dying, {0, 0, -1, -1}, false, blue), 20) << "the end colour at the end of life";
    EXPECT_EQ(count(dying, {0, 0, -1, -1}, false, red), 0);
    EXPECT_EQ(count(dying, aboveFloor, false, lit), 0) << "nothing below the floor";
    // Rows 30 to 48, the low part of the picture, must hold some of the blue particles.
    EXPECT_GT(count(dying, {0, py(-0.3f), kSurfaceSize - 1, py(1.0f)}, true, blue), 0) << "on the floor";

    // Every burst particle has died; each left three sparks of the grey cell, tinted green.
    run(0.2f);
    const kiln::backend::PixelBuffer after = draw("particle_demo_sparks");
    EXPECT_GT(flames->getVisualPool().getActiveCount(), 10u);
    // The frame alone cannot show that no burst particle survives, so the pool is checked too: a
    // full green component marks a spark.
    for (const auto& record : flames->getVisualPool().getActiveDataList())
        EXPECT_NEAR(record->color.y, 1.0f, 1e-5f) << "only sparks are left";
    // The grey cell is 128, and a full green tint leaves about (0, 128, 0). The limits accept 111
    // to 145 for green.
    const auto spark = [](kiln::Color4B c) { return c.g > 110 && c.g < 146 && c.r < 10 && c.b < 10; };
    EXPECT_GT(count(after, aboveFloor, true, spark), 10);
    EXPECT_EQ(count(after, {0, 0, -1, -1}, false, blue), 0);
    EXPECT_EQ(count(after, aboveFloor, false, lit), 0);
    // Takes the particle tree out of the scene while the seeded source and the resource folder are
    // still in place.
    scene->removeAllChildren();
}

} // namespace
} // namespace kilnstudio::testing
