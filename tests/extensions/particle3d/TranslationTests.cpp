// Translation of particle and material scripts: the typed readers and their refusals, the keyword table,
// dispatch by kind and parent, materials loaded once per folder, the system and technique settings and
// the keywords of every emitter, affector, observer, handler, behaviour and renderer type, each from a
// script of the fixture folder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "extensions/particle3d/PUAppearanceAffectors.h"
#include "extensions/particle3d/PUBeamRender.h"
#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUColliders.h"
#include "extensions/particle3d/PUEntityRenders.h"
#include "extensions/particle3d/PUEventHandlers.h"
#include "extensions/particle3d/PUForceAffectors.h"
#include "extensions/particle3d/PUForceField.h"
#include "extensions/particle3d/PUMaterial.h"
#include "extensions/particle3d/PUMeshSurfaceEmitter.h"
#include "extensions/particle3d/PUModelRender.h"
#include "extensions/particle3d/PUMotionAffectors.h"
#include "extensions/particle3d/PUObservers.h"
#include "extensions/particle3d/PURibbonTrail.h"
#include "extensions/particle3d/PUScriptTranslator.h"
#include "extensions/particle3d/PUShapeEmitters.h"
#include "extensions/particle3d/PUSlaveEmitter.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/extensions/particle3d/Particle3DTestSupport.h"

