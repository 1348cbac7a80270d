// Vertex data, attribute bindings, mesh materials, skeletons, clips and the animate action, attach nodes,
// the mesh renderer and its cache, on the recording device (programs report their active attributes).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshMaterial.h"
#include "engine/3d/MeshRenderer.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/VertexAttribBinding.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/backend/Program.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::ProgramType;

// Gives each test a recording device and a fresh folder with three model files. Only quad.png is
// written as a picture; the other textures the models name do not exist, which the placeholder
// check relies on.
class Mesh3DTest : public RecordingDeviceTest
{
protected:
    Mesh3DTest() : RecordingDeviceTest(64) {}

    // The base class goes first, so the device is up before anything else. The root is set before
    // FileUtils is dropped, so that short names such as quad.k3b are looked up in this test's
    // folder.
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        platform::filesystem::setResourceRoot(folder.path());
        FileUtils::destroyInstance();
        const std::vector<std::uint8_t> skinned = writeK3b(skinnedModel(), 0, 9);
        folder.write("skinned.k3b", std::string(skinned.begin(), skinned.end()));
        const std::vector<std::uint8_t> quad = writeK3b(staticTexturedModel(), 0, 9);
        folder.write("quad.k3b", std::string(quad.begin(), quad.end()));
        const std::vector<std::uint8_t> multi = writeK3b(multiPartModel(), 0, 9);
        folder.write("multi.k3b", std::string(multi.begin(), multi.end()));
        ASSERT_TRUE(test::writeSolidPng(folder / "quad.png", 2, 2, {200, 10, 10}));
    }
    void TearDown() override
    {
        // The cache is keyed by short names that every test uses again for files in a new folder,
        // so an entry left behind would serve old data. It is emptied while the device is still
        // there, before the base class tears down.
        MeshRendererCache::getInstance()->removeAllMeshRenderData();
        RecordingDeviceTest::TearDown();
        FileUtils::destroyInstance();
    }

    // Reads the program from the first pass of the current technique, which is enough to tell
    // which built-in shader was chosen.
    static std::uint32_t programOf(const Material* material)
    {
        return material->getTechnique()->getPassByIndex(0)->getProgramState()->getProgram()->getProgramType();
    }
    TempFolder folder;
};

TEST_F(Mesh3DTest, EveryMeshKindGetsItsBuiltInProgram)
{
    // The skinned flag changes the program only for kinds that have a skinned variant in this
    // table: unlit, diffuse and bumped diffuse. The two vertex color kinds use the 2D programs.
    struct Case
    {
        int kind;
        bool skinned;
        std::uint32_t program;
    } cases[] = {{MeshMaterial::UNLIT, false, ProgramType::TEXTURE_3D},
                 {MeshMaterial::UNLIT, true, ProgramType::SKINNED_TEXTURE_3D},
                 {MeshMaterial::UNLIT_NOTEX, false, ProgramType::UNIFORM_COLOR_3D},
                 {MeshMaterial::DIFFUSE, false, ProgramType::LIT_TEXTURE_3D},
                 {MeshMaterial::DIFFUSE, true, ProgramType::SKINNED_LIT_TEXTURE_3D},
                 {MeshMaterial::DIFFUSE_NOTEX, false, ProgramType::LIT_COLOR_3D},
                 {MeshMaterial::BUMPED_DIFFUSE, false, ProgramType::LIT_BUMPED_TEXTURE_3D},
                 {MeshMaterial::BUMPED_DIFFUSE, true, ProgramType::SKINNED_LIT_BUMPED_TEXTURE_3D},
                 {MeshMaterial::VERTEX_COLOR, false, ProgramType::QUAD_TEXTURE_2D},
                 {MeshMaterial::VERTEX_COLOR_NOTEX, false, ProgramType::QUAD_COLOR_2D}};
    for (const Case& c : cases)
    {
        MeshMaterial* material = MeshMaterial::createBuiltInMaterial(c.kind, c.skinned);
        ASSERT_NE(material, nullptr) << c.kind;
        EXPECT_EQ(material->getMaterialType(), c.kind);
        EXPECT_EQ(programOf(material), c.program) << c.kind << " skinned " << c.skinned;
    }
    // A kind that has a number but no built-in program gives null, just like numbers outside the
    // range, so callers must check the result.
    EXPECT_EQ(MeshMaterial::createBuiltInMaterial(MeshMaterial::VERTEX_LIT, false), nullptr);
    EXPECT_EQ(MeshMaterial::createBuiltInMaterial(8, false), nullptr);
    EXPECT_EQ(MeshMaterial::createBuiltInMaterial(-1, false), nullptr);
}

