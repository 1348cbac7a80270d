// The 3D readers: 3D nodes, meshes, the 3D game node with its sky box, cameras and lights, from ".ksb"
// tables and from XML; and the demo scene, an XML scene converted by the layout tool and drawn headless.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshRenderer.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Material.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/reader3d/GameNode3DReader.h"
#include "extensions/kilnstudio/reader3d/Readers3D.h"
#include "extensions/kilnstudio/tools/XmlSceneTool.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Mat4;
using kiln::Node;
using kiln::RefPtr;
using kiln::Vec3;
using kiln::testing::TestModel;

// Loads 3D nodes through StudioLoader and inspects what comes back, starting either from a binary
// table built in place or from XML passed through the converter. The fixture fills a temporary
// folder with two images and a model generated in code, and makes that folder the resource root,
// so layouts can name files relatively. The readers share a current sky box that outlives a load:
// a game node has to be read before the cameras that take its sky, and the fixture resets it after
// each test. The demo test goes on to step the animation and compare drawn pixels with computed
// colours.
constexpr int kSize = 96;
// The channels lie far apart, which lets the demo test tell this sky from the grey, evenly lit
// model by comparing channels.
const std::vector<unsigned char> kSky = {40, 90, 200};

// The demo's model: a quad facing the camera, a quad whose normals turn 60 degrees away from the light,
// both on bone "root", and a marked square on bone "arm" that the clip moves 1.5 along x from half time.
TestModel demoModel()
{
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attributes = kiln::testing::skinnedAttributes();
    // Appends one quad as four vertices of 16 floats: position, normal, texture coordinate, four
    // bone weights and four bone indices. The weight is 1 on a single bone, so a quad follows that
    // bone rigidly.
    const auto quad = [&](float x0, float y0, float x1, float y1, Vec3 normal, float bone)
    {
        // Taken before the corners are added, so it is the index of this quad's first vertex. For
        // the third quad 128 floats are already stored, and 128 / 16 = 8.
        const auto first = static_cast<std::uint16_t>(mesh.vertices.size() / 16);
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (const auto& c : corners)
        {
            const float v[16] = {c[0], c[1], 0, normal.x, normal.y, normal.z, 0.5f, 0.5f,
                                 1,    0,    0, 0,        bone,     0,        0,    0};
            mesh.vertices.insert(mesh.vertices.end(), v, v + 16);
        }
        // Two triangles that share the edge between corners 1 and 2. For the third quad they
        // become 8, 9, 10 and 10, 9, 11.
        for (int i : {0, 1, 2, 2, 1, 3})
            mesh.parts.empty() ? void()
                               : mesh.parts[0].indices.push_back(static_cast<std::uint16_t>(first + i));
    };
    // The part has to exist before the first quad call, because the lambda drops the indices when
    // there is no part to hold them.
    mesh.parts.push_back({"demo", {}, {}});
    quad(-2.5f, 0.0f, -1.0f, 1.5f, Vec3(0, 0, 1), 0);
    quad(1.0f, 0.0f, 2.5f, 1.5f, Vec3(std::sin(1.0471976f), 0, std::cos(1.0471976f)), 0);
    quad(-0.4f, 1.7f, 0.4f, 2.5f, Vec3(0, 0, 1), 1);
    // Bounds of the three quads, minimum corner first. They still hold once the clip has moved the
    // square to x 1.1 to 1.9.
    float box[6] = {-2.5f, 0, 0, 2.5f, 2.5f, 0};
    std::copy(box, box + 6, mesh.parts[0].box);
    model.meshes.push_back(mesh);
    model.materials.push_back({"white", {{"diffuse", "white.png"}}});
    Mat4 up;
    up.m[13] = 2.0f;
    // The inverse of the arm's rest transform. A vertex is taken down by 2 and then up by 2 again,
    // so at rest the square stays at the height it was modelled at, 1.7 to 2.5.
    Mat4 down;
    down.m[13] = -2.0f;
    model.nodes.push_back({"root", true, Mat4(), {}, {{"arm", true, up, {}, {}}}});
    model.nodes.push_back(
        {"demo_node", false, Mat4(), {{"demo", "white", {{"root", Mat4()}, {"arm", down}}}}, {}});
    model.hasSkin = true;
    model.skin.bones = {{"root", Mat4()}, {"arm", down}};
    model.skin.root = "root";
    model.skin.links = {{"arm", "root", up}};
    TestModel::Animation clip{"wave", 1.0f, {}};
    TestModel::Track arm{"arm", {}};
    // Two equal keys at 0.5 and 1.0 hold the square still through the second half, so a frame
    // drawn there does not depend on the exact time.
    for (const auto& [time, x] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 1.5f}, std::pair{1.0f, 1.5f}})
    {
        TestModel::Key key;
        key.time = time;
        key.hasTranslation = key.hasRotation = key.hasScale = true;
        key.translation[0] = x;
        // Repeats the arm's rest height. The key's translation stands in for the bone's own, so a
        // 0 here would drop the square by 2.
        key.translation[1] = 2.0f;
        arm.keys.push_back(key);
    }
    clip.tracks.push_back(arm);
    model.animations.push_back(clip);
    return model;
}

