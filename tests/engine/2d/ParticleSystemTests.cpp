/*
 * Checks particle systems against the numbers their configuration predicts, from the random
 * generator up to batches and property lists. A test takes a system with a fixed seed from a
 * fixture, adjusts its settings, emits particles directly or by rate, steps it, and reads the
 * per-particle arrays, the quads or the render queue. Settings such as position type, life and
 * colour are read when a particle is born, so they are set before emission. Quads are brought up
 * to date by a step, which is why many tests call update(0) between emitting and reading them.
 * Systems in a batch write their quads into one shared atlas instead of their own array. Refusals
 * are checked through the captured log.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/TextureTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{
namespace
{

// A system of the capacity with a fixed seed and a plain configuration: gravity mode, particles of life
// 1 second at the origin, white, size 10, no motion.
class ParticleTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        kiln::test::useRecordingDevice();
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        // Released after the base tear-down, so that whatever the base takes down still finds the
        // device in place.
        kiln::test::releaseDevice();
    }

    // The emission rate is not set here: tests add particles by hand, or set a rate themselves
    // when update is to emit. Tests that need two different random sequences can pass another
    // seed.
    RefPtr<ParticleSystemQuad> make(int capacity, std::uint32_t seed = 7)
    {
        RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createWithTotalParticles(capacity));
        system->getRandom().setSeed(seed);
        system->_life = 1.0f;
        system->_startSize = 10.0f;
        system->_endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE;
        system->_startColor = Color4F(1, 1, 1, 1);
        system->_endColor = Color4F(1, 1, 1, 1);
        // With no end to the emission, a system stays active however far a test steps it; the test
        // of the duration sets its own.
        system->_duration = ParticleSystem::DURATION_INFINITY;
        return system;
    }

    static const ParticleSystem::ParticleData& data(const RefPtr<ParticleSystemQuad>& system)
    {
        // These are the live arrays, not a copy: tests keep the reference across updates and see
        // the new values, and one test writes a life through it. Only indices below
        // getParticleCount() belong to live particles.
        return system->getParticleData();
    }

    static Vec2 centre(const TexturedQuad& quad)
    {
        // The midpoint of two opposite corners is the centre of the quad even when the particle is
        // rotated.
        return Vec2((quad.bl.vertices.x + quad.tr.vertices.x) * 0.5f,
                    (quad.bl.vertices.y + quad.tr.vertices.y) * 0.5f);
    }

    // As a member of the fixture it captures from before SetUp until after TearDown, and each test
    // starts with a capture of its own.
    ScopedLogCapture capture;
};

// ---- Generator ----------------------------------------------------------------------------------------

TEST_F(ParticleTest, TheGeneratorFollowsItsRecurrence)
{
    ParticleSystem::Random rng;
    rng.setSeed(0);
    // x = 1 × 69069 + 12345; y = 2 through the three xorshifts; m = z + 2w + carry = 4 + 16.
    EXPECT_EQ(rng.next(), 81414u + 540738u + 20u);
    // The pair moves along by one: z takes the old w, 8, and w takes m, 4 + 16 = 20. Both feed the
    // next draw, so a wrong shift here would show only from the second number on.
    EXPECT_EQ(rng.z, 8u);
    EXPECT_EQ(rng.w, 20u);

    ParticleSystem::Random a;
    ParticleSystem::Random b;
    a.setSeed(1234567);
    b.setSeed(1234567);
    // The two kinds of draw alternate, so the generators stay equal only if both advance the state
    // alike. The ranges are closed: code that uses a draw has to cope with exactly 1 and exactly
    // -1.
    for (int i = 0; i < 1000; ++i)
    {
        const float u = a.rand01();
        const float s = a.rand11();
        EXPECT_EQ(u, b.rand01());
        EXPECT_EQ(s, b.rand11());
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST_F(ParticleTest, TheSameSeedEmitsTheSameParticles)
{
    auto first = make(50, 99);
    auto second = make(50, 99);
    // Nearly every drawn value gets a variance, so a change in the number or order of draws would
    // shift the later ones. If the systems shared one generator, the second would carry on where
    // the first stopped and differ.
    for (auto* system : {first.get(), second.get()})
    {
        system->_lifeVar = 0.5f;
        system->setSpeed(30);
        system->setSpeedVar(20);
        system->_angleVar = 180;
        system->_posVar = Vec2(5, 5);
        system->_startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
        system->addParticles(50);
    }
    ASSERT_EQ(first->getParticleCount(), 50);
    for (int i = 0; i < 50; ++i)
    {
        // Compared exactly rather than nearly: equal draws through equal arithmetic give equal
        // floats.
        EXPECT_EQ(data(first).posx.get()[i], data(second).posx.get()[i]);
        EXPECT_EQ(data(first).dirY.get()[i], data(second).dirY.get()[i]);
        EXPECT_EQ(data(first).timeToLive.get()[i], data(second).timeToLive.get()[i]);
        EXPECT_EQ(data(first).colorG.get()[i], data(second).colorG.get()[i]);
    }
}

// ---- Emission -----------------------------------------------------------------------------------------

TEST_F(ParticleTest, EmissionRespectsCapacityAndPause)
{
    auto system = make(10);
    system->addParticles(9);
    system->addParticles(5);
    EXPECT_EQ(system->getParticleCount(), 10) << "only one more fits";
    system->resetSystem();
    // The reset alone does not bring the count to 0 here; the step that follows removes the
    // particles it has marked as finished.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
    system->pauseEmissions();
    system->addParticles(5);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleTest, InitialValuesFollowTheConfiguration)
{
    auto system = make(100);
    system->_startColor = Color4F(0.9f, 0.1f, 0.5f, 1.0f);
    // Red may be drawn anywhere from 0.4 to 1.4 and green from -0.4 to 0.6, so the bounds below
    // hold only if the initial colour is clamped to 0 to 1.
    system->_startColorVar = Color4F(0.5f, 0.5f, 0.0f, 0.0f);
    system->_endColor = Color4F(0.0f, 0.0f, 0.5f, 0.0f);
    system->_angle = 90;
    system->setSpeed(10);
    system->setRotationIsDir(true);
    system->addParticles(100);
    const auto& d = data(system);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_GE(d.colorR.get()[i], 0.0f);
        ASSERT_LE(d.colorR.get()[i], 1.0f);
        ASSERT_GE(d.colorG.get()[i], 0.0f);
        EXPECT_FLOAT_EQ(d.deltaColorA.get()[i], -1.0f) << "(end - start) / life";
        EXPECT_FLOAT_EQ(d.deltaSize.get()[i], 0.0f);
        // An angle of 90 points up, so the whole speed of 10 goes into y. The rotation takes the
        // opposite sign because node rotation runs clockwise while the emission angle runs
        // counter-clockwise.
        EXPECT_NEAR(d.rotation.get()[i], -90.0f, 1e-4f);
        EXPECT_NEAR(d.dirY.get()[i], 10.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, PositionTypesRecordTheirReference)
{
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    struct Case
    {
        ParticleSystem::PositionType type;
        Vec2 expected;
    };
    // The node stands at (10, 20) in a parent at (100, 50). FREE records the world position, 100 +
    // 10 and 50 + 20; RELATIVE the position within the parent; GROUPED needs no reference and
    // records zero.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, {110, 70}},
        {ParticleSystem::PositionType::RELATIVE, {10, 20}},
        {ParticleSystem::PositionType::GROUPED, {0, 0}},
    };
    for (const Case& c : cases)
    {
        auto system = make(4);
        parent->addChild(system.get());
        // Parent, position and type all come before the emission, because the reference is
        // recorded once, at birth.
        system->setPosition(10, 20);
        system->_positionType = c.type;
        system->addParticles(1);
        EXPECT_EQ(Vec2(data(system).startPosX.get()[0], data(system).startPosY.get()[0]), c.expected);
        system->removeFromParent();
    }
}

// ---- The step -----------------------------------------------------------------------------------------

TEST_F(ParticleTest, TheRateEmitsOverTimeAndTheDurationStopsIt)
{
    auto system = make(100);
    // Longer than all the steps together, so the counts below change by emission alone.
    system->_life = 10.0f;
    // 64 × 0.125 gives 8 particles a step. Eighths are exact in binary, so four steps add up to
    // exactly 0.5 and the comparison with the duration does not hang on rounding.
    system->_emissionRate = 64.0f;
    system->_duration = 0.5f;
    system->update(0.125f);
    EXPECT_EQ(system->getParticleCount(), 8);
    for (int i = 0; i < 3; ++i)
        system->update(0.125f);
    EXPECT_TRUE(system->isActive()) << "elapsed 0.5 does not exceed the duration";
    EXPECT_EQ(system->getParticleCount(), 32);
    system->update(0.125f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 40) << "the stopping step still emitted";
    // The fifth step brings the elapsed time to 0.625, past the duration; stopping sets it to the
    // duration itself, as playable.stop() does below.
    EXPECT_FLOAT_EQ(system->_elapsed, 0.5f);
    system->update(0.125f);
    EXPECT_EQ(system->getParticleCount(), 40);

    // Played through its playable face: start restarts emission and kills the live particles, stop ends it.
    PlayableProtocol& playable = *system;
    playable.start();
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->_elapsed, 0.0f);
    // A step of no time emits 64 × 0 = 0 particles but still clears out the killed ones, so the
    // count shows the restart alone.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
    playable.stop();
    EXPECT_FALSE(system->isActive());
    EXPECT_FLOAT_EQ(system->_elapsed, 0.5f);
}

TEST_F(ParticleTest, TimeScaleFixedRateAndVisibilityGateTheStep)
{
    auto frozen = make(100);
    frozen->_emissionRate = 50.0f;
    // The step's time is multiplied by the scale: 1 second becomes 0, so a rate of 50 emits
    // nothing and the elapsed time stands still.
    frozen->setTimeScale(0.0f);
    frozen->update(1.0f);
    EXPECT_EQ(frozen->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(frozen->_elapsed, 0.0f);

    auto hidden = make(100);
    hidden->_emissionRate = 50.0f;
    hidden->setVisible(false);
    hidden->update(1.0f);
    EXPECT_EQ(hidden->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(hidden->_emitCounter, 0.0f) << "an invisible system does not step at all";

    auto fixed = make(1000);
    fixed->_emissionRate = 100.0f;
    // At 10 runs per second a step of 1/60 is held back until about 0.1 seconds have gathered,
    // roughly every sixth frame; each run then emits about 100 × 0.1 = 10 particles.
    fixed->setFixedFPS(10.0f);
    // A run shows as a change of the count. That works because nothing dies meanwhile: the first
    // particles appear after about 0.1 seconds, live for 1 second, and the loop covers 1 second.
    // Rounding in the sum of sixtieths may push the last run out of the loop, hence 9 or 10.
    int runs = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        const int before = fixed->getParticleCount();
        fixed->update(1.0f / 60.0f);
        runs += fixed->getParticleCount() != before ? 1 : 0;
    }
    EXPECT_GE(runs, 9);
    EXPECT_LE(runs, 10) << "about ten runs per second, each with the accumulated time";
    EXPECT_NEAR(fixed->getParticleCount(), 100, 10);
}

TEST_F(ParticleTest, GravityModeMovesByTheFormula)
{
    auto system = make(4);
    system->setSpeed(10.0f);
    system->_angle = 0.0f;
    system->setRadialAccel(100.0f);
    system->addParticles(1);
    system->update(0.5f);
    const auto& d = data(system);
    // The radial direction is the normalised position, and at the origin it has no length. The
    // acceleration has to be zero there and not a division by zero that spoils the particle with
    // NaN.
    EXPECT_FLOAT_EQ(d.dirX.get()[0], 10.0f) << "a particle at the origin gets no radial acceleration";
    EXPECT_FLOAT_EQ(d.posx.get()[0], 5.0f);
    system->update(0.25f);
    // r = (1, 0): dir += 100 × 0.25, then pos += dir × 0.25.
    EXPECT_FLOAT_EQ(d.dirX.get()[0], 35.0f);
    // 5 + 8.75 = 13.75. The velocity changes before the position does; moving with the old
    // velocity would give 7.5.
    EXPECT_FLOAT_EQ(d.posx.get()[0], 5.0f + 35.0f * 0.25f);

    auto flipped = make(4);
    flipped->setSpeed(10.0f);
    flipped->_angle = 45.0f;
    flipped->setGravity(Vec2(0, -20));
    // In gravity mode the flip turns the whole movement, x as well as y. With v about 7.07, x is
    // about -3.54, and y is -(7.07 - 10) × 0.5, about 1.46.
    flipped->_yCoordFlipped = -1;
    flipped->addParticles(1);
    flipped->update(0.5f);
    const float v = 10.0f * std::sqrt(0.5f);
    EXPECT_NEAR(data(flipped).posx.get()[0], -v * 0.5f, 1e-4f);
    EXPECT_NEAR(data(flipped).posy.get()[0], -(v - 20.0f * 0.5f) * 0.5f, 1e-4f);
}

TEST_F(ParticleTest, RadiusModeCirclesByTheFormula)
{
    auto system = make(4);
    system->_emitterMode = ParticleSystem::Mode::RADIUS;
    system->setStartRadius(50.0f);
    // The end radius follows the start radius, so the particle keeps a distance of 50 and only its
    // angle changes.
    system->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    system->setRotatePerSecond(90.0f);
    system->_yCoordFlipped = -1;
    system->addParticles(1);
    system->update(0.5f);
    const auto& d = data(system);
    // 90 degrees per second for half a second gives 45 degrees, here in radians. Both coordinates
    // are then about 35.36 in size, x negative and y positive.
    const float angle = 45.0f * 0.017453292f;
    EXPECT_FLOAT_EQ(d.radius.get()[0], 50.0f);
    EXPECT_NEAR(d.posx.get()[0], -std::cos(angle) * 50.0f, 1e-4f);
    EXPECT_NEAR(d.posy.get()[0], std::sin(angle) * 50.0f, 1e-4f) << "only y is flipped";
}

TEST_F(ParticleTest, DeadParticlesLeaveAContiguousLiveRange)
{
    auto system = make(200);
    system->_life = 0.5f;
    // Lives spread from 0 to 1 second, so a step of 0.4 kills some particles and leaves others,
    // with the dead ones scattered over the arrays.
    system->_lifeVar = 0.5f;
    system->addParticles(200);
    const auto& d = data(system);
    // Sets are compared, not sequences: closing the gaps may reorder the particles. A multiset
    // also keeps equal lives apart, so a lost or doubled particle shows.
    std::multiset<float> alive;
    for (int i = 0; i < 200; ++i)
        if (d.timeToLive.get()[i] - 0.4f > 0.0f)
            alive.insert(d.timeToLive.get()[i] - 0.4f);
    system->update(0.4f);
    ASSERT_EQ(system->getParticleCount(), static_cast<int>(alive.size()));
    std::multiset<float> after(d.timeToLive.get(), d.timeToLive.get() + system->getParticleCount());
    EXPECT_EQ(after, alive);

    // A particle born with life 0 is emitted and removed in the same step.
    auto instant = make(10);
    instant->_life = 0.0f;
    instant->addParticles(1);
    instant->update(0.0f);
    EXPECT_EQ(instant->getParticleCount(), 0);
}

TEST_F(ParticleTest, TheLastDeathRemovesAnAutoRemovingSystem)
{
    RefPtr<Node> parent(Node::create());
    auto system = make(4);
    parent->addChild(system.get());
    system->setAutoRemoveOnFinish(true);
    // Having no particles is not enough to be removed; otherwise an auto-removing system would
    // vanish on its first step, before it had emitted anything.
    system->update(0.1f);
    EXPECT_EQ(system->getParent(), parent.get()) << "a system that never emitted stays";
    system->addParticles(2);
    system->update(0.5f);
    EXPECT_EQ(system->getParent(), parent.get());
    // 0.5 + 0.6 = 1.1 seconds exceeds the life of 1, so both particles die here. The test's own
    // reference keeps the system alive once the parent has let go of it, so it can still be asked
    // for its parent.
    system->update(0.6f);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleTest, MissingAnimationDescriptorsAreSkipped)
{
    auto system = make(8);
    system->setAnimIndexCount(4);
    system->setAnimationFlags(true, true, true);
    ParticleAnimationDescriptor walk;
    walk.animationSpeed = 0.1f;
    walk.animationIndices = {2, 3};
    system->setAnimationDescriptor(0, walk);
    // Particles asking for an undefined animation still live and count; what is skipped is the
    // choice of their cell.
    system->addParticles(4, 5, -1); // animation 5 was never defined
    system->update(0.3f);
    EXPECT_EQ(system->getParticleCount(), 4);
    system->addParticles(2);
    system->update(0.3f);
    const auto& d = data(system);
    for (int i = 0; i < system->getParticleCount(); ++i)
    {
        // Animation 0 is the one with a descriptor, so its particles are the ones whose cell can
        // be foretold: 2 or 3, the indices given to walk.
        if (d.animIndex.get()[i] == 0)
        {
            EXPECT_TRUE(d.animCellIndex.get()[i] == 2 || d.animCellIndex.get()[i] == 3)
                << d.animCellIndex.get()[i];
        }
    }
}

// ---- Emission shapes ----------------------------------------------------------------------------------

TEST_F(ParticleTest, EmissionShapesPlaceParticles)
{
    using Shape = ParticleSystem::EmissionShape;
    using Type = ParticleSystem::ShapeType;
    struct Case
    {
        const char* name;
        Shape shape;
        std::function<bool(Vec2)> inside;
    };
    auto shape = [](Type type)
    {
        Shape made;
        made.type = type;
        return made;
    };
    // Sizes are full extents around the source: 100 × 50 allows offsets of up to 50 and 25.
    Shape rect = shape(Type::RECT);
    rect.innerSize = Vec2(100, 50);
    Shape circle = shape(Type::CIRCLE);
    // The radii act as diameters here: 100 keeps particles within 50 of the source, and the torus
    // with 40 and 100 is a ring from 20 to 50.
    circle.innerRadius = 100;
    circle.coverageAngle = 360;
    circle.edgeBias = 1;
    Shape line = shape(Type::CIRCLE);
    line.innerRadius = 100;
    // No coverage angle is set, so the circle shrinks to a ray. An angle of 90 runs along positive
    // x, unlike the emission angle, where 90 points up.
    line.angle = 90;
    line.edgeBias = 1;
    Shape torus = shape(Type::TORUS);
    torus.innerRadius = 40;
    torus.outerRadius = 100;
    torus.coverageAngle = 360;
    torus.edgeBias = 1;
    Shape mask = shape(Type::ALPHA_MASK);
    mask.outerSize = Vec2(1, 1);
    mask.fourccId = 0xDEAD; // never stored
    const Vec2 source(20, 10);
    const Case cases[] = {
        {"rect", rect,
         [&](Vec2 p) { return std::abs(p.x - source.x) <= 50 && std::abs(p.y - source.y) <= 25; }},
        {"circle", circle, [&](Vec2 p) { return p.distance(source) <= 50.0001f; }},
        {"line", line,
         [&](Vec2 p)
         { return p.x >= source.x && p.x <= source.x + 50.0001f && std::abs(p.y - source.y) < 1e-3f; }},
        {"torus", torus,
         [&](Vec2 p) { return p.distance(source) >= 19.999f && p.distance(source) <= 50.0001f; }},
        {"undefined mask", mask, [&](Vec2 p) { return p == source; }},
    };
    for (const Case& c : cases)
    {
        auto system = make(200);
        system->_sourcePosition = source;
        system->setEmissionShapes(true);
        system->addEmissionShape(c.shape);
        system->addParticles(200);
        const auto& d = data(system);
        float spread = 0.0f;
        for (int i = 0; i < 200; ++i)
        {
            const Vec2 p(d.posx.get()[i], d.posy.get()[i]);
            ASSERT_TRUE(c.inside(p)) << c.name << " " << p.x << "," << p.y;
            spread = std::max(spread, p.distance(source));
        }
        // The inside checks of the filled shapes would also pass if every particle sat on the
        // source, so the farthest one must lie more than 20 away. The undefined mask is left out
        // because its particles belong exactly on the source.
        if (std::string(c.name) != "undefined mask")
        {
            EXPECT_GT(spread, 20.0f) << c.name << ": the draws spread the particles";
        }
    }
}

TEST_F(ParticleTest, AnAlphaMaskReproducesItsPointLayout)
{
    // The cache is one shared instance, so an entry added here can still be there for later tests.
    // Its id must differ from 0xDEAD, which the shapes test relies on being absent.
    ParticleEmissionMaskCache::getInstance()->addEmissionMask(
        0x4D41534B, ParticleEmissionMaskDescriptor{Vec2(10, 10), {Vec2(0, 0), Vec2(10, 10), Vec2(5, 5)}});
    auto system = make(60);
    system->_sourcePosition = Vec2(100, 100);
    system->setEmissionShapes(true);
    ParticleSystem::EmissionShape mask;
    mask.type = ParticleSystem::ShapeType::ALPHA_MASK;
    // A size of 1 × 1 acts as a scale and leaves the distances between the mask's points as they
    // are.
    mask.outerSize = Vec2(1, 1);
    mask.fourccId = 0x4D41534B;
    system->addEmissionShape(mask);
    system->addParticles(60);
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 60; ++i)
        seen.emplace(data(system).posx.get()[i], data(system).posy.get()[i]);
    // The mask is centred on the source: half its size, 5, is taken off each point, so (0, 0)
    // lands on 95, (10, 10) on 105 and (5, 5) on the source itself.
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{95, 95}, {105, 105}, {100, 100}}));
}

// ---- Quads --------------------------------------------------------------------------------------------

TEST_F(ParticleTest, QuadsAreSizedRotatedAndColoured)
{
    auto system = make(4);
    // Equal start and end spin hold the rotation at 90 degrees for the particle's whole life.
    system->_startSpin = 90.0f;
    system->_endSpin = 90.0f;
    system->_startColor = Color4F(1.0f, 0.5f, 0.0f, 0.5f);
    system->_endColor = system->_startColor;
    system->addParticles(1);
    system->update(0.0f);
    const TexturedQuad& quad = system->getQuads()[0];
    // Half the size is 5. A clockwise quarter turn takes (x, y) to (y, -x), so the bottom left
    // corner (-5, -5) goes to (-5, 5) and the top right (5, 5) to (5, -5).
    EXPECT_NEAR(quad.bl.vertices.x, -5.0f, 1e-4f);
    EXPECT_NEAR(quad.bl.vertices.y, 5.0f, 1e-4f);
    EXPECT_NEAR(quad.tr.vertices.x, 5.0f, 1e-4f);
    EXPECT_NEAR(quad.tr.vertices.y, -5.0f, 1e-4f);
    // 0.5 × 255 = 127.5 is truncated to 127, not rounded to 128.
    EXPECT_EQ(quad.tl.colors, Color4B(255, 127, 0, 127));
    system->setOpacityModifyRGB(true);
    system->update(0.0f);
    // With the flag on, the colour is multiplied by the alpha of 0.5: red drops to 127 and green
    // to about a quarter of 255, truncated to 63. The new colours appear only after the next step.
    EXPECT_EQ(system->getQuads()[0].br.colors, Color4B(127, 63, 0, 127));
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = -1, Total Particles = 4>");
}

TEST_F(ParticleTest, FreeParticlesStayInTheWorldWhileGroupedOnesFollow)
{
    RefPtr<Node> parent(Node::create());
    struct Case
    {
        ParticleSystem::PositionType type;
        Vec2 after; // the quad centre in node space once the node moved by (30, 0)
    };
    // Quads are in node space, so a particle that stays behind while the node moves by 30 appears
    // at -30. The parent does not move here, so FREE and RELATIVE agree.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, {-30, 0}},
        {ParticleSystem::PositionType::RELATIVE, {-30, 0}},
        {ParticleSystem::PositionType::GROUPED, {0, 0}},
    };
    for (const Case& c : cases)
    {
        auto system = make(4);
        parent->addChild(system.get());
        system->_positionType = c.type;
        system->addParticles(1);
        system->update(0.0f);
        EXPECT_EQ(centre(system->getQuads()[0]), Vec2(0, 0));
        system->setPosition(30, 0);
        system->update(0.0f);
        const Vec2 moved = centre(system->getQuads()[0]);
        EXPECT_NEAR(moved.x, c.after.x, 1e-4f) << static_cast<int>(c.type);
        EXPECT_NEAR(moved.y, c.after.y, 1e-4f);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, CapacityChangesResetTheSystem)
{
    auto system = make(4);
    system->addParticles(4);
    system->setTotalParticles(16);
    EXPECT_EQ(system->getTotalParticles(), 16);
    // The capacity change also sets the rate, as capacity over life: 16 / 1.
    EXPECT_FLOAT_EQ(system->_emissionRate, 16.0f);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0) << "growing kills the live particles";
    system->addParticles(16);
    EXPECT_EQ(system->getParticleCount(), 16);
    system->setTotalParticles(2);
    // This step clears out the 16 live particles. Then 5 are asked for and the lowered limit lets
    // 2 through.
    system->update(0.0f);
    system->addParticles(5);
    EXPECT_EQ(system->getParticleCount(), 2) << "shrinking only lowers the limit";
    system->_life = 0.0f;
    system->setTotalParticles(8);
    // The rate is capacity over life, and 8 / 0 would be infinite in floating point.
    EXPECT_FLOAT_EQ(system->_emissionRate, 0.0f) << "a life of 0 emits nothing, not infinitely many";
}

TEST_F(ParticleTest, BlendingFollowsTheTexturesAlpha)
{
    const BlendFunc premultipliedPair{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    const BlendFunc alphaPair{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    RefPtr<Texture2D> straight = kiln::test::blankTexture(8, 8);
    auto premultiplied = RefPtr<Texture2D>::adopt(new Texture2D());
    // The pixels are all zero because their content does not matter: the blend pair is chosen by
    // the premultiplied flag, the last argument below.
    const std::vector<unsigned char> pixels(8 * 8 * 4);
    ASSERT_TRUE(premultiplied->initWithData(pixels.data(), pixels.size(), backend::PixelFormat::RGBA8,
                                            backend::PixelFormat::RGBA8, 8, 8, true));
    ASSERT_NE(straight, nullptr);

    auto plain = make(4);
    plain->setBlendAdditive(false);
    EXPECT_EQ(plain->getBlendFunc(), premultipliedPair) << "no texture";
    plain->setTexture(straight.get());
    EXPECT_EQ(plain->getBlendFunc(), alphaPair);
    EXPECT_FALSE(plain->isOpacityModifyRGB());
    plain->setBlendAdditive(true);
    EXPECT_TRUE(plain->isBlendAdditive());
    // Switching additive off goes back to the pair that suits the texture's alpha, not to one
    // fixed default.
    plain->setBlendAdditive(false);
    EXPECT_EQ(plain->getBlendFunc(), alphaPair);

    auto pma = make(4);
    pma->setTexture(premultiplied.get());
    EXPECT_EQ(pma->getBlendFunc(), premultipliedPair);
    EXPECT_TRUE(pma->isOpacityModifyRGB());
    // The texture coordinates span the texture.
    EXPECT_FLOAT_EQ(pma->getQuads()[3].tr.texCoords.u, 1.0f);
    // Slot 3 is the last of the four and nothing has been emitted: coordinates are set for the
    // whole capacity in advance. v is 1 at the bottom because the image's rows run downwards.
    EXPECT_FLOAT_EQ(pma->getQuads()[3].bl.texCoords.v, 1.0f);
}

TEST_F(ParticleTest, DrawsTheLiveParticlesAsOneQuadCommand)
{
    Renderer* renderer = director->getRenderer();
    auto system = make(8);
    const std::size_t before = renderer->getRenderQueue(0)->size();
    system->draw(renderer, Mat4::IDENTITY, 0);
    // An empty system must leave the queue alone, or each idle system would cost a draw call.
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), before) << "no live particle, no command";
    system->addParticles(3);
    system->update(0.0f);
    system->draw(renderer, Mat4::IDENTITY, 0);
    ASSERT_EQ(renderer->getRenderQueue(0)->size(), before + 1);
    // Four vertices and six indices a quad: 3 live particles give 12 and 18, though the capacity
    // is 8.
    EXPECT_EQ(system->getQuadCommand().getVertexCount(), 12u);
    EXPECT_EQ(system->getQuadCommand().getIndexCount(), 18u);
    // The command points into the system's own quads and holds no copy, so the system has to
    // outlive the render call below. The top left corner is the first vertex of a quad.
    EXPECT_EQ(system->getQuadCommand().getVertices(), &system->getQuads()[0].tl);
    renderer->render(); // runs and empties the queue while the system lives
}

// ---- Batch nodes --------------------------------------------------------------------------------------

class ParticleBatchTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        texture = kiln::test::blankTexture(8, 8);
        ASSERT_NE(texture, nullptr);
        // An atlas of 4 quads is smaller than what the tests put in, so joining systems make it
        // grow.
        batch = RefPtr<ParticleBatchNode>(ParticleBatchNode::createWithTexture(texture.get(), 4));
        ASSERT_NE(batch, nullptr);
    }

    RefPtr<ParticleSystemQuad> system(int capacity, const Vec2& position = Vec2::ZERO)
    {
        auto made = make(capacity);
        // A batch takes only systems with its own texture, so each one gets it before joining.
        made->setTexture(texture.get());
        made->_positionType = ParticleSystem::PositionType::GROUPED;
        made->setPosition(position);
        return made;
    }

    // The index counts over the whole atlas: a system's run starts at its getAtlasIndex(), and its
    // slots follow. The array is looked up on every call, so a result fetched after the atlas grew
    // is still right.
    const TexturedQuad& quad(std::size_t index) const { return batch->getTextureAtlas()->getQuads()[index]; }

    static bool collapsed(const TexturedQuad& q)
    {
        // Four corners on one point enclose no area, so such a quad can stay in the drawn range
        // without touching a pixel.
        for (const TexturedVertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
            if (v->vertices.x != 0.0f || v->vertices.y != 0.0f)
                return false;
        return true;
    }

    RefPtr<Texture2D> texture;
    RefPtr<ParticleBatchNode> batch;
};

TEST_F(ParticleBatchTest, RunsFollowTheDrawingOrderAsSystemsJoinMoveAndLeave)
{
    auto a = system(3);
    auto b = system(5);
    auto c = system(2);
    batch->addChild(a.get(), 1);
    batch->addChild(b.get(), 0);
    batch->addChild(c.get(), 2);
    // Runs lie in the order of z, not of joining: b takes 0 to 4, a takes 5 to 7 and c takes 8 and
    // 9.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 10u);
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 10u) << "the atlas grew past its 4 quads";
    EXPECT_EQ(b->getAtlasIndex(), 0);
    EXPECT_EQ(a->getAtlasIndex(), 5);
    EXPECT_EQ(c->getAtlasIndex(), 8);
    EXPECT_EQ(a->getBatchNode(), batch.get());
    EXPECT_EQ(a->getQuads(), nullptr) << "the quads live in the batch";
    EXPECT_FLOAT_EQ(quad(5).tr.texCoords.u, 1.0f) << "the texture coordinates travelled with them";
    // A particle's atlas index counts from the start of its system's run, not of the atlas: it is
    // 0 to 2 although a's run begins at 5. Moving a run therefore leaves these values alone.
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(data(a).atlasIndex.get()[slot], slot);

    // Quads move with their system when the order changes.
    batch->getTextureAtlas()->getQuads()[5].tl.texCoords.u = 0.25f;
    // Going before b swaps the first two runs, a to 0 and b to 3, while c stays at 8. The odd
    // coordinate set above marks a's first quad, so finding it in slot 0 proves the quads moved
    // and were not merely renumbered.
    batch->reorderChild(a.get(), -1);
    EXPECT_EQ(a->getAtlasIndex(), 0);
    EXPECT_EQ(b->getAtlasIndex(), 3);
    EXPECT_EQ(c->getAtlasIndex(), 8);
    EXPECT_FLOAT_EQ(quad(0).tl.texCoords.u, 0.25f);

    batch->removeChild(b.get(), true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5u);
    // Without b's five quads, c follows straight after a's three.
    EXPECT_EQ(c->getAtlasIndex(), 3);
    EXPECT_EQ(b->getBatchNode(), nullptr);
    ASSERT_NE(b->getQuads(), nullptr) << "a system that leaves has quads of its own again";
    EXPECT_FLOAT_EQ(b->getQuads()[4].tr.texCoords.u, 1.0f);

    // A capacity change packs the runs again; one the atlas cannot hold is refused.
    a->setTotalParticles(6);
    // a grows from 3 slots to 6, which pushes c from 3 to 6 and makes 8 quads in all. Slot 5 is
    // a's last new one.
    EXPECT_EQ(c->getAtlasIndex(), 6);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 8u);
    EXPECT_FLOAT_EQ(quad(5).tr.texCoords.u, 1.0f) << "new slots get the texture's coordinates";
    // The limit alone would fit, but c's 2 quads come on top. The refusal must leave the capacity
    // and the runs as they were.
    a->setTotalParticles(static_cast<int>(TextureAtlas::kMaxCapacity));
    EXPECT_EQ(a->getTotalParticles(), 6);
    EXPECT_EQ(c->getAtlasIndex(), 6);
}

TEST_F(ParticleBatchTest, LiveQuadsLandInTheBatchSpaceAndDeadOnesCollapse)
{
    auto a = system(2, Vec2(100, 0));
    auto b = system(3, Vec2(0, 50));
    batch->addChild(a.get());
    batch->addChild(b.get());
    b->addParticles(2);
    // Shortens the first particle's life by hand, so that the later step of 0.75 kills it and
    // spares the second with its full second.
    data(b).timeToLive.get()[0] = 0.5f;
    b->updateWithNoTime();
    EXPECT_EQ(centre(quad(2)), Vec2(0, 50)) << "offset by the system's position";
    EXPECT_EQ(centre(quad(3)), Vec2(0, 50));
    // b's run covers 2 to 4, and with two particles alive its last slot is dead.
    EXPECT_TRUE(collapsed(quad(4)));
    EXPECT_TRUE(collapsed(quad(0))) << "the other system has no live particle";

    b->update(0.75f); // the first dies, the second lives on
    EXPECT_EQ(b->getParticleCount(), 1);
    // The survivor has moved from slot 1 to slot 0 of the run: live particles stay contiguous, and
    // the slot set free at the end collapses.
    EXPECT_FALSE(collapsed(quad(2)));
    EXPECT_TRUE(collapsed(quad(3)));

    b->setVisible(false);
    // Hiding takes effect at once, with no step in between. The batch draws its atlas in one
    // command, so a hidden system's quads must be collapsed there, and showing it again has to
    // refill them from the particles.
    EXPECT_TRUE(collapsed(quad(2))) << "a hidden system draws nothing in its batch";
    b->setVisible(true);
    EXPECT_FALSE(collapsed(quad(2)));

    Renderer* renderer = director->getRenderer();
    const std::size_t before = renderer->getRenderQueue(0)->size();
    batch->visit(renderer, Mat4::IDENTITY, 0);
    ASSERT_EQ(renderer->getRenderQueue(0)->size(), before + 1)
        << "one command for the batch, none of the systems";
    // All 5 slots of both systems count, 5 × 4 vertices, dead ones included; collapsing is what
    // keeps those out of the picture.
    EXPECT_EQ(batch->getQuadCommand().getVertexCount(), 20u);
    renderer->render();

    // A system that removes itself when done leaves the batch, and the rest close up.
    a->setAutoRemoveOnFinish(true);
    a->addParticles(1);
    // Far longer than a life of 1 second, so a's only particle dies and the system leaves the
    // batch in the middle of its own update. The test's reference keeps it alive until that call
    // returns.
    a->update(20.0f);
    EXPECT_EQ(batch->getChildrenCount(), 1);
    EXPECT_EQ(b->getAtlasIndex(), 0);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3u);
}

TEST_F(ParticleBatchTest, RefusesWhatItCannotDraw)
{
    auto other = kiln::test::blankTexture(4, 4);
    auto foreign = make(2);
    foreign->setTexture(other.get());
    batch->addChild(foreign.get());
    RefPtr<Node> plain(Node::create());
    batch->addChild(plain.get());
    // One quad more than a whole atlas can hold, so it is refused even by an empty batch: 16384 +
    // 1 = 16385.
    auto huge = system(static_cast<int>(TextureAtlas::kMaxCapacity) + 1);
    batch->addChild(huge.get());
    EXPECT_EQ(batch->getChildrenCount(), 0);
    EXPECT_TRUE(capture.contains("PARTICLE: a particle system joins a batch of the same texture only"));
    EXPECT_TRUE(capture.contains("PARTICLE: a particle batch only takes particle systems"));
    EXPECT_TRUE(capture.contains("PARTICLE: a particle batch holds at most 16384 quads, 16385 asked for"));

    auto bare = make(2);
    batch->addChild(bare.get());
    // Having no texture is not a mismatch, so this one joins where foreign was refused.
    EXPECT_EQ(bare->getTexture(), texture.get()) << "a system without texture takes the batch's";
}

// ---- Property lists -----------------------------------------------------------------------------------

class ParticleListTest : public ParticleTest
{
protected:
    static std::string fixture(const char* name)
    {
        return std::string(VELMORA_FIXTURES_DIR) + "/particles/" + name;
    }
};

TEST_F(ParticleListTest, ReadsTheKeysIntoTheModel)
{
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::create(fixture("radius.plist")));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_EQ(system->_emitterMode, ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(system->getStartRadius(), 10.7f);
    EXPECT_FLOAT_EQ(system->getEndRadius(), -1.0f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 45.5f) << "numbers may be strings";
    EXPECT_EQ(system->getPosition(), Vec2(160, 240)) << "the source position moves the node";
    // The list's source position went to the node. Kept here as well, it would shift the particles
    // twice.
    EXPECT_EQ(system->_sourcePosition, Vec2::ZERO);
    EXPECT_EQ(system->_posVar, Vec2(7, 0));
    // The rate is worked out from the capacity and the life, so the 40 particles are spread evenly
    // over one lifetime.
    EXPECT_FLOAT_EQ(system->_emissionRate, 20.0f);
    EXPECT_EQ(system->getBlendFunc(), ParticleSystem::BLEND_ADDITIVE) << "770, 1";
    EXPECT_EQ(system->_startColor, Color4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(system->_yCoordFlipped, 1) << "absent: 1";
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->_plistFile, fixture("radius.plist"));

    RefPtr<ParticleSystemQuad> configured(ParticleSystemQuad::create(fixture("configured.plist")));
    ASSERT_NE(configured, nullptr);
    // The values come out whole here, 10 and 45, where the list without a configuration name kept
    // 10.7 and 45.5.
    EXPECT_FLOAT_EQ(configured->getStartRadius(), 10.0f)
        << "a named configuration reads the radius as an integer";
    EXPECT_FLOAT_EQ(configured->getRotatePerSecond(), 45.0f);
    EXPECT_EQ(configured->getBlendFunc().src, backend::BlendFactor::SRC_ALPHA)
        << "770.9 read as a float and truncated";
}

TEST_F(ParticleListTest, NumbersOutsideTheIntegersReadAsTheNearestInteger)
{
    // "blendFuncSource" of a named configuration is read as a float and truncated: beyond the integers it
    // reads as the nearest one, which is no blend factor (read as ONE), and NaN as 0 (GL_ZERO).
    const double huge = 1e18;
    struct Case
    {
        Value blendSource;
        bool configured;
        backend::BlendFactor source;
    };
    // -0.9 must become 0 and 770.9 must become 770: the conversion cuts towards zero and does not
    // round down. Without a configuration name the number takes another path, which the last two
    // cases cover.
    const Case cases[] = {
        {Value(huge), true, backend::BlendFactor::ONE},
        {Value(-huge), true, backend::BlendFactor::ONE},
        {Value(std::numeric_limits<double>::infinity()), true, backend::BlendFactor::ONE},
        {Value(std::numeric_limits<double>::quiet_NaN()), true, backend::BlendFactor::ZERO},
        {Value("1e18"), true, backend::BlendFactor::ONE},
        {Value(-0.9), true, backend::BlendFactor::ZERO},
        {Value(770.9), true, backend::BlendFactor::SRC_ALPHA},
        {Value(huge), false, backend::BlendFactor::ONE},
        {Value(770.0), false, backend::BlendFactor::SRC_ALPHA},
    };
    for (const Case& c : cases)
    {
        // Converting a float outside the range of int is undefined behaviour in C++, so these
        // numbers must be limited before the cast. Emitter type 1 is radius mode, in which
        // maxRadius becomes the start radius and minRadius the end radius.
        ValueMap list{{"maxParticles", Value(4)},
                      {"blendFuncSource", c.blendSource},
                      {"blendFuncDestination", Value(huge)},
                      {"emitterType", Value(1)},
                      {"maxRadius", Value(huge)},
                      {"minRadius", Value(-huge)},
                      {"rotatePerSecond", Value(std::numeric_limits<double>::quiet_NaN())},
                      {"particleLifespan", Value(1.0)}};
        if (c.configured)
            list["configName"] = Value("sparks");
        // Starts with room for one particle. Loading the list must raise that to 4, or the two
        // expected at the end would not fit.
        RefPtr<ParticleSystemQuad> system = make(1);
        ASSERT_TRUE(system->initWithDictionary(list, "")) << c.blendSource.asString();
        EXPECT_EQ(system->getBlendFunc().src, c.source) << c.blendSource.asString() << " " << c.configured;
        EXPECT_EQ(system->getBlendFunc().dst, backend::BlendFactor::ONE);
        if (c.configured)
        {
            // Read as integers, the radii saturate and NaN reads as 0.
            EXPECT_FLOAT_EQ(system->getStartRadius(), static_cast<float>(std::numeric_limits<int>::max()));
            EXPECT_FLOAT_EQ(system->getEndRadius(), static_cast<float>(std::numeric_limits<int>::min()));
            EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 0.0f);
        }
        system->update(0.5f);
        // 4 particles over a life of 1 second make a rate of 4, so half a second emits 2. Extreme
        // radii or a NaN rotation must not upset the count.
        EXPECT_EQ(system->getParticleCount(), 2);
    }
}

TEST_F(ParticleListTest, RefusesUnknownEmittersAndUnreadableImages)
{
    // A list that cannot be used yields a null pointer, not a half-configured system, and the
    // reason goes to the log.
    EXPECT_EQ(ParticleSystemQuad::create(fixture("bad_emitter.plist")), nullptr);
    EXPECT_TRUE(capture.contains("emitter type 2 is neither gravity (0) nor radius (1)"));
    EXPECT_EQ(ParticleSystemQuad::create(fixture("broken_image.plist")), nullptr);
    EXPECT_TRUE(capture.contains("textureImageData is not an image"));

    // A missing list reads as an empty dictionary: capacity 0, gravity mode, no texture.
    RefPtr<ParticleSystemQuad> empty(ParticleSystemQuad::create(fixture("none.plist")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTotalParticles(), 0);
    EXPECT_FLOAT_EQ(empty->_emissionRate, 0.0f);
    // Even a whole second of stepping must emit nothing, as there is no slot to put a particle in.
    empty->update(1.0f);
    EXPECT_EQ(empty->getParticleCount(), 0);
}

TEST_F(ParticleListTest, AZeroLifeDisablesEmission)
{
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::create(fixture("zero_life.plist")));
    ASSERT_NE(system, nullptr) << "an empty textureImageData loads without texture";
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getGravity(), Vec2(0, -100));
    EXPECT_EQ(system->_yCoordFlipped, -1);
    EXPECT_FLOAT_EQ(system->_emissionRate, 0.0f) << "not 40 / 0";
    // A life of 0 is worth a message but is no failure: the system is created and merely stays
    // empty.
    EXPECT_TRUE(capture.contains("a particle life of 0 emits nothing"));
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleListTest, FindsTexturesByNameOrFromEmbeddedData)
{
    RefPtr<ParticleSystemQuad> named(ParticleSystemQuad::create(fixture("named.plist")));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->getTexture(), nullptr) << "art/spark.png is looked up beside the list";
    EXPECT_EQ(named->getTexture()->getPixelWidth(), 4);

    RefPtr<ParticleSystemQuad> embedded(ParticleSystemQuad::create(fixture("embedded.plist")));
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(embedded->getTexture(), nullptr);
    // The key joins the list's path to the image's computed path, so equally named images embedded
    // in different lists do not share a cache entry.
    EXPECT_EQ(embedded->getTexture(), director->getTextureCache()->getTextureForKey(
                                          fixture("embedded.plist") + fixture("embedded.png")))
        << "cached under the list's full path and the computed name";
    EXPECT_EQ(embedded->getTexture()->getPixelHeight(), 2);
    // The quads' texture coordinates span the whole image.
    EXPECT_FLOAT_EQ(embedded->getQuads()[0].br.texCoords.u, 1.0f);
    // Slots 0 and 39 are both checked without any emission, as the coordinates have to be set over
    // the whole capacity at load time.
    EXPECT_FLOAT_EQ(embedded->getQuads()[39].br.texCoords.v, 1.0f);
}

} // namespace
} // namespace kiln::testing