TEST_F(Mesh3DTest, BindingsPlaceEachAttributeTheProgramReadsAtItsOffset)
{
    MeshRenderer* renderer = MeshRenderer::create("skinned.k3b");
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getMeshCount(), 1);
    Mesh* mesh = renderer->getMeshByIndex(0);
    ASSERT_NE(mesh->getSkin(), nullptr);
    EXPECT_EQ(programOf(mesh->getMaterial()), ProgramType::SKINNED_TEXTURE_3D);
    Pass* pass = mesh->getMaterial()->getTechnique()->getPassByIndex(0);
    const auto* binding = dynamic_cast<const VertexAttribBinding*>(pass->getAttributeBinding());
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->hasAttribute(VERTEX_KEY_POSITION));
    EXPECT_TRUE(binding->hasAttribute(VERTEX_KEY_BLEND_WEIGHT));
    const backend::VertexLayout* layout = pass->getProgramState()->getVertexLayout();
    ASSERT_NE(layout, nullptr);
    // The stride covers everything stored in the vertex, also what the program does not read. The
    // normal has no entry in the layout, yet its 12 bytes still push the coordinates to 24, the
    // weights to 32 and the indices to 48.
    EXPECT_EQ(layout->getStride(), 64u); // position 12, normal 12, coordinates 8, weights 16, indices 16
    const auto& attributes = layout->getAttributes();
    ASSERT_TRUE(attributes.contains("a_position"));
    EXPECT_EQ(attributes.at("a_position").offset, 0u);
    ASSERT_TRUE(attributes.contains("a_texCoord"));
    EXPECT_EQ(attributes.at("a_texCoord").offset, 24u);
    ASSERT_TRUE(attributes.contains("a_blendWeight"));
    EXPECT_EQ(attributes.at("a_blendWeight").offset, 32u);
    ASSERT_TRUE(attributes.contains("a_blendIndex"));
    EXPECT_EQ(attributes.at("a_blendIndex").offset, 48u);
    EXPECT_FALSE(attributes.contains("a_normal")) << "the unlit program reads no normal";

    // The same index data and program state share one binding.
    const std::size_t live = VertexAttribBinding::getLiveCount();
    EXPECT_EQ(VertexAttribBinding::create(mesh->getMeshIndexData(), pass), binding);
    EXPECT_EQ(VertexAttribBinding::getLiveCount(), live);
    EXPECT_EQ(VertexAttribBinding::getAttributeName(VERTEX_KEY_TEX_COORD), "a_texCoord");
    EXPECT_EQ(VertexAttribBinding::getAttributeName(-5), "");
}