class Readers3DTest : public kiln::testing::OffscreenPixelTest
{
protected:
    Readers3DTest() : OffscreenPixelTest(kSize) {}

    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        ::platform::filesystem::setResourceRoot(folder.path());
        // Dropped after the root is set, so that the instance created by the next use starts with
        // the temporary folder and without anything an earlier test left in it.
        kiln::FileUtils::destroyInstance();
        register3DReaders();
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "sky.png", 4, 4, kSky));
        ASSERT_TRUE(kiln::test::writeSolidPng(folder / "white.png", 2, 2, {255, 255, 255}));
        const std::vector<std::uint8_t> model = kiln::testing::writeK3b(demoModel(), 0, 9);
        folder.write("demo.k3b", std::string(model.begin(), model.end()));
    }
    void TearDown() override
    {
        // The current sky box is static and would otherwise reach the cameras of the next test. It
        // and the cached meshes are let go before the base class tears down.
        GameNode3DReader::resetCurrentSkyBox();
        kiln::MeshRendererCache::getInstance()->removeAllMeshRenderData();
        OffscreenPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
    }

    // Takes a reference on the created node, so that the node and the children the tests reach
    // through raw pointers stay alive as long as the result is kept.
    RefPtr<Node> load(const std::vector<std::uint8_t>& bytes)
    {
        return RefPtr<Node>(kiln::StudioLoader::createNode(toData(bytes)));
    }
    std::vector<std::uint8_t> convert(const std::string& xml)
    {
        return XmlLayoutConverter::getInstance()->convertScene(xml);
    }
    // Wraps one object in the nesting of a scene file. The attributes go into its opening tag and
    // the inner text becomes its child elements; the name is fixed to "root", which the game node
    // test checks.
    static std::string object(const std::string& ctype, const std::string& attributes,
                              const std::string& inner = "")
    {
        return "<GameFile><Content><Content><ObjectData Name=\"root\" ctype=\"" + ctype + "\" " + attributes +
               ">" + inner + "</ObjectData></Content></Content></GameFile>";
    }
    // Writes a table with a fixed rotation and scale whose components differ, so that swapped axes
    // would show. The three vectors may be locals because FlatBuffers copies structs into the
    // table.
    flatbuffers::Offset<schema::Node3DOption> node3D(const Vec3& position, int cameraMask)
    {
        const schema::Vec3Value p(position.x, position.y, position.z);
        const schema::Vec3Value r(0, 90, 0);
        const schema::Vec3Value s(2, 3, 4);
        // The common options' 2D position acts on x and y after the 3D values.
        LayoutBuilder::Common common;
        common.x = position.x;
        common.y = position.y;
        return schema::CreateNode3DOption(builder.fbb, builder.common(common), &p, &r, &s, cameraMask);
    }
    flatbuffers::Offset<schema::ResourceRef> file(const std::string& path)
    {
        return schema::CreateResourceRef(builder.fbb, builder.fbb.CreateString(path),
                                         builder.fbb.CreateString(""), 0);
    }

    // Offsets made by node3D belong to this builder's buffer and must be finished with it. Tests
    // that need several layouts create a separate builder for each.
    LayoutBuilder builder;
    kiln::testing::TempFolder folder;
};