namespace kiln::testing
{
namespace
{

using Factor = backend::BlendFactor;

// ---- Readers --------------------------------------------------------------------------------------------

TEST(PUScriptReadersTest, NumbersReadAsTheScansDoWithRefusalsForWhatTheyCannotHold)
{
    // Each row gives a text, whether the read must succeed, and what the output must hold
    // afterwards. Leading blanks are skipped and reading stops at the first character that does
    // not fit, so "  -3e2x" gives -3 * 100 = -300. Overflow is cut to the largest finite float of
    // that sign, and "nan" counts as read but yields 0.
    struct FloatCase
    {
        const char* text;
        bool read;
        // For a refused text this is the 9 the output starts with, because a refusal must leave
        // the caller's value alone.
        float value;
    } floats[] = {{"2.5", true, 2.5f},
                  {"  -3e2x", true, -300.0f},
                  {"nan", true, 0.0f},
                  {"1e50", true, std::numeric_limits<float>::max()},
                  {"-1e50", true, -std::numeric_limits<float>::max()},
                  {"abc", false, 9.0f},
                  {"", false, 9.0f}};
    for (const FloatCase& c : floats)
    {
        // The start value of 9 equals no accepted row's result, so a reader that clears or
        // overwrites its output on refusal shows up.
        float value = 9.0f;
        EXPECT_EQ(PUScriptTranslator::parseFloat(c.text, value), c.read) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    // Unsigned reads refuse a minus sign instead of wrapping it round, and cut an overflow to 2^32
    // - 1 = 4294967295. 70000 passes whole, so any narrowing to 16 bits has to happen after the
    // read. A leading blank and a plus sign are both accepted.
    struct UIntCase
    {
        const char* text;
        bool read;
        unsigned int value;
    } uints[] = {{"12", true, 12u}, {"70000", true, 70000u},
                 {"-1", false, 7u}, {"99999999999", true, 4294967295u},
                 {"x", false, 7u},  {" +5", true, 5u}};
    for (const UIntCase& c : uints)
    {
        // 7 plays the part that 9 has in the float cases: the refused rows "-1" and "x" must still
        // show it afterwards.
        unsigned int value = 7;
        EXPECT_EQ(PUScriptTranslator::parseUInt(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Signed reads saturate as well: the text lies far below -2147483648, so that limit is stored
    // and the read still reports success.
    int value = 0;
    EXPECT_TRUE(PUScriptTranslator::parseInt("-99999999999", value));
    EXPECT_EQ(value, std::numeric_limits<int>::min());
}

TEST(PUScriptReadersTest, TheKeywordTableKeepsItsOrderAndItsDuplicates)
{
    // The first and last keywords are pinned by position, so an entry added at either end fails
    // here.
    EXPECT_EQ(PU_KEYWORDS[0], "group_mask");
    EXPECT_EQ(PU_KEYWORDS[PU_KEYWORD_COUNT - 1], "scene_node_position");
    // One more entry exists past the counted ones and is empty. PU_KEYWORD_COUNT leaves it out, so
    // loops that stop at the count never see it.
    EXPECT_TRUE(PU_KEYWORDS[PU_KEYWORD_COUNT].empty());
    // "point" stands in the table twice. Removing one of the two as a duplicate would shift the
    // index of every entry after it.
    int points = 0;
    for (std::size_t i = 0; i < PU_KEYWORD_COUNT; ++i)
        points += PU_KEYWORDS[i] == "point" ? 1 : 0;
    EXPECT_EQ(points, 2);
}

// ---- Fixture scripts ------------------------------------------------------------------------------------

class PUTranslationTest : public Particle3DTest
{
protected:
    void SetUp() override
    {
        Particle3DTest::SetUp();
        // Tests work on a copy, so the scripts they write beside the fixtures never reach the
        // source folder. The recursive option is needed because a plain directory copy takes only
        // the files directly inside it and leaves out subfolders such as scripts/.
        std::filesystem::copy(VELMORA_FIXTURES_DIR, folder.path(), std::filesystem::copy_options::recursive);
        // The same model bytes are stored under two paths: the Entity renderer resolves to
        // models/rock.k3b, while the mesh surface emitter names rock.obj with no folder. Both must
        // exist before a script that refers to them is loaded.
        const std::vector<std::uint8_t> model = writeK3b(staticTexturedModel(), 0, 9);
        folder.write("models/rock.k3b", std::string(model.begin(), model.end()));
        folder.write("rock.k3b", std::string(model.begin(), model.end()));
    }

    // The fixture script's system and its only technique.
    PUParticleSystem3D* fixture(const std::string& name)
    {
        RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
        // The checks in this helper are EXPECT because gtest's ASSERT macros return without a
        // value and do not compile in a function that returns a pointer. A failure is recorded,
        // the code runs on, and callers test the returned pointer themselves.
        EXPECT_TRUE(system->initWithFilePath(folder / ("scripts/" + name + ".pu"))) << name;
        // The local reference ends with this function, while the caller gets a raw pointer into
        // the system. The entry in systems keeps the system, and with it the technique, alive for
        // the rest of the test.
        systems.push_back(system);
        // Each fixture script must give its system the same name as its file without the
        // extension, so a copied script with a stale name fails here.
        EXPECT_EQ(system->getName(), name);
        PUParticleSystem3D* found = technique(system.get());
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Emitters carry a different name in each fixture, so the script and the emitter name are
    // passed separately. The cast to T checks which class the translator built; a missing emitter
    // and one of the wrong class both end as null and fail with the script's name.
    template <typename T> T* emitter(const std::string& script, const std::string& name)
    {
        PUParticleSystem3D* t = fixture(script);
        auto* found = t != nullptr ? dynamic_cast<T*>(t->getEmitter(name)) : nullptr;
        EXPECT_NE(found, nullptr) << script;
        return found;
    }
    // The type word picks the script and is also the type the affector must report: "Gravity"
    // opens scripts/affector_Gravity.pu. The affector inside must be named "a" in every such
    // script.
    template <typename T> T* affector(const std::string& type)
    {
        PUParticleSystem3D* t = fixture("affector_" + type);
        auto* found = t != nullptr ? dynamic_cast<T*>(t->getAffector("a")) : nullptr;
        EXPECT_NE(found, nullptr) << type;
        // EXPECT_NE does not stop the function, so the type is read only when there is an affector
        // to ask.
        if (found != nullptr)
        {
            EXPECT_EQ(found->getAffectorType(), type);
        }
        return found;
    }
    // Observer fixtures follow the same pattern, with the observer named "o" in each script. The
    // handler helper relies on that name too.
    template <typename T> T* observer(const std::string& type)
    {
        PUParticleSystem3D* t = fixture("observer_" + type);
        auto* found = t != nullptr ? dynamic_cast<T*>(t->getObserver("o")) : nullptr;
        EXPECT_NE(found, nullptr) << type;
        return found;
    }
    // A handler is reached through its observer: the script handler_<type>.pu must hold an
    // observer "o" whose first handler is the one under test. Further handlers in the script would
    // not be looked at.
    template <typename T> T* handler(const std::string& type)
    {
        PUParticleSystem3D* t = fixture("handler_" + type);
        PUObserver* o = t != nullptr ? t->getObserver("o") : nullptr;
        // The list is tested for emptiness before front() is called, since front() on an empty
        // vector is undefined. A handler word the translator did not accept therefore ends as a
        // failed check and not as a crash.
        auto* found = o != nullptr && !o->getEventHandlers().empty()
                          ? dynamic_cast<T*>(o->getEventHandlers().front().get())
                          : nullptr;
        EXPECT_NE(found, nullptr) << type;
        return found;
    }
    // A renderer is looked up without a name, as the technique hands out a single one. Null covers
    // both a renderer that was not made and one of another class.
    template <typename T> T* render(const std::string& type)
    {
        PUParticleSystem3D* t = fixture("renderer_" + type);
        auto* found = t != nullptr ? dynamic_cast<T*>(t->getPURender()) : nullptr;
        EXPECT_NE(found, nullptr) << type;
        return found;
    }
};

// Components are compared one by one, so a failure shows which axis differs, and with gtest's
// float tolerance of 4 units in the last place instead of exact equality.
void expectVec3(const Vec3& actual, const Vec3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

// A missing attribute becomes NaN, which equals nothing, so the caller's comparison fails instead
// of dereferencing null. x is the point at which a curve is evaluated and matters where the value
// changes along it.
float valueOf(PUDynamicAttribute* attribute, float x = 0.0f)
{
    return attribute != nullptr ? attribute->getValue(x) : std::numeric_limits<float>::quiet_NaN();
}

TEST_F(PUTranslationTest, MaterialsComeFromTheSortedFolderOnceAndKeepEveryProperty)
{
    // The emitter itself is of no interest here: loading any script of the folder is what fills
    // the material library, so this has to come before the lookups.
    fixture("emitter_Point");
    PUMaterialLibrary* library = PUMaterialLibrary::getInstance();
    const PUMaterial* flame = library->getMaterial("flame");
    ASSERT_NE(flame, nullptr);
    // effects.material sorts before later/zz_override.material: its flame is the one kept.
    EXPECT_EQ(flame->blendFunc.src, Factor::ONE);
    EXPECT_EQ(flame->blendFunc.dst, Factor::ONE);
    EXPECT_FALSE(flame->lighting);
    EXPECT_FLOAT_EQ(flame->ambient.w, 0.4f);
    EXPECT_FLOAT_EQ(flame->diffuse.x, 0.5f);
    EXPECT_FLOAT_EQ(flame->specular.x, 0.9f);
    EXPECT_FLOAT_EQ(flame->shininess, 12.0f);
    EXPECT_FLOAT_EQ(flame->emissive.w, 1.0f);
    EXPECT_FALSE(flame->depthTest);
    EXPECT_FALSE(flame->depthWrite);
    // The material keeps the bare file name from its script. The folder is added when a renderer
    // takes the texture, as the next test shows.
    EXPECT_EQ(flame->textureFile, "atlas.png");
    EXPECT_EQ(flame->wrapMode, backend::SamplerAddressMode::REPEAT);

    const PUMaterial* smoke = library->getMaterial("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->blendFunc.src, Factor::SRC_COLOR);
    EXPECT_EQ(smoke->blendFunc.dst, Factor::DST_COLOR);
    EXPECT_EQ(smoke->wrapMode, backend::SamplerAddressMode::MIRROR_REPEAT);
    const PUMaterial* modulated = library->getMaterial("modulated");
    ASSERT_NE(modulated, nullptr);
    // Factors DST_COLOR and ZERO give source * destination + destination * 0, so the result is the
    // product of both colours and can only darken what lies beneath.
    EXPECT_EQ(modulated->blendFunc.src, Factor::DST_COLOR);
    EXPECT_EQ(modulated->blendFunc.dst, Factor::ZERO);
    EXPECT_TRUE(modulated->depthWrite);
    const PUMaterial* alpha = library->getMaterial("alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->blendFunc.src, Factor::SRC_ALPHA);
    EXPECT_EQ(alpha->wrapMode, backend::SamplerAddressMode::CLAMP_TO_EDGE);
    EXPECT_EQ(library->getMaterial("ignored"), nullptr);

    // A second load of the folder reads nothing again.
    const std::size_t count = library->getMaterials().size();
    fixture("emitter_Line");
    EXPECT_EQ(library->getMaterials().size(), count);
}

// The material's values end up in two places: the texture and depth flags on the render, the blend
// factors on the technique that owns it.
TEST_F(PUTranslationTest, TheRendererTakesItsTextureBesideTheScriptsAndItsLooksFromTheMaterial)
{
    auto* quad = render<PUParticle3DQuadRender>("Billboard");
    ASSERT_NE(quad, nullptr);
    // The script lies in scripts/, so its textures are looked for in the sibling folder textures/,
    // and the path is kept in full.
    EXPECT_EQ(quad->getTextureFile(), folder.path() + "/textures/atlas.png");
    EXPECT_NE(quad->getDrawState().getTexture(), nullptr);
    EXPECT_EQ(quad->getRenderType(), "Billboard");
    EXPECT_FALSE(quad->isDepthTest());
    EXPECT_FALSE(quad->isDepthWrite());
    // Blending is read from the technique and not from the render, so a change to where the
    // material's blend is stored has to keep this route working.
    EXPECT_EQ(quad->getTechnique()->getBlendFunc().src, Factor::ONE);
    EXPECT_EQ(quad->getTechnique()->getBlendFunc().dst, Factor::ONE);

    // The file name and the folder that holds it are dropped and "textures/" is added:
    // fx/particles/fire.pu loses particles/fire.pu and becomes fx/textures/. A script with no
    // folder in its path gets plain "textures/".
    EXPECT_EQ(PURendererTranslator::textureFolderOf("fx/particles/fire.pu"), "fx/textures/");
    EXPECT_EQ(PURendererTranslator::textureFolderOf("fire.pu"), "textures/");
    // The folder part stays and just the extension is swapped, so a script may go on naming the
    // .obj while the engine loads the .k3b beside it.
    EXPECT_EQ(PURendererTranslator::modelFileOf("models/rock.obj"), "models/rock.k3b");
    EXPECT_EQ(PURendererTranslator::modelFileOf("rock"), "k3b");
}

TEST_F(PUTranslationTest, RenderersOfEachTypeTakeTheirKeywords)
{
    auto* quad = render<PUParticle3DQuadRender>("Billboard");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->getBillboardType(), PUParticle3DQuadRender::ORIENTED_SELF);
    EXPECT_EQ(quad->getOrigin(), PUParticle3DQuadRender::TOP_LEFT);
    EXPECT_EQ(quad->getRotateType(), PUParticle3DQuadRender::VERTEX);
    expectVec3(quad->getCommonDirection(), {1, 0, 0}, "common direction");
    expectVec3(quad->getCommonUp(), {0, 0, 1}, "common up");
    // 70000 - 65536 = 4464. The unsigned reader accepts the whole number, so the loss comes from
    // the narrower type it is stored in.
    EXPECT_EQ(quad->getTextureCoordsRows(), 4464); // 70000 cut to 16 bits
    EXPECT_EQ(quad->getTextureCoordsColumns(), 4);

    EXPECT_NE(render<PUParticle3DBoxRender>("Box"), nullptr);
    EXPECT_NE(render<PUSphereRender>("Sphere"), nullptr);
    // An Entity renderer needs its model, which SetUp wrote at this path. The name it reports
    // already has the engine's extension.
    auto* model = render<PUParticle3DModelRender>("Entity");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getModelFile(), "models/rock.k3b");
    EXPECT_TRUE(model->isAutoRotate());

    auto* beam = render<PUBeamRender>("Beam");
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->getUpdateInterval(), 0.2f);
    EXPECT_FLOAT_EQ(beam->getDeviation(), 50.0f);
    EXPECT_EQ(beam->getNumberOfSegments(), PUParticle3DBeamVisualData::MAX_SEGMENTS); // 300 clamped
    EXPECT_TRUE(beam->isJump());
    EXPECT_EQ(beam->getTexCoordDirection(), PUBillboardChain::TCD_U);
    EXPECT_TRUE(beam->isUseVertexColours());
    EXPECT_EQ(beam->getMaxChainElements(), 12u);

    auto* trail = render<PURibbonTrailRender>("RibbonTrail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->isUseVertexColors());
    EXPECT_EQ(trail->getMaxChainElements(), 8u);
    EXPECT_FLOAT_EQ(trail->getTrailLength(), 60.0f);
    EXPECT_FLOAT_EQ(trail->getTrailWidth(), 3.0f);
    EXPECT_FALSE(trail->isRandomInitialColour());
    EXPECT_FLOAT_EQ(trail->getInitialColour().y, 0.5f);
    EXPECT_FLOAT_EQ(trail->getColorChange().w, 0.4f);
}

TEST_F(PUTranslationTest, RendererWordsThatNameNoKindMakeNoRender)
{
    // Renderer words are matched with their case: "billboard" is not "Billboard", so the block is
    // passed over while the technique around it is still built.
    PUParticleSystem3D* lower = technique(
        load("scripts/lower.pu", "system s\n{\n technique\n {\n  renderer billboard\n  {\n  }\n }\n}\n"));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->getRender(), nullptr);
    // The word Entity is known, but without a mesh_name there is no model to draw, so no render is
    // set.
    PUParticleSystem3D* entity = technique(
        load("scripts/entity.pu", "system s\n{\n technique\n {\n  renderer Entity\n  {\n  }\n }\n}\n"));
    EXPECT_EQ(entity->getRender(), nullptr);
    // Without a material the quad draws with the colour-only program and keeps its own flags.
    PUParticleSystem3D* plain = technique(
        load("scripts/plain.pu", "system s\n{\n technique\n {\n  renderer Billboard\n  {\n  }\n }\n}\n"));
    auto* quad = dynamic_cast<PUParticle3DQuadRender*>(plain->getRender());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->getDrawState().getTexture(), nullptr);
    EXPECT_EQ(quad->getDrawState().getProgramState()->getProgram()->getProgramType(),
              backend::ProgramType::PARTICLE_COLOR_3D);
    // The type word is empty here although the class is the quad, whereas the Billboard fixture,
    // which has a material, reports "Billboard". Code that must identify a render without a
    // material should go by its class.
    EXPECT_TRUE(quad->getRenderType().empty());
}

TEST_F(PUTranslationTest, TexturesAndModelsOutsideTheResourceFolderAreRefused)
{
    // The capture must exist before the script is loaded, because the message is written during
    // translation.
    ScopedLogCapture log;
    PUParticleSystem3D* escaping = technique(
        load("scripts/escaping.pu",
             "system s\n{\n technique\n {\n  material escaping\n  renderer Billboard\n  {\n  }\n }\n}\n"));
    auto* quad = dynamic_cast<PUParticle3DQuadRender*>(escaping->getRender());
    ASSERT_NE(quad, nullptr);
    // Only the texture is dropped: the quad is still made and its file name stays empty.
    EXPECT_TRUE(quad->getTextureFile().empty());
    EXPECT_TRUE(log.contains("outside the resource folder"));

    // Three ways out of the folder: an absolute path, a path that climbs at once, and one that
    // climbs after entering a real folder. In the last, models/ goes down one level and the two
    // ".." go up two, which ends one level above the start.
    for (const char* mesh : {"/etc/passwd.obj", "../../secret.obj", "models/../../x.obj"})
    {
        // The mesh paths contain slashes and cannot serve as file names, so a hash of each makes
        // the script name. Separate names also matter because parsed scripts are cached, and a
        // reused path could bring back the tree of the mesh before.
        PUParticleSystem3D* outside = technique(
            load(std::string("scripts/mesh") + std::to_string(std::hash<std::string>()(mesh)) + ".pu",
                 std::string("system s\n{\n technique\n {\n  renderer Entity\n  {\n   mesh_name ") + mesh +
                     "\n  }\n }\n}\n"));
        // Unlike a refused texture, a refused model leaves no render at all, since the renderer
        // has nothing else to show.
        EXPECT_EQ(outside->getRender(), nullptr) << mesh;
    }
}

TEST_F(PUTranslationTest, SystemAndTechniqueSettings)
{
    // Placed ahead of the load so that the message about the cut quota, written while the script
    // is translated, is caught for the last check.
    ScopedLogCapture log;
    // The names scale, keep_local and the quotas are read per block: keep_local appears in both
    // the system and its first technique, and each must set its own object. The second technique
    // holds just the out-of-range quotas.
    PUParticleSystem3D* system = load("scripts/settings.pu", R"(system settings
{
    scale 2 3 4
    scale_velocity 5
    keep_local true
    technique first
    {
        enabled false
        position 1 2 3
        keep_local true
        visual_particle_quota 77
        emitted_emitter_quota 5
        emitted_technique_quota 6
        material alpha
        default_particle_width 11
        default_particle_height 12
        default_particle_depth 13
        max_velocity 99
        spatial_hashing_cell_dimension 3
    }
    technique second
    {
        visual_particle_quota -5
        emitted_emitter_quota 5000
    }
}
)");
    EXPECT_FLOAT_EQ(system->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(system->getScaleZ(), 4.0f);
    EXPECT_FLOAT_EQ(system->getParticleSystemScaleVelocity(), 5.0f);
    EXPECT_TRUE(system->isKeepLocal());
    PUParticleSystem3D* first = technique(system, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "first");
    // The technique is checked after the start, so the expectations below also show that starting
    // the system does not reset what the script set.
    system->startParticleSystem();
    EXPECT_EQ(first->getParentParticleSystem(), system);
    EXPECT_FALSE(first->isEnabled());
    expectVec3(first->getPosition3D(), {1, 2, 3}, "position");
    EXPECT_TRUE(first->isKeepLocal());
    EXPECT_EQ(first->getParticleQuota(), 77u);
    EXPECT_EQ(first->getEmittedEmitterQuota(), 5u);
    EXPECT_EQ(first->getEmittedSystemQuota(), 6u);
    EXPECT_EQ(first->getMaterialName(), "alpha");
    // The first technique has no renderer block, so the blend factors of "alpha" must reach it
    // from the material keyword alone.
    EXPECT_EQ(first->getBlendFunc().src, Factor::SRC_ALPHA);
    EXPECT_FLOAT_EQ(first->getDefaultWidth(), 11.0f);
    EXPECT_FLOAT_EQ(first->getDefaultHeight(), 12.0f);
    EXPECT_FLOAT_EQ(first->getDefaultDepth(), 13.0f);
    EXPECT_FLOAT_EQ(first->getMaxVelocity(), 99.0f);
    // Whether a limit was set is held apart from the limit itself, so both have to change when the
    // script gives max_velocity.
    EXPECT_TRUE(first->isMaxVelocitySet());

    // A negative quota is refused; one above the cap is cut to it.
    PUParticleSystem3D* second = technique(system, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParticleQuota(), PUParticleSystem3D::DEFAULT_PARTICLE_QUOTA);
    EXPECT_EQ(second->getEmittedEmitterQuota(), PUParticleSystem3D::MAX_EMITTED_EMITTER_QUOTA);
    // The log message names the value asked for and the value used, so a script author can see why
    // fewer emitters appear.
    EXPECT_TRUE(log.contains("emitted emitter quota 5000 cut to 1000"));
}

TEST_F(PUTranslationTest, ObjectsAreTranslatedOnlyUnderTheParentsTheirKindBelongsTo)
{
    // Each misplaced or unknown block sits beside a valid one of its kind or inside a valid
    // parent. The checks therefore show both that the bad block is passed over and that
    // translation carries on after it.
    PUParticleSystem3D* system = load("scripts/dispatch.pu", R"(system dispatch
{
    emitter Point stray
    {
    }
    technique t
    {
        emitter Point e
        {
        }
        emitter Unknown u
        {
        }
        affector Gravity g
        {
            handler DoExpire h
            {
            }
        }
        observer OnExpire o
        {
            handler DoExpire h
            {
            }
            handler Nonsense n
            {
            }
        }
        technique nested
        {
        }
    }
}
)");
    PUParticleSystem3D* t = technique(system);
    ASSERT_NE(t, nullptr);
    // The nested technique must not be lifted to the system as a second technique.
    EXPECT_EQ(technique(system, 1), nullptr);
    // Three emitter blocks are written and one survives: "stray" stands directly under the system
    // and "u" has an unknown type, which leaves "e".
    ASSERT_EQ(t->getEmitters().size(), 1u);
    EXPECT_EQ(t->getEmitters()[0]->getName(), "e");
    EXPECT_EQ(t->getEmitters()[0]->getEmitterType(), "Point");
    // The affector is kept even though its block contains a handler, which belongs under
    // observers; the inner block is ignored without spoiling its parent.
    EXPECT_EQ(t->getAffectorCount(), 1u);
    ASSERT_EQ(t->getObservers().size(), 1u);
    // Of the two handlers, DoExpire is kept and the unknown word Nonsense is dropped, so the count
    // is 1.
    EXPECT_EQ(t->getObservers()[0]->getEventHandlers().size(), 1u);
    // A technique inside a technique does not become its child node either, so together with the
    // check for a second technique it leaves no trace.
    EXPECT_EQ(t->getChildrenCount(), 0u);
}

TEST_F(PUTranslationTest, ACachedTreeTranslatesAgainIntoEveryNewSystem)
{
    PUParticleSystem3D* first = fixture("emitter_Box");
    PUParticleSystem3D* second = fixture("emitter_Box");
    // Both systems are still held in systems, so two different addresses really mean two objects
    // and not one freed address used again.
    ASSERT_NE(first, second);
    ASSERT_NE(first->getEmitter("box"), nullptr);
    ASSERT_NE(second->getEmitter("box"), nullptr);
    // The cached tree serves only as the source: each translation must build its own emitters, or
    // a change to one system would show in the other.
    EXPECT_NE(first->getEmitter("box"), second->getEmitter("box"));
}

TEST_F(PUTranslationTest, EmittersOfEachTypeTakeTheirKeywords)
{
    auto* box = emitter<KLPUBoxEmitter>("emitter_Box", "box");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getWidth(), 2.0f);
    EXPECT_FLOAT_EQ(box->getHeight(), 3.0f);
    EXPECT_FLOAT_EQ(box->getDepth(), 4.0f);
    // Rates, lifetimes and velocities are dynamic attributes and not plain numbers, so they are
    // evaluated through valueOf, which also copes with an attribute that was never set.
    EXPECT_FLOAT_EQ(valueOf(box->getDynEmissionRate()), 40.0f);
    EXPECT_FLOAT_EQ(valueOf(box->getDynTimeToLive()), 2.5f);
    EXPECT_FLOAT_EQ(valueOf(box->getDynVelocity()), 7.0f);
    EXPECT_FLOAT_EQ(valueOf(box->getDynDuration()), 4.0f);
    EXPECT_FLOAT_EQ(valueOf(box->getDynRepeatDelay()), 1.5f);
    EXPECT_FLOAT_EQ(valueOf(box->getDynAngle()), 0.0f);
    expectVec3(box->getOriginalParticleDirection(), {1, 0, 0}, "direction");
    expectVec3(box->getLocalPosition(), {1, 2, 3}, "position");
    EXPECT_TRUE(box->isKeepLocal());
    EXPECT_TRUE(box->isAutoDirection());
    EXPECT_FALSE(box->isForceEmission());
    EXPECT_EQ(box->getEmitsType(), PUEmitsType::VISUAL);
    EXPECT_TRUE(box->isEnabled());
    // Colour, cell, mass and size reach the particles it fills in.
    auto particle = makeParticle();
    // The particle is filled by the emitter, so these checks cover the stored settings and their
    // way onto a new particle in one step.
    box->initParticleForEmission(particle.get());
    EXPECT_FLOAT_EQ(particle->color.y, 0.2f);
    EXPECT_EQ(particle->textureCoordsCurrent, 3);
    EXPECT_FLOAT_EQ(particle->mass, 3.0f);
    // All dimensions, once set, win over a single one.
    EXPECT_FLOAT_EQ(particle->width, 6.0f);
    EXPECT_FLOAT_EQ(particle->depth, 6.0f);

    auto* circle = emitter<PUCircleEmitter>("emitter_Circle", "circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->getRadius(), 5.0f);
    EXPECT_FLOAT_EQ(circle->getStep(), 0.25f);
    EXPECT_FLOAT_EQ(circle->getCircleAngle(), 0.5f);
    EXPECT_FALSE(circle->isRandom());
    expectVec3(circle->getNormal(), {0, 0, 1}, "normal");

    auto* line = emitter<PULineEmitter>("emitter_Line", "line");
    ASSERT_NE(line, nullptr);
    expectVec3(line->getEnd(), {10, 0, 0}, "end");
    EXPECT_FLOAT_EQ(line->getMaxIncrement(), 4.0f);
    EXPECT_FLOAT_EQ(line->getMinIncrement(), 1.0f);
    EXPECT_FLOAT_EQ(line->getMaxDeviation(), 0.5f);

    EXPECT_NE(emitter<PUPointEmitter>("emitter_Point", "point"), nullptr);

    auto* positions = emitter<PUPositionEmitter>("emitter_Position", "positions");
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->getPositions().size(), 3u);
    expectVec3(positions->getPositions()[1], {0, 2, 0}, "second position");
    EXPECT_FALSE(positions->isRandomized());

    auto* sphere = emitter<PUSphereSurfaceEmitter>("emitter_SphereSurface", "sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->getRadius(), 9.0f);

    auto* mesh = emitter<PUMeshSurfaceEmitter>("emitter_MeshSurface", "mesh");
    ASSERT_NE(mesh, nullptr);
    // The emitter reports the mesh name as written in the script, unlike the Entity render, which
    // reports the converted .k3b name.
    EXPECT_EQ(mesh->getMeshName(), "rock.obj");
    EXPECT_EQ(mesh->getDistribution(), PUMeshSurfaceDistribution::MSD_EDGE);
    expectVec3(mesh->getMeshScale(), {2, 3, 4}, "mesh scale");

    auto* slave = emitter<PUSlaveEmitter>("emitter_Slave", "slave");
    ASSERT_NE(slave, nullptr);
    // Master technique and emitter are held as names, so what is checked here is the text and not
    // a link to another object.
    EXPECT_EQ(slave->getMasterTechniqueName(), "master");
    EXPECT_EQ(slave->getMasterEmitterName(), "spray");
}

TEST_F(PUTranslationTest, AffectorsOfEachTypeTakeTheirKeywords)
{
    using Special = PUAffector::AffectSpecialisation;
    auto* linear = affector<PULinearForceAffector>("LinearForce");
    ASSERT_NE(linear, nullptr);
    expectVec3(linear->getForceVector(), {0, -10, 0}, "force");
    EXPECT_EQ(linear->getForceApplication(), PUBaseForceAffector::ForceApplication::FA_AVERAGE);
    expectVec3(linear->getLocalPosition(), {1, 1, 1}, "position");
    EXPECT_EQ(linear->getAffectSpecialisation(), Special::AFSP_TTL_INCREASE);
    // The names are compared as a whole vector, so their order and number count as well as their
    // spelling.
    EXPECT_EQ(linear->getExcludedEmitters(), (std::vector<std::string>{"spray", "other"}));
    EXPECT_FALSE(linear->isEnabled());

    auto* sine = affector<PUSineForceAffector>("SineForce");
    ASSERT_NE(sine, nullptr);
    expectVec3(sine->getForceVector(), {0, 5, 0}, "sine force");
    EXPECT_FLOAT_EQ(sine->getFrequencyMin(), 3.0f);
    EXPECT_FLOAT_EQ(sine->getFrequencyMax(), 4.0f);
    // No particle has been processed yet, so this is the frequency translation leaves behind: with
    // a range of 3 to 4 it starts at the upper end.
    EXPECT_FLOAT_EQ(sine->getFrequency(), 4.0f);

    auto* gravity = affector<PUGravityAffector>("Gravity");
    ASSERT_NE(gravity, nullptr);
    EXPECT_FLOAT_EQ(gravity->getGravity(), 9.5f);

    auto* jet = affector<PUJetAffector>("Jet");
    ASSERT_NE(jet, nullptr);
    // A random attribute may give another value on each call, so the test casts to its class and
    // checks the limits 1 and 2 instead of a sample.
    auto* acceleration = dynamic_cast<PUDynamicAttributeRandom*>(jet->getDynAcceleration());
    ASSERT_NE(acceleration, nullptr);
    EXPECT_FLOAT_EQ(acceleration->getMin(), 1.0f);
    EXPECT_FLOAT_EQ(acceleration->getMax(), 2.0f);

    auto* vortex = affector<PUVortexAffector>("Vortex");
    ASSERT_NE(vortex, nullptr);
    expectVec3(vortex->getRotationVector(), {0, 0, 1}, "vortex axis");
    ASSERT_NE(vortex->getDynRotationSpeed(), nullptr);
    // The type says oscillating but not which wave, so the value at 0 decides: with a base of 1, a
    // square wave at -1 gives 1 + 3 * -1 = -2 for an amplitude of 3.
    EXPECT_EQ(vortex->getDynRotationSpeed()->getType(), PUDynamicAttributeType::DAT_OSCILLATE);
    // Square: the sine's zero crossing is pushed to -1 (a sine would give the base, 1).
    EXPECT_FLOAT_EQ(vortex->getDynRotationSpeed()->getValue(0.0f), -2.0f);

    auto* box = affector<PUBoxCollider>("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getWidth(), 2.0f);
    EXPECT_FLOAT_EQ(box->getHeight(), 3.0f);
    EXPECT_FLOAT_EQ(box->getDepth(), 4.0f);
    EXPECT_TRUE(box->isInnerCollision());
    EXPECT_FLOAT_EQ(box->getFriction(), 0.25f);
    EXPECT_FLOAT_EQ(box->getBouncyness(), 0.5f);
    EXPECT_EQ(box->getIntersectionType(), PUBaseCollider::IntersectionType::IT_BOX);
    EXPECT_EQ(box->getCollisionType(), PUBaseCollider::CollisionType::CT_FLOW);

    auto* sphere = affector<PUSphereCollider>("SphereCollider");
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->getRadius(), 7.0f);
    EXPECT_TRUE(sphere->isInnerCollision());
    auto* plane = affector<PUPlaneCollider>("PlaneCollider");
    ASSERT_NE(plane, nullptr);
    expectVec3(plane->getNormal(), {0, 1, 0}, "plane normal");
    EXPECT_EQ(plane->getCollisionType(), PUBaseCollider::CollisionType::CT_BOUNCE);
    auto* inter = affector<PUParticle3DInterParticleCollider>("InterParticleCollider");
    ASSERT_NE(inter, nullptr);
    EXPECT_FLOAT_EQ(inter->getAdjustment(), 2.5f);
    EXPECT_EQ(inter->getInterCollisionResponse(),
              PUParticle3DInterParticleCollider::InterCollisionResponse::IC_ANGLE_BASED_VELOCITY);
    auto* avoidance = affector<PUCollisionAvoidanceAffector>("CollisionAvoidance");
    ASSERT_NE(avoidance, nullptr);
    EXPECT_FLOAT_EQ(avoidance->getRadius(), 12.0f);

    auto* align = affector<PUAlignAffector>("Align");
    ASSERT_NE(align, nullptr);
    EXPECT_TRUE(align->isResize());
    auto* colour = affector<PUColorAffector>("Colour");
    ASSERT_NE(colour, nullptr);
    ASSERT_EQ(colour->getColorMap().size(), 2u);
    // The map is keyed by time as a float. 1.0 is exactly representable, so the lookup finds the
    // key; with a key that is missing, at() throws.
    EXPECT_FLOAT_EQ(colour->getColorMap().at(1.0f).w, 0.0f);
    EXPECT_EQ(colour->getColorOperation(), PUColorAffector::ColorOperation::CAO_MULTIPLY);
    auto* flock = affector<PUFlockCenteringAffector>("FlockCentering");
    ASSERT_NE(flock, nullptr);
    EXPECT_FLOAT_EQ(flock->getMass(), 2.0f);
    auto* lineAffector = affector<PULineAffector>("Line");
    ASSERT_NE(lineAffector, nullptr);
    EXPECT_FLOAT_EQ(lineAffector->getMaxDeviation(), 3.0f);
    EXPECT_FLOAT_EQ(lineAffector->getTimeStep(), 0.2f);
    expectVec3(lineAffector->getEnd(), {0, 10, 0}, "line end");
    EXPECT_FLOAT_EQ(lineAffector->getDrift(), 0.25f);
    auto* follower = affector<PUParticleFollower>("ParticleFollower");
    ASSERT_NE(follower, nullptr);
    EXPECT_FLOAT_EQ(follower->getMinDistance(), 2.0f);
    EXPECT_FLOAT_EQ(follower->getMaxDistance(), 20.0f);
    auto* path = affector<PUPathFollower>("PathFollower");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getNumPoints(), 3);
    auto* randomiser = affector<PURandomiser>("Randomiser");
    ASSERT_NE(randomiser, nullptr);
    expectVec3(randomiser->getMaxDeviation(), {1, 2, 3}, "deviation");
    EXPECT_FLOAT_EQ(randomiser->getTimeStep(), 0.5f);
    EXPECT_FALSE(randomiser->isRandomDirection());
    auto* matching = affector<PUVelocityMatchingAffector>("VelocityMatching");
    ASSERT_NE(matching, nullptr);
    EXPECT_FLOAT_EQ(matching->getRadius(), 40.0f);

    auto* field = affector<PUForceFieldAffector>("ForceField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getForceFieldType(), PUForceFieldType::FF_MATRIX_CALC);
    EXPECT_FLOAT_EQ(field->getDelta(), 0.5f);
    EXPECT_FLOAT_EQ(field->getScaleForce(), 3.0f);
    EXPECT_EQ(field->getOctaves(), 4);
    // Frequency, amplitude and persistence are compared as doubles, unlike the delta and force
    // scale above, so narrowing them to float would change the getters' type under this test.
    EXPECT_DOUBLE_EQ(field->getFrequency(), 2.0);
    EXPECT_DOUBLE_EQ(field->getAmplitude(), 1.5);
    EXPECT_DOUBLE_EQ(field->getPersistence(), 0.25);
    EXPECT_EQ(field->getForceFieldSize(), 16u);
    expectVec3(field->getWorldSize(), {10, 20, 30}, "world size");
    expectVec3(field->getMovement(), {1, 2, 3}, "movement");
    EXPECT_FLOAT_EQ(field->getMovementFrequency(), 0.5f);

    auto* geometry = affector<PUGeometryRotator>("GeometryRotator");
    ASSERT_NE(geometry, nullptr);
    // Besides the speed itself the rotator has a switch for using its own speed, so the script has
    // to set both.
    EXPECT_TRUE(geometry->useOwnRotationSpeed());
    expectVec3(geometry->getRotationAxis(), {0, 1, 0}, "rotation axis");
    EXPECT_FLOAT_EQ(valueOf(geometry->getRotationSpeed()), 3.0f);
    auto* scale = affector<PUScaleAffector>("Scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(valueOf(scale->getDynScaleXYZ()), 2.0f);
    EXPECT_TRUE(scale->isSinceStartSystem());
    auto* scaleVelocity = affector<PUScaleVelocityAffector>("ScaleVelocity");
    ASSERT_NE(scaleVelocity, nullptr);
    EXPECT_TRUE(scaleVelocity->isStopAtFlip());
    // Evaluated halfway because the start of the curve gives 1, which a fixed value of 1 would
    // give too; at 0.5 the line yields 1 + 0.5 * (3 - 1) = 2.
    EXPECT_FLOAT_EQ(valueOf(scaleVelocity->getDynScaleVelocity(), 0.5f), 2.0f); // linear 1 .. 3
    auto* animator = affector<PUTextureAnimator>("TextureAnimator");
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->getAnimationTimeStep(), 0.25f);
    EXPECT_EQ(animator->getTextureCoordsStart(), 2);
    EXPECT_EQ(animator->getTextureCoordsEnd(), 6);
    EXPECT_EQ(animator->getTextureAnimationType(), PUTextureAnimationType::TAT_UP_DOWN);
    EXPECT_TRUE(animator->isStartRandom());
    auto* texture = affector<PUTextureRotator>("TextureRotator");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->useOwnRotationSpeed());
    EXPECT_FLOAT_EQ(valueOf(texture->getRotation()), 0.5f);
    EXPECT_FLOAT_EQ(valueOf(texture->getRotationSpeed()), 2.0f);
}

TEST_F(PUTranslationTest, ObserversOfEachTypeTakeTheirKeywords)
{
    using Comparison = PUObserver::ComparisonOperator;
    auto* clear = observer<PUOnClearObserver>("OnClear");
    ASSERT_NE(clear, nullptr);
    EXPECT_FLOAT_EQ(clear->getObserveInterval(), 0.5f);
    // Handlers written inside an observer's block must end up in that observer's list, and the
    // handler helper depends on this.
    ASSERT_EQ(clear->getEventHandlers().size(), 1u);
    EXPECT_NE(dynamic_cast<PUDoStopSystemEventHandler*>(clear->getEventHandlers()[0].get()), nullptr);
    auto* collision = observer<PUOnCollisionObserver>("OnCollision");
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->getParticleTypeToObserve(), PUEmitsType::EMITTER);
    // The type to observe has some value even when the script names none, so a separate flag
    // records that it was chosen.
    EXPECT_TRUE(collision->isParticleTypeToObserveSet());
    auto* count = observer<PUOnCountObserver>("OnCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getCompare(), Comparison::CO_GREATER_THAN);
    EXPECT_EQ(count->getThreshold(), 5u);
    auto* emission = observer<PUOnEmissionObserver>("OnEmission");
    ASSERT_NE(emission, nullptr);
    EXPECT_TRUE(emission->isObserveUntilEvent());
    auto* flag = observer<PUOnEventFlagObserver>("OnEventFlag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getEventFlag(), 4u);
    auto* expire = observer<PUOnExpireObserver>("OnExpire");
    ASSERT_NE(expire, nullptr);
    EXPECT_FALSE(expire->isEnabled());
    auto* position = observer<PUOnPositionObserver>("OnPosition");
    ASSERT_NE(position, nullptr);
    expectVec3(position->getThreshold(), {1, 2, 3}, "thresholds");
    // Every axis keeps its own comparison next to its own threshold; three different operators are
    // used so that swapped axes are noticed.
    EXPECT_EQ(position->getAxisCompare(0), Comparison::CO_LESS_THAN);
    EXPECT_EQ(position->getAxisCompare(1), Comparison::CO_GREATER_THAN);
    EXPECT_EQ(position->getAxisCompare(2), Comparison::CO_EQUALS);
    auto* quota = observer<PUOnQuotaObserver>("OnQuota");
    ASSERT_NE(quota, nullptr);
    EXPECT_EQ(quota->getParticleTypeToObserve(), PUEmitsType::TECHNIQUE);
    auto* chance = observer<PUOnRandomObserver>("OnRandom");
    ASSERT_NE(chance, nullptr);
    EXPECT_FLOAT_EQ(chance->getThreshold(), 0.75f);
    auto* time = observer<PUOnTimeObserver>("OnTime");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getCompare(), Comparison::CO_GREATER_THAN);
    EXPECT_FLOAT_EQ(time->getThreshold(), 2.0f);
    EXPECT_TRUE(time->isSinceStartSystem());
    auto* velocity = observer<PUOnVelocityObserver>("OnVelocity");
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->getCompare(), Comparison::CO_LESS_THAN);
    EXPECT_FLOAT_EQ(velocity->getThreshold(), 0.5f);
}

TEST_F(PUTranslationTest, HandlersAndBehavioursOfEachTypeTakeTheirKeywords)
{
    auto* affect = handler<PUDoAffectorEventHandler>("DoAffector");
    ASSERT_NE(affect, nullptr);
    EXPECT_EQ(affect->getAffectorName(), "gravity");
    EXPECT_TRUE(affect->getPrePost());
    auto* enable = handler<PUDoEnableComponentEventHandler>("DoEnableComponent");
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->getComponentType(), PUDoEnableComponentEventHandler::ComponentType::CT_AFFECTOR);
    EXPECT_EQ(enable->getComponentName(), "gravity");
    EXPECT_FALSE(enable->isComponentEnabled());
    EXPECT_NE(handler<PUDoExpireEventHandler>("DoExpire"), nullptr);
    EXPECT_NE(handler<PUDoFreezeEventHandler>("DoFreeze"), nullptr);
    auto* placement = handler<PUDoPlacementParticleEventHandler>("DoPlacementParticle");
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->getForceEmitterName(), "spray");
    EXPECT_EQ(placement->getNumberOfParticles(), 3u);
    // The inherit flags are expected in a mixture of true and false, so a translator that sets
    // them all together, or ties a keyword to the wrong flag, fails.
    EXPECT_FALSE(placement->inheritPosition);
    EXPECT_TRUE(placement->inheritColour);
    EXPECT_TRUE(placement->inheritParticleWidth);
    EXPECT_FALSE(placement->inheritMass);
    auto* scale = handler<PUDoScaleEventHandler>("DoScale");
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->getScaleFraction(), 0.5f);
    EXPECT_EQ(scale->getScaleType(), PUDoScaleEventHandler::ScaleType::ST_VELOCITY);
    EXPECT_NE(handler<PUDoStopSystemEventHandler>("DoStopSystem"), nullptr);

    PUParticleSystem3D* slave = fixture("behaviour_Slave");
    ASSERT_NE(slave, nullptr);
    // Behaviours need no observer or name to be reached: the technique itself holds them as a list
    // of templates.
    ASSERT_EQ(slave->getBehaviourTemplates().size(), 1u);
    EXPECT_EQ(slave->getBehaviourTemplates()[0]->getBehaviourType(), "Slave");
    EXPECT_NE(dynamic_cast<PUSlaveBehaviour*>(slave->getBehaviourTemplates()[0].get()), nullptr);
}

TEST_F(PUTranslationTest, ValuesOfTheWrongFormLeaveTheSettingAsItWas)
{
    // Every line is wrong in its own way: a word for a number, no value at all, a word for a
    // width, two values where one belongs, a bad component in a vector and a word that is no
    // boolean. The emitter and technique must still be built.
    PUParticleSystem3D* t = technique(load("scripts/wrong.pu", R"(system wrong
{
    technique
    {
        visual_particle_quota many
        default_particle_width
        emitter Box b
        {
            box_width wide
            box_height 1 2
            emission_rate -5
            direction 1 two 3
            enabled maybe
        }
    }
}
)"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getParticleQuota(), PUParticleSystem3D::DEFAULT_PARTICLE_QUOTA);
    // The keyword stands without a value, so the default of 50 remains.
    EXPECT_FLOAT_EQ(t->getDefaultWidth(), 50.0f);
    auto* box = dynamic_cast<KLPUBoxEmitter*>(t->getEmitter("b"));
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getWidth(), 100.0f);
    // "1 2" is refused as a whole; the first number is not taken, or the height would be 1 instead
    // of its default 100.
    EXPECT_FLOAT_EQ(box->getHeight(), 100.0f);
    // One unreadable component refuses the entire vector, so the default direction stays and is
    // not mixed with the 1 and 3 that could be read.
    expectVec3(box->getOriginalParticleDirection(), {0, 1, 0}, "direction");
    // Any word but "true" reads as false.
    EXPECT_FALSE(box->isEnabled());
    // A negative rate is kept as written and requests nothing.
    EXPECT_EQ(box->calculateRequestedParticles(1.0f), 0u);
}

} // namespace
} // namespace kiln::testing