TEST_F(Mesh3DTest, TheCacheServesASecondRendererAndNodeTreesFollowTheFile)
{
    MeshRenderer* first = MeshRenderer::create("multi.k3b");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(MeshRendererCache::getInstance()->getMeshData("multi.k3b"), nullptr);
    // Two top nodes: every part without bones becomes a child renderer named after its node.
    EXPECT_EQ(first->getMeshCount(), 0);
    ASSERT_EQ(first->getChildrenCount(), 3);
    auto* other = dynamic_cast<MeshRenderer*>(first->getChildByName("other"));
    ASSERT_NE(other, nullptr);
    // The child takes its place from the transform stored with its node in the file.
    EXPECT_EQ(other->getPosition3D(), Vec3(1, 2, 3));
    ASSERT_EQ(other->getMeshCount(), 1);
    ASSERT_NE(other->getMeshByIndex(0)->getTexture(), nullptr);

    MeshRenderer* second = MeshRenderer::create("multi.k3b");
    ASSERT_NE(second, nullptr);
    // Equal pointers show that the second renderer uses the vertex data of the first, while it
    // still builds three children of its own.
    EXPECT_EQ(second->getMeshVertexDatas().at(0), first->getMeshVertexDatas().at(0)) << "shared vertex data";
    EXPECT_EQ(second->getChildrenCount(), 3);

    // A missing model logs and gives null; a missing texture falls back to the placeholder.
    ScopedLogCapture log;
    EXPECT_EQ(MeshRenderer::create("nothere.k3b"), nullptr);
    EXPECT_TRUE(log.contains("nothere.k3b"));
    MeshRenderer* skinned = MeshRenderer::create("skinned.k3b");
    ASSERT_NE(skinned, nullptr);
    EXPECT_NE(skinned->getMeshByIndex(0)->getTexture(), nullptr) << "skin.png is missing: the placeholder";
    MeshRenderer* quad = MeshRenderer::create("quad.k3b");
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->getMeshByIndex(0)->getTexture(), nullptr);
    // Two pixels is the width of the picture written in SetUp, so the real file was loaded.
    EXPECT_EQ(quad->getMeshByIndex(0)->getTexture()->getPixelWidth(), 2);
}

TEST_F(Mesh3DTest, TheBoxFollowsTheNodeAndTheLightMaskPicksLitMaterials)
{
    MeshRenderer* quad = MeshRenderer::create("quad.k3b");
    ASSERT_NE(quad, nullptr);
    // Held by value and fetched again after the move, since the box is in world space: moving by
    // 10 turns -1 to 1 into 9 to 11.
    AABB box = quad->getAABB();
    EXPECT_NEAR(box.min.x, -1, 1e-5);
    EXPECT_NEAR(box.max.y, 1, 1e-5);
    EXPECT_NEAR(box.min.z, -2, 1e-5) << "the file's node transform places the mesh";
    quad->setPosition3D(Vec3(10, 0, 0));
    box = quad->getAABB();
    EXPECT_NEAR(box.min.x, 9, 1e-5);
    EXPECT_NEAR(box.max.x, 11, 1e-5);

    Scene* scene = Scene::create();
    scene->addChild(quad);
    DirectionLight* light = DirectionLight::create(Vec3(0, 0, -1), Color3B::WHITE);
    // A light reaches a mesh when its flag and the mesh's mask share a bit. Here 8 and 4 have none
    // in common, so the quad stays unlit until its mask becomes 8 as well.
    light->setLightFlag(1u << 3);
    scene->addChild(light);
    director->runWithScene(scene);
    director->drawScene();
    quad->setLightMask(1u << 2);
    // Lit state and material are settled while the scene is drawn, so each change of mask or light
    // needs a draw before the checks.
    director->drawScene();
    EXPECT_FALSE(quad->isLit());
    EXPECT_EQ(programOf(quad->getMeshByIndex(0)->getMaterial()), ProgramType::TEXTURE_3D);
    quad->setLightMask(1u << 3);
    director->drawScene();
    EXPECT_TRUE(quad->isLit());
    EXPECT_EQ(programOf(quad->getMeshByIndex(0)->getMaterial()), ProgramType::LIT_TEXTURE_3D);
    // A disabled light no longer counts, even though its flag still matches the mask.
    light->setEnabled(false);
    director->drawScene();
    EXPECT_FALSE(quad->isLit());
}

// ---- Skeletons and clips
// -----------------------------------------------------------------------------------