TEST_F(Readers3DTest, ThreeDNodesTakeTheirTransformAndTheLowSixteenBitsOfTheirMask)
{
    // 0x30002 has bits set above the sixteenth: masked with 0xFFFF it leaves 2, the value expected
    // below.
    const auto options = node3D(Vec3(1, 2, 3), 0x30002);
    RefPtr<Node> node = load(builder.finish(builder.node("Node3D", options)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition3D(), Vec3(1, 2, 3));
    EXPECT_NEAR(node->getRotation3D().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 4);
    EXPECT_EQ(node->getCameraMask(), 2);

    // Without a mask: 0.
    LayoutBuilder other;
    // Finished without setting a field, so the reader sees the schema's defaults.
    schema::Node3DOptionBuilder bare(other.fbb);
    RefPtr<Node> plain = RefPtr<Node>(
        kiln::StudioLoader::createNode(toData(other.finish(other.node("Node3D", bare.Finish())))));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getCameraMask(), 0);
}

// A light flag of 0 turns into mask 1, while 1, 4096 and 6 pass through unchanged. The case with
// flag 6 doubles as the one that asks for flipped culling, which saves a separate column.
TEST_F(Readers3DTest, MeshesLoadTheirModelWithFlippedCullingAndLightFlags)
{
    struct Case
    {
        int lightFlag;
        unsigned int mask;
    } cases[] = {{0, 1}, {1, 1}, {4096, 4096}, {6, 6}};
    for (const Case& c : cases)
    {
        LayoutBuilder b;
        const auto path =
            schema::CreateResourceRef(b.fbb, b.fbb.CreateString("demo.k3b"), b.fbb.CreateString(""), 0);
        // The empty first offset leaves the node options out of the table, so the reader also has
        // to cope with a mesh that has no transform.
        const auto options = schema::CreateMeshOption(b.fbb, {}, path, false, c.lightFlag == 6, c.lightFlag);
        RefPtr<Node> node = load(b.finish(b.node("Mesh", options)));
        auto* mesh = dynamic_cast<kiln::MeshRenderer*>(node.get());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMeshCount(), 1);
        EXPECT_EQ(mesh->getLightMask(), c.mask) << c.lightFlag;
        const auto& state = mesh->getMeshByIndex(0)->getMaterial()->getStateBlock();
        if (c.lightFlag == 6)
        {
            EXPECT_TRUE(state.isCullFace());
            // Flipping culls front faces instead of back faces, and culling itself must be
            // switched on for that to have an effect.
            EXPECT_EQ(state.getCullFaceSide(), kiln::backend::CullMode::FRONT);
        }
        else
        {
            EXPECT_EQ(state.getCullFaceSide(), kiln::backend::CullMode::BACK) << "default culling untouched";
        }
    }
    // A missing file gives an empty renderer with the transform.
    LayoutBuilder b;
    const auto missing =
        schema::CreateResourceRef(b.fbb, b.fbb.CreateString("gone.k3b"), b.fbb.CreateString(""), 0);
    const schema::Vec3Value p(0, 5, 0);
    // Sets the position and leaves out the common options, so the height of 5 checked below can
    // come from nowhere but the 3D values.
    const auto transform = schema::CreateNode3DOption(b.fbb, {}, &p);
    RefPtr<Node> empty =
        load(b.finish(b.node("Mesh", schema::CreateMeshOption(b.fbb, transform, missing, true))));
    auto* emptyMesh = dynamic_cast<kiln::MeshRenderer*>(empty.get());
    ASSERT_NE(emptyMesh, nullptr);
    EXPECT_EQ(emptyMesh->getMeshCount(), 0);
    EXPECT_FLOAT_EQ(emptyMesh->getPositionY(), 5);
    // The flag that is false in the cases above is true here, and still no action starts, as there
    // is no model to animate.
    EXPECT_EQ(emptyMesh->getNumberOfRunningActions(), 0u);
}