TEST_F(Mesh3DTest, BlendStatesMixIntoTheLocalMatrixAndTheWorldWalksToTheRoot)
{
    RefPtr<Bone3D> root(Bone3D::create("root"));
    RefPtr<Bone3D> arm(Bone3D::create("arm"));
    root->addChildBone(arm.get());
    Mat4 initial;
    // Raises the arm by 1 in its initial pose. The animated translation replaces this value
    // instead of adding to it, or y below would be 4 and not 3.
    initial.m[13] = 1;
    arm->setInitialPose(initial);
    arm->resetPose();

    const Vec3 a(2, 0, 0), b(0, 4, 0);
    // The fourth argument only identifies who sets the value. Two different pointers give two
    // blend states side by side: x is 0.25 × 2 = 0.5 and y is 0.75 × 4 = 3. The null arguments
    // leave rotation and scale unanimated.
    arm->setAnimationValue(&a, nullptr, nullptr, this, 0.25f);
    arm->setAnimationValue(&b, nullptr, nullptr, root.get(), 0.75f);
    Mat4 placed;
    placed.m[12] = 5;
    root->setInitialPose(placed);
    root->resetPose();
    const Mat4& world = arm->getWorldMat();
    EXPECT_NEAR(world.m[12], 5 + 0.5f, 1e-5) << "weighted translation x plus the root's";
    EXPECT_NEAR(world.m[13], 3.0f, 1e-5);

    // Weights summing to zero keep the last local matrix.
    const Mat4 before = arm->getLocalMat();
    arm->setAnimationValue(&a, nullptr, nullptr, this, 0.0f);
    arm->setAnimationValue(&b, nullptr, nullptr, root.get(), 0.0f);
    // Marks the cached matrix as stale, so the call below has to go through the blending with its
    // zero weight sum, where a division would give no usable number.
    arm->setWorldMatDirty();
    (void)arm->getWorldMat();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(arm->getLocalMat().m[i], before.m[i]);
}

TEST_F(Mesh3DTest, CurvesInterpolateAndTakeTheNearestKeyOutsideAnyInterval)
{
    const float times[] = {0.0f, 0.5f, 1.0f};
    // Three floats for each key: (0, 0, 0), (10, 20, 30) and (20, 20, 20). Time 0.25 lies halfway
    // to the second key and gives (5, 10, 15).
    const float values[] = {0, 0, 0, 10, 20, 30, 20, 20, 20};
    RefPtr<AnimationCurve<3>> curve(AnimationCurve<3>::create(times, values, 3));
    float out[3];
    curve->evaluate(0.25f, out, EvaluateType::INT_LINEAR);
    EXPECT_FLOAT_EQ(out[0], 5);
    EXPECT_FLOAT_EQ(out[2], 15);
    // 0.3 is 0.2 away from the key at 0.5 but 0.3 away from the key at 0, so the nearest mode
    // returns the second key unmixed.
    curve->evaluate(0.3f, out, EvaluateType::INT_NEAR);
    EXPECT_FLOAT_EQ(out[0], 10);
    // Before the first key and after the last one the curve holds the end value; it neither
    // extrapolates nor wraps around.
    curve->evaluate(-1.0f, out, EvaluateType::INT_LINEAR);
    EXPECT_FLOAT_EQ(out[1], 0);
    curve->evaluate(2.0f, out, EvaluateType::INT_LINEAR);
    EXPECT_FLOAT_EQ(out[1], 20);

    // Equal key times: no division by zero.
    const float same[] = {0.5f, 0.5f};
    const float pair[] = {1, 1, 1, 3, 3, 3};
    RefPtr<AnimationCurve<3>> flat(AnimationCurve<3>::create(same, pair, 2));
    flat->evaluate(0.5f, out, EvaluateType::INT_LINEAR);
    EXPECT_TRUE(std::isfinite(out[0]));
    // Keys out of order leave times no interval holds: the nearest key answers.
    const float shuffled[] = {0.0f, 0.8f, 0.4f};
    RefPtr<AnimationCurve<3>> odd(AnimationCurve<3>::create(shuffled, values, 3));
    odd->evaluate(0.9f, out, EvaluateType::INT_LINEAR);
    EXPECT_TRUE(std::isfinite(out[0]));
}

TEST_F(Mesh3DTest, ClipsMoveBonesAndTheAnimateActionCrossFadesOnAStepClock)
{
    MeshRenderer* model = MeshRenderer::create("skinned.k3b");
    ASSERT_NE(model, nullptr);
    Skeleton3D* skeleton = model->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    Bone3D* arm = skeleton->getBoneByName("arm");
    ASSERT_NE(arm, nullptr);

    Animation3D* wave = Animation3D::create("skinned.k3b", "wave");
    Animation3D* idle = Animation3D::create("skinned.k3b", "idle");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(wave->getDuration(), 1.0f);
    EXPECT_EQ(Animation3D::create("skinned.k3b", "wave"), wave) << "cached";
    EXPECT_EQ(Animation3D::create("skinned.k3b", "run"), nullptr);

    model->onEnter();
    Animate3D* waving = Animate3D::create(wave);
    model->runAction(waving);
    // Time moves only through these explicit steps: one of zero, then 0.8 of a clip one second
    // long, which is nearer to its end than to its start.
    director->getActionManager()->update(0.0f);
    director->getActionManager()->update(0.8f);
    // The action only sets values on the bones; this brings the matrices up to date before they
    // are read.
    skeleton->updateBoneMatrix();
    // The configured quality (1, the default) takes the nearest key: the clip's end.
    EXPECT_NEAR(arm->getWorldMat().m[12], 2.0f, 1e-4);
    EXPECT_NEAR(arm->getWorldMat().m[13], 1.0f, 1e-4);
    EXPECT_EQ(Animate3D::getRunningAnimate(model), waving);

    // The palette: the arm's row holds its world matrix times its inverse bind pose.
    MeshSkin* skin = model->getMeshByIndex(0)->getSkin();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->getBoneCount(), 2);
    const Vec4* palette = skin->getMatrixPalette();
    const int armIndex = skin->getBoneIndex(arm);
    ASSERT_GE(armIndex, 0);
    // Each bone takes three vectors, the rows of its matrix, with the translation in w. Row 0 of
    // the arm therefore stands at armIndex × 3 and holds x, and the next row holds y.
    EXPECT_NEAR(palette[armIndex * 3].w, 2.0f, 1e-4) << "x translation of world × inverse bind";
    EXPECT_NEAR(palette[armIndex * 3 + 1].w, 0.0f, 1e-4) << "y: 1 up, bind pose 1 down";

    Animate3D* idling = Animate3D::create(idle);
    // Starting a second clip on the same model is what begins the cross fade; the states change at
    // once, before any time has passed.
    model->runAction(idling);
    EXPECT_EQ(idling->getState(), Animate3D::State::FADE_IN);
    EXPECT_EQ(waving->getState(), Animate3D::State::FADE_OUT);
    director->getActionManager()->update(0.0f);
    // Five steps make 0.05 seconds, about half of the fade. Each step shifts the weight by about
    // 0.1, so the tolerance of 0.11 permits a difference of one step.
    for (int i = 0; i < 5; ++i)
        director->getActionManager()->update(0.01f);
    EXPECT_NEAR(idling->getWeight(), 0.5f, 0.11f);
    EXPECT_NEAR(idling->getWeight() + waving->getWeight(), 1.0f, 0.11f);
    // Brings the total to 0.15 seconds, past the end of the fade: the new clip has full weight and
    // the old one is no longer listed as fading.
    for (int i = 0; i < 10; ++i)
        director->getActionManager()->update(0.01f);
    EXPECT_EQ(idling->getState(), Animate3D::State::RUNNING);
    EXPECT_FLOAT_EQ(idling->getWeight(), 1.0f);
    EXPECT_EQ(Animate3D::getRunningAnimate(model), idling);
    EXPECT_EQ(Animate3D::getFadeOutAnimate(model), nullptr);
    model->stopAllActions();
    // The registry entry goes when the action is destroyed, so the objects waiting for release
    // must be let go before the check.
    drain();
    EXPECT_EQ(Animate3D::getRunningAnimate(model), nullptr) << "a destroyed action leaves the registries";
}