TEST_F(Readers3DTest, GameNodesMakeTheSkyBoxTheCamerasReadAfterThemTake)
{
    const std::string faces =
        "<LeftImage Path=\"sky.png\"/><RightImage Path=\"sky.png\"/><UpImage Path=\"sky.png\"/>"
        "<DownImage Path=\"sky.png\"/><ForwardImage Path=\"sky.png\"/>"
        "<BackImage Path=\"sky.png\"/>";
    // Two sources for the flag that disagree. USER2 alone gives 4 in the camera test, so a result
    // of 4 from USER1 with data 4 must have come from the data.
    const std::string camera = "<Children><AbstractNodeData Name=\"eye\" ctype=\"UserCameraObjectData\" "
                               "CameraFlagData=\"4\" UserCameraFlagMode=\"USER1\"/></Children>";
    RefPtr<Node> root = load(
        convert(object("GameNode3DObjectData", "SkyBoxEnabled=\"True\" UserData=\"props\"", faces + camera)));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    auto* extension = dynamic_cast<ComExtensionData*>(root->getComponent(ComExtensionData::Name));
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->getCustomProperty(), "props");
    kiln::CameraBackgroundSkyBoxBrush* sky = GameNode3DReader::getCurrentSkyBox();
    ASSERT_NE(sky, nullptr);
    auto* eye = dynamic_cast<kiln::Camera*>(root->getChildByName("eye"));
    ASSERT_NE(eye, nullptr);
    // Compares pointers: the camera shares the brush itself and does not hold an equal copy.
    EXPECT_EQ(eye->getBackgroundBrush(), sky) << "the camera takes the game node's sky box";
    EXPECT_EQ(static_cast<int>(eye->getCameraFlag()), 4) << "the flag data wins over the mode";

    // A game node without a sky box clears it; one face missing builds none.
    RefPtr<Node> plain = load(convert(object("GameNode3DObjectData", "")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GameNode3DReader::getCurrentSkyBox(), nullptr);
    RefPtr<Node> partial = load(
        convert(object("GameNode3DObjectData", "SkyBoxEnabled=\"True\"", "<LeftImage Path=\"sky.png\"/>")));
    EXPECT_EQ(GameNode3DReader::getCurrentSkyBox(), nullptr);
    // With the six images present, SkyBoxValid="False" is enough to prevent the sky box.
    RefPtr<Node> invalid =
        load(convert(object("GameNode3DObjectData", "SkyBoxEnabled=\"True\" SkyBoxValid=\"False\"", faces)));
    EXPECT_EQ(GameNode3DReader::getCurrentSkyBox(), nullptr);
}