TEST_F(Mesh3DTest, AttachNodesRideOnTheirBone)
{
    MeshRenderer* model = MeshRenderer::create("skinned.k3b");
    ASSERT_NE(model, nullptr);
    AttachNode* hand = model->findOrCreateAttachNode("arm");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(model->findOrCreateAttachNode("arm"), hand);
    EXPECT_EQ(model->findOrCreateAttachNode("tail"), nullptr);
    model->setPosition3D(Vec3(0, 0, 5));
    model->onEnter();
    Node* held = Node::create();
    // The child has no transform of its own, so its world matrix is that of the attach node.
    hand->addChild(held);

    model->runAction(Animate3D::create(Animation3D::create("skinned.k3b", "wave")));
    director->getActionManager()->update(0.0f);
    director->getActionManager()->update(1.0f);
    model->getSkeleton()->updateBoneMatrix();
    // The bone gives x 2 and y 1 at the end of the clip, and the model's own position adds z 5.
    const Mat4 world = held->getNodeToWorldTransform();
    EXPECT_NEAR(world.m[12], 2.0f, 1e-4);
    EXPECT_NEAR(world.m[13], 1.0f, 1e-4);
    EXPECT_NEAR(world.m[14], 5.0f, 1e-4);
    // World to node undoes node to world.
    const Mat4 round = hand->getWorldToNodeTransform() * hand->getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(round.m[i], Mat4::IDENTITY.m[i], 1e-4);
}

TEST_F(Mesh3DTest, SkinsRefuseBadBoneListsAndPartsWithoutMeshParts)
{
    // A part naming a mesh part the file lacks is refused with a log line.
    TestModel broken = staticTexturedModel();
    broken.nodes[0].parts[0].meshPartId = "elsewhere";
    const std::vector<std::uint8_t> bytes = writeK3b(broken, 0, 9);
    folder.write("broken.k3b", std::string(bytes.begin(), bytes.end()));
    ScopedLogCapture log;
    MeshRenderer* renderer = MeshRenderer::create("broken.k3b");
    // Either outcome is accepted, no renderer or one without meshes; what counts is that the
    // unknown part is not drawn and that its name reaches the log.
    if (renderer != nullptr)
    {
        EXPECT_EQ(renderer->getMeshCount(), 0);
    }
    EXPECT_TRUE(log.contains("elsewhere"));

    // More than 60 bones: no skin.
    TestModel many = skinnedModel();
    for (int i = 0; i < 61; ++i)
    {
        // Each extra bone is added both to the skeleton and to the part's bone list, so every name
        // can be found and only the number, above the limit of 60, is left as a reason to refuse
        // the skin.
        many.nodes[0].children.push_back({"bone" + std::to_string(i), true, Mat4(), {}, {}});
        many.nodes[1].parts[0].bones.push_back({"bone" + std::to_string(i), Mat4()});
    }
    const std::vector<std::uint8_t> manyBytes = writeK3b(many, 0, 9);
    folder.write("many.k3b", std::string(manyBytes.begin(), manyBytes.end()));
    // Drops the line logged by the first model, so that the check below can only be met by the
    // crowded one.
    log.clear();
    MeshRenderer* crowded = MeshRenderer::create("many.k3b");
    if (crowded != nullptr)
    {
        for (const auto& mesh : crowded->getMeshes())
            EXPECT_EQ(mesh->getSkin(), nullptr);
    }
    EXPECT_FALSE(log.lines().empty());

    // An index past the vertices rejects its part.
    TestModel outOfRange = staticTexturedModel();
    // Only one index is bad, yet the whole part has to go, because drawing it would read beyond
    // the vertex buffer.
    outOfRange.meshes[0].parts[0].indices.push_back(99);
    const std::vector<std::uint8_t> rangeBytes = writeK3b(outOfRange, 0, 9);
    folder.write("range.k3b", std::string(rangeBytes.begin(), rangeBytes.end()));
    MeshRenderer* ranged = MeshRenderer::create("range.k3b");
    if (ranged != nullptr)
    {
        EXPECT_EQ(ranged->getMeshCount(), 0);
    }
}

} // namespace
} // namespace kiln::testing