TEST_F(Readers3DTest, CamerasTakeTheirClipPlanesFlagsAndDefaults)
{
    // The clip plane's X is the near distance and its Y the far one. The flag comes from the mode
    // here, since no flag data is given.
    RefPtr<Node> node = load(convert(object("UserCameraObjectData", "Fov=\"45\" UserCameraFlagMode=\"USER2\"",
                                            "<ClipPlane X=\"0.5\" Y=\"50\"/>")));
    auto* camera = dynamic_cast<kiln::Camera*>(node.get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(static_cast<int>(camera->getCameraFlag()), 4);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 50.0f);
    // No game node is read in this test, so a sky box brush could only be left over from an
    // earlier one. Having no brush or one of another type are both accepted.
    EXPECT_TRUE(camera->getBackgroundBrush() == nullptr ||
                camera->getBackgroundBrush()->getBrushType() !=
                    kiln::CameraBackgroundBrush::BrushType::SKYBOX);

    LayoutBuilder b;
    schema::UserCameraOptionBuilder bare(b.fbb);
    RefPtr<Node> defaults = load(b.finish(b.node("UserCamera", bare.Finish())));
    auto* plain = dynamic_cast<kiln::Camera*>(defaults.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(static_cast<int>(plain->getCameraFlag()), 0);
    EXPECT_FLOAT_EQ(plain->getNearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getFarPlane(), 1000.0f);
}

// The reader returns a plain carrier node and hangs the light below it as its single child, so the
// tests look for the light among the children.
TEST_F(Readers3DTest, EachLightKindIsBuiltWhiteOnItsCarrier)
{
    struct Case
    {
        const char* type;
        kiln::LightType kind;
    } cases[] = {{"DIRECTIONAL", kiln::LightType::DIRECTIONAL},
                 {"POINT", kiln::LightType::POINT},
                 {"SPOT", kiln::LightType::SPOT},
                 {"AMBIENT", kiln::LightType::AMBIENT}};
    for (const Case& c : cases)
    {
        RefPtr<Node> carrier = load(
            convert(object("Light3DObjectData", std::string("Type=\"") + c.type +
                                                    "\" Flag=\"LIGHT3\" OuterAngle=\"60\" Range=\"7\"")));
        ASSERT_NE(carrier, nullptr);
        ASSERT_EQ(carrier->getChildrenCount(), 1) << c.type;
        auto* light = dynamic_cast<kiln::BaseLight*>(carrier->getChildren().at(0));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getLightType(), c.kind);
        // LIGHT3 stands for bit 3, and 1 << 3 is 8.
        EXPECT_EQ(light->getLightFlag(), 8u);
        EXPECT_TRUE(light->isEnabled());
        // The XML gives neither an intensity nor an enabled state. The converter fills in 1 and
        // true, unlike the bare table further down, where the schema's defaults are 0 and false.
        EXPECT_FLOAT_EQ(light->getIntensity(), 1.0f);
        if (auto* spot = dynamic_cast<kiln::SpotLight*>(light))
        {
            // The file holds the full cone in degrees and the light half of it in radians: 60 / 2
            // = 30 degrees, which is 0.5236.
            EXPECT_NEAR(spot->getOuterAngle(), 0.5236f, 1e-4);
            EXPECT_FLOAT_EQ(spot->getInnerAngle(), 0.0f);
            EXPECT_FLOAT_EQ(spot->getRange(), 7.0f);
        }
    }
    // No fields: a disabled directional light of intensity 0; a type outside 0 to 3: no light.
    LayoutBuilder b;
    schema::Light3DOptionBuilder bare(b.fbb);
    RefPtr<Node> defaults = load(b.finish(b.node("Light3D", bare.Finish())));
    ASSERT_EQ(defaults->getChildrenCount(), 1);
    auto* light = dynamic_cast<kiln::DirectionLight*>(defaults->getChildren().at(0));
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->isEnabled());
    EXPECT_FLOAT_EQ(light->getIntensity(), 0.0f);
    LayoutBuilder c;
    // The carrier is still returned for type 9, although the light is asked to be enabled; it just
    // has no child.
    RefPtr<Node> none = load(c.finish(c.node("Light3D", schema::CreateLight3DOption(c.fbb, {}, true, 9))));
    EXPECT_EQ(none->getChildrenCount(), 0);
}

// ---- The demo scene
// ----------------------------------------------------------------------------------------

TEST_F(Readers3DTest, TheDemoSceneDrawsItsSkyLitFacesAndAnimatedBone)
{
    // The scene is copied into the temporary folder, next to the images and the model the fixture
    // wrote there.
    const std::string xml = folder.write(
        "demo.xml", kiln::testing::TempFolder::read(std::string(VELMORA_FIXTURES_DIR) + "/demo_scene.xml"));
    std::ostringstream out, err;
    // Goes through the command line tool instead of the converter, so its reading and writing of
    // files is covered too. The tool's error text is shown if it fails.
    ASSERT_EQ(tools::runXmlSceneTool({xml, folder / "demo.ksb"}, out, err), 0) << err.str();
    const std::string layout = kiln::testing::TempFolder::read(folder / "demo.ksb");
    RefPtr<Node> root = load(std::vector<std::uint8_t>(layout.begin(), layout.end()));
    ASSERT_NE(root, nullptr);
    auto* model = dynamic_cast<kiln::MeshRenderer*>(root->getChildByName("model"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->getNumberOfRunningActions(), 1u) << "the clip runs forever";
    auto* camera = dynamic_cast<kiln::Camera*>(root->getChildByName("camera"));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getBackgroundBrush(), nullptr);
    EXPECT_EQ(camera->getBackgroundBrush()->getBrushType(), kiln::CameraBackgroundBrush::BrushType::SKYBOX);

    kiln::Scene* scene = kiln::Scene::create();
    scene->addChild(root.get());
    director->runWithScene(scene);
    // No main loop runs here, so the switch to the new scene is made by hand, and the next check
    // confirms that it happened.
    director->setNextScene();
    ASSERT_EQ(director->getRunningScene(), scene);
    // Renders the scene without going through the director's frame, so time moves only through the
    // explicit updates below.
    const auto draw = [&](const char* name)
    { return frame([&] { scene->render(renderer, kiln::Mat4::IDENTITY, nullptr); }, name); };

    // A step of zero length starts the action before time is counted. The steps then add up to 0.1
    // for the early frame and 0.6 for the late one, past the key at 0.5.
    director->getActionManager()->update(0.0f);
    director->getActionManager()->update(0.1f);
    const kiln::backend::PixelBuffer early = draw("demo3d_early");
    director->getActionManager()->update(0.5f);
    const kiln::backend::PixelBuffer late = draw("demo3d_late");

    // 13.9 pixels a unit at the model's distance, the camera's eye at pixel row 48.
    const auto px = [](float x) { return static_cast<int>(std::lround(48 + x * 13.86f)); };
    // Rows grow with y, and height 1, the eye's, falls on row 48. For example py(0.75) is 48 -
    // 3.465, rounded to 45, and px(-1.75) is 48 - 24.255, rounded to 24.
    const auto py = [](float y) { return static_cast<int>(std::lround(48 + (y - 1) * 13.86f)); };
    // In model units this pixel is near x -3.2 and y 4.0, outside the model's bounds, so nothing
    // but sky can be there.
    const kiln::Color4B sky = pixelAt(late, 4, 90);
    EXPECT_NEAR(sky.r, kSky[0], 3);
    EXPECT_NEAR(sky.g, kSky[1], 3);
    EXPECT_NEAR(sky.b, kSky[2], 3);

    // Ambient 0.25 plus the sun at 0.5: the facing quad 0.75, the turned one 0.25 + 0.5 cos 60.
    const kiln::Color4B lit = pixelAt(late, px(-1.75f), py(0.75f));
    const kiln::Color4B turned = pixelAt(late, px(1.75f), py(0.75f));
    // 0.75 of 255 is 191 and 0.5 of 255 is 128. Both samples lie at the centre of their quads,
    // away from blended edges.
    EXPECT_NEAR(lit.r, 191, 4);
    EXPECT_NEAR(turned.r, 128, 4);
    EXPECT_NEAR(static_cast<float>(lit.r) / static_cast<float>(turned.r), 1.5f, 0.05f);
    EXPECT_EQ(lit.r, lit.b) << "white light on a white texture";

    // The marked square: at the centre before half time, 1.5 to the right after.
    const auto isModel = [&](const kiln::backend::PixelBuffer& pixels, float x, float y)
    {
        const kiln::Color4B c = pixelAt(pixels, px(x), py(y));
        return std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6 && c.r > 100;
    };
    // Height 2.1 is the middle of the square and lies above the other two quads, which end at 1.5,
    // so no other part of the model can be hit.
    EXPECT_TRUE(isModel(early, 0.0f, 2.1f));
    EXPECT_FALSE(isModel(early, 1.5f, 2.1f));
    EXPECT_FALSE(isModel(late, 0.0f, 2.1f));
    EXPECT_TRUE(isModel(late, 1.5f, 2.1f));
    // Takes the loaded nodes out of the running scene, so that they go when the local references
    // end and not later, when the fixture has already cleared the mesh cache.
    scene->removeAllChildren();
}

} // namespace
} // namespace kilnstudio::testing
