// The components on synthetic particles with a scripted random source: dynamic attributes and the
// spline, emitter rates, durations, repeat delays and bursts, shape emitters, affectors, observers and
// event handlers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "extensions/particle3d/PUAppearanceAffectors.h"
#include "extensions/particle3d/PUColliders.h"
#include "extensions/particle3d/PUDynamicAttribute.h"
#include "extensions/particle3d/PUEventHandlers.h"
#include "extensions/particle3d/PUForceAffectors.h"
#include "extensions/particle3d/PUForceField.h"
#include "extensions/particle3d/PUMeshSurfaceEmitter.h"
#include "extensions/particle3d/PUMotionAffectors.h"
#include "extensions/particle3d/PUObservers.h"
#include "extensions/particle3d/PUShapeEmitters.h"
#include "tests/extensions/particle3d/Particle3DTestSupport.h"

namespace kiln::testing
{
namespace
{

// Serves only as the full-turn bound, 2 * kPi, in the texture rotator check.
constexpr float kPi = 3.14159265f;

// Compares component by component with non-fatal checks, so one call can report up to three
// differences. A NaN component fails at any tolerance, and a tolerance of 0 asks for exact
// equality. Failures point at the lines in here, so the label in what is the way to tell which
// call went wrong.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- Dynamic attributes ---------------------------------------------------------------------------------

TEST(PUDynamicAttributeTest, RandomCurvedAndOscillatingValues)
{
    // Declared before the scope that points at it: locals are destroyed in reverse order, so the
    // scope ends while its source still exists.
    ScriptedRandomSource random;
    RandomSourceScope scope(&random);
    PUDynamicAttributeRandom same;
    same.setMin(2.0f);
    same.setMax(2.0f);
    EXPECT_FLOAT_EQ(same.getValue(), 2.0f);
    // The minimum lies above the maximum here. The checks pin only the range 1 to 5, not which
    // limit a draw of 0 maps to, so either mapping direction passes.
    PUDynamicAttributeRandom reversed;
    reversed.setMin(5.0f);
    reversed.setMax(1.0f);
    for (float u : {0.0f, 0.25f, 0.999f})
    {
        random.queueUniform({u});
        const float value = reversed.getValue();
        EXPECT_GE(value, 1.0f);
        EXPECT_LE(value, 5.0f);
    }

    // The two ends behave differently. Past the last point the value stays at 10, so time 3 gives
    // 10 and not 30. Before the first point the first segment is extended, so time -1 gives -10.
    PUDynamicAttributeCurved linear(PUInterpolationType::IT_LINEAR);
    linear.addControlPoint(0.0f, 0.0f);
    linear.addControlPoint(1.0f, 10.0f);
    EXPECT_FLOAT_EQ(linear.getValue(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(linear.getValue(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(linear.getValue(3.0f), 10.0f);
    EXPECT_FLOAT_EQ(linear.getValue(-1.0f), -10.0f);
    // One point leaves no segment to interpolate in, so its value holds for any time. A curve
    // without points gives 0.
    PUDynamicAttributeCurved single(PUInterpolationType::IT_LINEAR);
    single.addControlPoint(0.3f, 7.0f);
    EXPECT_FLOAT_EQ(single.getValue(0.9f), 7.0f);
    EXPECT_FLOAT_EQ(PUDynamicAttributeCurved(PUInterpolationType::IT_LINEAR).getValue(0.5f), 0.0f);
    // The clone comes back ordered by time, while the source keeps the order of insertion: its
    // first point is still the one at time 1. Code that reads the control points of a source curve
    // must not assume they are sorted.
    PUDynamicAttributeCurved unsorted(PUInterpolationType::IT_LINEAR);
    unsorted.addControlPoint(1.0f, 1.0f);
    unsorted.addControlPoint(0.0f, 0.0f);
    const RefPtr<PUDynamicAttribute> sorted = unsorted.clone();
    // A reference into the clone, valid only while sorted keeps the clone alive.
    const auto& points = static_cast<PUDynamicAttributeCurved*>(sorted.get())->getControlPoints();
    // Fatal on purpose of the next line: indexing a shorter list would be undefined behaviour
    // instead of a failed check.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(unsorted.getControlPoints()[0].x, 1.0f);

    // The default sine starts at 0 and peaks at 1 at time 0.25, which is a quarter of a period of
    // 1.
    PUDynamicAttributeOscillate sine;
    EXPECT_NEAR(sine.getValue(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(sine.getValue(0.25f), 1.0f, 1e-6f);
    // The square type is not a plain two-level wave. Time 0 gives -1, but 0.125, an eighth of the
    // period, gives sin(pi / 4) = 0.7071 rather than 1. Callers that expect only -1 and 1 would be
    // wrong.
    PUDynamicAttributeOscillate square;
    square.setOscillationType(PUOscillationType::OSCT_SQUARE);
    EXPECT_FLOAT_EQ(square.getValue(0.0f), -1.0f);
    EXPECT_NEAR(square.getValue(0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(square.getValue(0.125f), 0.70710677f, 1e-5f);
    // Without an attribute the evaluator hands back the default passed as the last argument, so
    // callers need no null check of their own.
    EXPECT_FLOAT_EQ(PUDynamicAttributeEvaluator::evaluate(nullptr, 1.0f, 42.0f), 42.0f);
}

// The points are spread evenly over 0 to 1, so with three of them 0.5 falls exactly on the second.
// The remaining calls use times and indices outside the valid range, which must resolve to a
// defined point.
TEST(PUDynamicAttributeTest, TheSplinePassesThroughItsPointsAndNeverReadsPastThem)
{
    PUHermiteSpline spline;
    spline.addPoint(Vec3(0, 0, 0));
    spline.addPoint(Vec3(1, 1, 0));
    spline.addPoint(Vec3(2, 0, 0));
    expectNear(spline.interpolate(0.5f), {1, 1, 0}, 1e-6f, "middle");
    expectNear(spline.interpolate(1.0f), {2, 0, 0}, 1e-6f, "end");
    expectNear(spline.interpolate(0.0f), {0, 0, 0}, 1e-6f, "start");
    expectNear(spline.interpolate(7.0f), {2, 0, 0}, 1e-6f, "past the end");
    // NaN fails every ordered comparison, so a clamp written with such comparisons can let it
    // through to the index calculation. The expected result is the first point.
    expectNear(spline.interpolate(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0}, 1e-6f, "nan");
    // The overload with an index takes a segment and a fraction within it. A segment that does not
    // exist gives the last point, whatever the fraction.
    expectNear(spline.interpolate(9u, 0.5f), {2, 0, 0}, 1e-6f, "segment past the end");
    // The expected zero vector equals the first point of this spline, so this check does not tell
    // a zero result from a fallback to the first point.
    expectNear(spline.getPoint(40), {0, 0, 0}, 1e-6f, "point past the end");
    EXPECT_EQ(PUHermiteSpline().interpolate(0.5f), Vec3());
}

// ---- Emitters ---------------------------------------------------------------------------------------------

class PUComponentTest : public Particle3DTest
{
protected:
    // Runs the base set-up first, then builds the smallest tree the components need: a system with
    // one technique as its child. The tests attach emitters, affectors and observers to the
    // technique and call them directly, without running whole frames.
    void SetUp() override
    {
        Particle3DTest::SetUp();
        system = RefPtr<PUParticleSystem3D>(PUParticleSystem3D::create());
        technique = PUParticleSystem3D::create();
        system->addChild(technique);
    }

    RefPtr<PUParticleSystem3D> system;
    // A bare pointer: the technique is reached through its parent, so it must not be used once
    // system is released or the child is removed.
    PUParticleSystem3D* technique = nullptr;
};

// Covers three ways a rate becomes a whole number of particles: a fraction carried from frame to
// frame, a single burst, and rates that cannot be turned into a count.
TEST_F(PUComponentTest, RatesCarryTheirRemainderAndBurstsEmitOnce)
{
    PUPointEmitter* emitter = PUPointEmitter::create();
    technique->addEmitter(emitter);
    emitter->notifyStart();
    unsigned int total = 0;
    std::vector<unsigned int> first;
    for (int i = 0; i < 100; ++i)
    {
        // The expected numbers fit a default rate of 10 per second: each frame adds 0.16, six
        // frames make 0.96 and still request nothing, and the seventh reaches 1.12 and requests
        // one. Over 100 frames, 1.6 seconds, that makes 16. Dropping the remainder each frame
        // would emit nothing at all.
        const unsigned int requested = emitter->calculateRequestedParticles(0.016f);
        if (i < 7)
            first.push_back(requested);
        total += requested;
    }
    EXPECT_EQ(first, (std::vector<unsigned int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(total, 16u);

    PUPointEmitter* burst = PUPointEmitter::create();
    technique->addEmitter(burst);
    burst->setDynEmissionRate(PUDynamicAttributeFixed::make(25.0f));
    // With forced emission the rate is a count, not a count per second. All 25 come in the first
    // call although 0.1 seconds at that rate would be 2.5, and later calls give 0.
    burst->setForceEmission(true);
    burst->notifyStart();
    EXPECT_EQ(burst->calculateRequestedParticles(0.1f), 25u);
    EXPECT_EQ(burst->calculateRequestedParticles(0.1f), 0u);

    // Converting a negative, NaN or infinite float to an unsigned integer is undefined when the
    // value does not fit, so such rates have to be caught before the conversion and count as 0.
    for (float rate :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        PUPointEmitter* odd = PUPointEmitter::create();
        technique->addEmitter(odd);
        odd->setDynEmissionRate(PUDynamicAttributeFixed::make(rate));
        odd->notifyStart();
        EXPECT_EQ(odd->calculateRequestedParticles(1.0f), 0u) << rate;
    }
}

// Drives the emitter through its on and off phases by hand. At 10 particles per second and steps
// of 0.1 each step is worth one particle, so a step without a request means that emission is off.
TEST_F(PUComponentTest, DurationsAndRepeatDelaysSwitchEmissionOffAndOn)
{
    PUPointEmitter* emitter = PUPointEmitter::create();
    technique->addEmitter(emitter);
    emitter->setDynEmissionRate(PUDynamicAttributeFixed::make(10.0f));
    emitter->setDynDuration(PUDynamicAttributeFixed::make(2.0f));
    emitter->setDynRepeatDelay(PUDynamicAttributeFixed::make(1.0f));
    emitter->notifyStart();
    std::vector<bool> emitting;
    for (int i = 0; i < 40; ++i)
    {
        // Each pass keeps the order of a frame: the request comes first, then the post update with
        // the same time step.
        emitting.push_back(emitter->calculateRequestedParticles(0.1f) > 0);
        emitter->postUpdateEmitter(0.1f);
    }
    // Two seconds are steps 0 to 19 and the one second of delay is about steps 20 to 29, after
    // which emission resumes. Steps 20, 30 and 31 are not checked: 0.1f is not exact, so a summed
    // time can cross its limit a step early or late.
    EXPECT_TRUE(emitting[0]);
    EXPECT_TRUE(emitting[19]);
    EXPECT_FALSE(emitting[21]);
    EXPECT_FALSE(emitting[29]);
    EXPECT_TRUE(emitting[32]);

    // This one has a duration but no repeat delay. After 25 steps, 2.5 seconds, the 2 seconds are
    // over, and the emitter counts as finished instead of waiting for another round.
    PUPointEmitter* once = PUPointEmitter::create();
    technique->addEmitter(once);
    once->setDynDuration(PUDynamicAttributeFixed::make(2.0f));
    once->notifyStart();
    for (int i = 0; i < 25; ++i)
    {
        (void)once->calculateRequestedParticles(0.1f);
        once->postUpdateEmitter(0.1f);
    }
    EXPECT_TRUE(once->isFinished());
}

// Initialises particles through the whole emission path and checks which setting wins: a range
// over a single value, and an own size over the default size of the technique.
TEST_F(PUComponentTest, AnglesColoursCellsAndSizesOfEmittedParticles)
{
    PUPointEmitter* emitter = PUPointEmitter::create();
    technique->addEmitter(emitter);
    emitter->setDynAngle(PUDynamicAttributeFixed::make(0.0f));
    emitter->setParticleDirection(Vec3(0, 0, 1));
    emitter->setParticleColor(Vec4(1, 0, 0, 1));
    emitter->setParticleColorRangeStart(Vec4(0, 0, 0, 1));
    emitter->setParticleColorRangeEnd(Vec4(0, 0, 1, 1));
    emitter->setParticleTextureCoordsRangeStart(2);
    emitter->setParticleTextureCoordsRangeEnd(4);
    emitter->setDynParticleWidth(PUDynamicAttributeFixed::make(5.0f));
    emitter->notifyStart();
    std::vector<std::uint16_t> cells;
    // The lowest, middle and highest 32-bit draws. The cell range 2 to 4 includes both ends, so
    // three cells share the draws: 0 gives 2, one half gives 3, and the maximum must give 4, not
    // 5.
    for (std::uint32_t draw : {0u, 0x80000000u, 0xffffffffu})
    {
        auto particle = makeParticle();
        // Only the width is set on the emitter. The height of 7 must survive, which shows that
        // each dimension is overridden on its own while ownDimensions covers the particle as a
        // whole.
        particle->height = 7.0f;
        // The same draw is queued six times, so the result does not depend on which property takes
        // its random number first.
        random.queueNext32({draw, draw, draw, draw, draw, draw});
        emitter->initParticleForEmission(particle.get());
        expectNear(puNormalised(particle->direction), {0, 0, 1}, 1e-6f, "angle 0 keeps the direction");
        // The range wins over the single colour.
        EXPECT_FLOAT_EQ(particle->color.x, 0.0f);
        EXPECT_TRUE(particle->ownDimensions);
        EXPECT_FLOAT_EQ(particle->width, 5.0f);
        EXPECT_FLOAT_EQ(particle->height, 7.0f);
        cells.push_back(particle->textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<std::uint16_t>{2, 3, 4}));

    PUPointEmitter* plain = PUPointEmitter::create();
    technique->addEmitter(plain);
    // Without a size of its own the emitter falls back to the default width of the technique times
    // its scale: 4 * 2 = 8. The particle is then not marked as having its own dimensions.
    technique->setDefaultWidth(4.0f);
    plain->notifyRescaled(Vec3(2, 2, 2));
    auto particle = makeParticle();
    plain->initParticleForEmission(particle.get());
    EXPECT_FLOAT_EQ(particle->width, 8.0f);
    EXPECT_FALSE(particle->ownDimensions);
}

// Takes each shape on its own and asks for positions directly, with scripted draws or with
// randomness switched off, so that the places can be computed by hand.
TEST_F(PUComponentTest, ShapeEmittersPlaceTheirParticles)
{
    KLPUBoxEmitter* box = KLPUBoxEmitter::create();
    technique->addEmitter(box);
    box->setWidth(10.0f);
    box->setHeight(0.0f);
    box->setDepth(0.0f);
    for (float u : {0.0f, 0.5f, 0.999f})
    {
        // The box is centred on the emitter, so a draw u maps to -5 + 10 * u: 0 gives -5, 0.5
        // gives 0 and 0.999 gives 4.99. Three equal draws keep the check independent of the order
        // of the axes.
        random.queueUniform({u, u, u});
        auto particle = makeParticle();
        box->initParticlePosition(particle.get());
        EXPECT_NEAR(particle->position.x, -5.0f + 10.0f * u, 1e-3f);
        EXPECT_FLOAT_EQ(particle->position.y, 0.0f);
    }

    PUCircleEmitter* circle = PUCircleEmitter::create();
    technique->addEmitter(circle);
    circle->setRadius(1.0f);
    circle->setRandom(false);
    circle->setStep(0.1f);
    circle->notifyStart();
    // Counts from 1 because the circle advances its angle before it places a particle: the first
    // one sits at 0.1, not at 0. With the default normal the circle lies in the xz plane.
    for (int i = 1; i <= 3; ++i)
    {
        auto particle = makeParticle();
        circle->initParticlePosition(particle.get());
        const float angle = 0.1f * static_cast<float>(i);
        expectNear(particle->position, {std::cos(angle), 0.0f, std::sin(angle)}, 1e-4f, "circle step");
    }
    // A normal exactly opposite to the y axis needs a half turn, for which a cross product gives
    // no axis. The expected axis is x. The sign is dropped because a quaternion and its negative
    // describe the same rotation.
    circle->setNormal(Vec3(0, -1, 0));
    const Quaternion flipped = circle->getCircleOrientation();
    EXPECT_NEAR(std::fabs(flipped.x), 1.0f, 1e-6f);
    // A zero normal has no direction to turn to, so the orientation must be the identity rather
    // than the result of normalising a zero vector.
    circle->setNormal(Vec3(0, 0, 0));
    const Quaternion unturned = circle->getCircleOrientation();
    EXPECT_NEAR(unturned.w, 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(unturned.x) + std::fabs(unturned.y) + std::fabs(unturned.z), 0.0f, 1e-6f);

    PUPositionEmitter* positions = PUPositionEmitter::create();
    technique->addEmitter(positions);
    positions->addPosition(Vec3(1, 0, 0));
    positions->addPosition(Vec3(0, 2, 0));
    positions->addPosition(Vec3(0, 0, 3));
    positions->setRandomized(false);
    positions->setDynEmissionRate(PUDynamicAttributeFixed::make(100.0f));
    positions->notifyStart();
    // The rate asks for 100, but in sequential mode there are only as many particles as positions.
    // Each position is used once, in the order it was added, and afterwards the request drops to
    // 0.
    EXPECT_EQ(positions->calculateRequestedParticles(1.0f), 3u);
    for (const Vec3& expected : positions->getPositions())
    {
        auto particle = makeParticle();
        positions->initParticlePosition(particle.get());
        expectNear(particle->position, expected, 1e-6f, "sequential position");
    }
    EXPECT_EQ(positions->calculateRequestedParticles(1.0f), 0u);

    PUSphereSurfaceEmitter* sphere = PUSphereSurfaceEmitter::create();
    technique->addEmitter(sphere);
    sphere->setRadius(10.0f);
    sphere->setAutoDirection(true);
    sphere->setDynAngle(PUDynamicAttributeFixed::make(0.0f));
    // The draws pick some point on the sphere. The checks hold for any such point: its distance
    // from the centre is the radius, and with an angle of 0 the direction points straight outward.
    // Normalising both vectors takes speed and radius out of the comparison.
    random.queueUniform({0.9f, 0.5f, 0.5f});
    auto particle = makeParticle();
    sphere->initParticleForEmission(particle.get());
    EXPECT_NEAR(particle->position.length(), 10.0f, 1e-3f);
    expectNear(puNormalised(particle->direction), puNormalised(particle->position), 1e-4f, "outward");

    PUMeshSurfaceEmitter* mesh = PUMeshSurfaceEmitter::create();
    technique->addEmitter(mesh);
    mesh->notifyStart();
    EXPECT_EQ(mesh->calculateRequestedParticles(1.0f), 0u);
    // Naming a mesh is enough to make the emitter request particles, even when there is no
    // triangle to place them on. Placement then leaves the position untouched, so callers must
    // give the particle a usable position beforehand.
    mesh->setMeshName("rock.obj", true);
    EXPECT_GT(mesh->calculateRequestedParticles(1.0f), 0u);
    auto kept = makeParticle(Vec3(3, 4, 5));
    mesh->initParticlePosition(kept.get());
    expectNear(kept->position, {3, 4, 5}, 0.0f, "no triangle: the record keeps its position");
}

// Walks the line from start to end with scripted step lengths, then checks that it stays finished
// until the next start.
TEST_F(PUComponentTest, TheLineEmitterStepsAlongItsSegmentAndStopsAtItsEnd)
{
    PULineEmitter* line = PULineEmitter::create();
    technique->addEmitter(line);
    line->setEnd(Vec3(0, 10, 0));
    line->setMinIncrement(1.0f);
    line->setMaxIncrement(2.0f);
    line->setDynEmissionRate(PUDynamicAttributeFixed::make(100.0f));
    // Preparing rescales: the steps scale by |(1, 1, 1)| and lie between the two increments.
    technique->prepare();
    line->notifyStart();
    const float scale = std::sqrt(3.0f);
    // A negative value marks that no particle has been placed yet. It cannot clash with a real
    // position, since the line runs from y = 0 upwards.
    float previous = -1.0f;
    int emitted = 0;
    // A draw of 0 gives the smallest step, 1 the largest. Times the scale of 1.732, the particles
    // land at 0, 1.73, 5.20, 7.79, 9.53 and 12.99.
    random.queueUniform({0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f});
    // At a rate of 100 a step of 0.01 seconds is worth one particle per pass. The limit of 20 ends
    // the loop even if the line never reports its end.
    for (int i = 0; i < 20 && line->calculateRequestedParticles(0.01f) > 0; ++i)
    {
        auto particle = makeParticle();
        line->initParticlePosition(particle.get());
        EXPECT_FLOAT_EQ(particle->position.x, 0.0f);
        if (previous < 0.0f)
            EXPECT_FLOAT_EQ(particle->position.y, 0.0f) << "the first particle starts the line";
        else
        {
            EXPECT_GE(particle->position.y - previous, scale - 1e-4f);
            EXPECT_LE(particle->position.y - previous, 2.0f * scale + 1e-4f);
        }
        previous = particle->position.y;
        ++emitted;
    }
    // Steps of 1, 2, 1.5, 1, 2 (times the scale) reach the end on the fifth: six particles, then none.
    EXPECT_EQ(emitted, 6);
    // The end is tested after a step, not before it, so the last particle may overshoot: here it
    // lies at 12.99 on a line of length 10.
    EXPECT_GE(previous, 10.0f);
    EXPECT_EQ(line->calculateRequestedParticles(1.0f), 0u);
    // The finished state survives further requests, however long their time step, and only a new
    // start clears it.
    line->notifyStart();
    EXPECT_GT(line->calculateRequestedParticles(1.0f), 0u) << "a new start steps again";
}

// ---- Affectors --------------------------------------------------------------------------------------------

TEST_F(PUComponentTest, SpecialisationScalesTheForceByTheParticlesAge)
{
    PULinearForceAffector* force = PULinearForceAffector::create();
    technique->addAffector(force);
    force->setForceVector(Vec3(0, -10, 0));
    // The call that prepares the affector comes before any particle is affected, with the same
    // time step. In the adding mode the force then counts as -10 * 0.5 = -5.
    force->preUpdateAffector(0.5f);
    auto still = makeParticle();
    force->affectParticle(still.get(), 0.5f);
    expectNear(still->direction, {0, -5, 0}, 1e-6f, "add");
    force->setAffectSpecialisation(PUAffector::AffectSpecialisation::AFSP_TTL_INCREASE);
    // An age of 2 in a lifetime of 10 is a fraction of 0.2, so the -5 shrinks to -1. The
    // decreasing variant uses the complement, 0.8. Without a particle the factor is a neutral 1.
    auto young = makeParticle(Vec3(), 10.0f, 2.0f);
    force->affectParticle(young.get(), 0.5f);
    expectNear(young->direction, {0, -1, 0}, 1e-6f, "time fraction 0.2");
    EXPECT_FLOAT_EQ(force->getSpecialisationFactor(nullptr), 1.0f);
    force->setAffectSpecialisation(PUAffector::AffectSpecialisation::AFSP_TTL_DECREASE);
    EXPECT_FLOAT_EQ(force->getSpecialisationFactor(young.get()), 0.8f);

    // Averaging takes the plain force, not force times time: (10 + 0) / 2 = 5 and (0 - 10) / 2 =
    // -5. The step of 7 passed below therefore makes no difference.
    force->setForceApplication(PUBaseForceAffector::ForceApplication::FA_AVERAGE);
    auto moving = makeParticle();
    moving->direction = Vec3(10, 0, 0);
    force->affectParticle(moving.get(), 7.0f);
    expectNear(moving->direction, {5, -5, 0}, 1e-6f, "average");
}

TEST_F(PUComponentTest, ForceAffectorsPullSwirlAndSpeedUp)
{
    PUSineForceAffector* sine = PUSineForceAffector::create();
    technique->addAffector(sine);
    // Each limit also moves the current frequency. Setting a maximum of 2 below the minimum of 3
    // is accepted, and the frequency follows the limit set last.
    sine->setFrequencyMin(3.0f);
    EXPECT_FLOAT_EQ(sine->getFrequency(), 3.0f);
    sine->setFrequencyMax(2.0f);
    EXPECT_FLOAT_EQ(sine->getFrequency(), 2.0f);

    PUGravityAffector* gravity = PUGravityAffector::create();
    technique->addAffector(gravity);
    gravity->preUpdateAffector(0.1f);
    // At distance 0 the pull has no direction, and dividing by the distance would give NaN. The
    // tolerance of 0 demands an untouched direction.
    auto onTop = makeParticle(gravity->getDerivedPosition());
    gravity->affectParticle(onTop.get(), 0.1f);
    expectNear(onTop->direction, {0, 0, 0}, 0.0f, "gravity at its own position");
    auto away = makeParticle(Vec3(10, 0, 0));
    gravity->affectParticle(away.get(), 1.0f);
    EXPECT_LT(away->direction.x, 0.0f);

    PUJetAffector* jet = PUJetAffector::create();
    technique->addAffector(jet);
    // Acceleration times time is 2 * 0.5 = 1, and that share of the direction is added to it, so 3
    // becomes 6. A particle at rest has nothing to scale, so the jet falls back to its initial
    // direction.
    jet->setDynAcceleration(PUDynamicAttributeFixed::make(2.0f));
    auto moving = makeParticle();
    moving->direction = Vec3(0, 3, 0);
    jet->affectParticle(moving.get(), 0.5f);
    expectNear(moving->direction, {0, 6, 0}, 1e-6f, "jet doubles");
    auto resting = makeParticle();
    resting->initialDirection = Vec3(1, 0, 0);
    jet->affectParticle(resting.get(), 0.5f);
    expectNear(resting->direction, {1, 0, 0}, 1e-6f, "jet from rest");

    PUVortexAffector* vortex = PUVortexAffector::create();
    technique->addAffector(vortex);
    vortex->preUpdateAffector(0.5f);
    auto turning = makeParticle(Vec3(1, 2, 3));
    turning->direction = Vec3(4, 5, 6);
    vortex->affectParticle(turning.get(), 0.5f);
    expectNear(turning->position, {1, 2, 3}, 1e-5f, "zero axis keeps the position");
    expectNear(turning->direction, {4, 5, 6}, 1e-5f, "zero axis keeps the direction");
    // The w of a rotation quaternion is the cosine of half the angle, so cos(0.25) stands for a
    // turn of 0.5 in a step of 0.5.
    EXPECT_NEAR(turning->orientation.w, std::cos(0.25f), 1e-5f);
}

// Colliders look one step ahead as well as at the present position, and the two cases are resolved
// differently. The step of 1 second makes the direction equal to the distance travelled.
TEST_F(PUComponentTest, CollidersBounceAndFlow)
{
    PUBoxCollider* box = PUBoxCollider::create();
    technique->addAffector(box);
    box->preUpdateAffector(1.0f);
    // At 60 the particle is still outside, but the next step would take it to 40, inside the box.
    // It is turned round before it enters, so its position needs no correction.
    auto outside = makeParticle(Vec3(0, 0, 60));
    outside->direction = Vec3(0, 0, -20);
    box->affectParticle(outside.get(), 1.0f);
    expectNear(outside->position, {0, 0, 60}, 1e-5f, "not moved back");
    EXPECT_FLOAT_EQ(outside->direction.z, 20.0f);
    EXPECT_TRUE(outside->hasEventFlags(PUParticle3D::PEF_COLLIDED));
    // This one is already inside. It first goes back by one step, 40 + 20 = 60, and is then turned
    // round; flipping the direction alone would leave it in the box for another test.
    auto inside = makeParticle(Vec3(0, 0, 40));
    inside->direction = Vec3(0, 0, -20);
    box->affectParticle(inside.get(), 1.0f);
    expectNear(inside->position, {0, 0, 60}, 1e-5f, "moved back by one step");
    EXPECT_FLOAT_EQ(inside->direction.z, 20.0f);

    // Flowing replaces the bounce. With a friction of 0 nothing of this head-on movement is left,
    // so the particle stops instead of turning back.
    box->setCollisionType(PUBaseCollider::CollisionType::CT_FLOW);
    box->setFriction(0.0f);
    auto flowing = makeParticle(Vec3(0, 0, 60));
    flowing->direction = Vec3(0, 0, -20);
    box->affectParticle(flowing.get(), 1.0f);
    expectNear(flowing->direction, {0, 0, 0}, 1e-6f, "flow without friction");

    PUPlaneCollider* plane = PUPlaneCollider::create();
    technique->addAffector(plane);
    plane->setNormal(Vec3(0, 1, 0));
    plane->preUpdateAffector(1.0f);
    // From 5 with a speed of -10 the next step would end at -5, below the plane, so the bounce
    // happens in this call.
    auto falling = makeParticle(Vec3(0, 5, 0));
    falling->direction = Vec3(0, -10, 0);
    plane->affectParticle(falling.get(), 1.0f);
    EXPECT_GT(falling->direction.y, 0.0f);
    EXPECT_TRUE(falling->hasEventFlags(PUParticle3D::PEF_COLLIDED));

    PUSphereCollider* sphere = PUSphereCollider::create();
    technique->addAffector(sphere);
    sphere->setRadius(10.0f);
    // The sphere collider reports no hit for the box type of intersection, even though the
    // particle at distance 5 is well within the radius of 10.
    sphere->setIntersectionType(PUBaseCollider::IntersectionType::IT_BOX);
    sphere->preUpdateAffector(1.0f);
    auto near = makeParticle(Vec3(0, 0, 5));
    sphere->affectParticle(near.get(), 1.0f);
    EXPECT_FALSE(near->hasEventFlags(PUParticle3D::PEF_COLLIDED));
}

// Covers affectors that depend on the age of the particle or on the particle handled before it.
// For the second kind the order of calls is part of the input.
TEST_F(PUComponentTest, ColourAlignFollowAndPathAffectors)
{
    PUColorAffector* colour = PUColorAffector::create();
    technique->addAffector(colour);
    colour->addColor(0.0f, Vec4(1, 0, 0, 1));
    colour->addColor(1.0f, Vec4(0, 0, 1, 1));
    // Age 1 of 2 is halfway between red at 0 and blue at 1, hence 0.5 in both channels.
    auto half = makeParticle(Vec3(), 2.0f, 1.0f);
    colour->affectParticle(half.get(), 0.1f);
    EXPECT_FLOAT_EQ(half->color.x, 0.5f);
    EXPECT_FLOAT_EQ(half->color.z, 0.5f);
    // Multiplying combines the colour of the map with the initial colour of the particle, so that
    // one has to be set first.
    colour->setColorOperation(PUColorAffector::ColorOperation::CAO_MULTIPLY);
    auto red = makeParticle(Vec3(), 2.0f, 0.0f);
    red->initialColor = Vec4(1, 0, 0, 1);
    colour->affectParticle(red.get(), 0.1f);
    EXPECT_FLOAT_EQ(red->color.x, 1.0f);
    EXPECT_FLOAT_EQ(red->color.z, 0.0f);
    // A lifetime of 0 makes the age fraction 0 / 0, which is NaN. It must not reach the colour.
    auto nanAge = makeParticle(Vec3(), 0.0f, 0.0f);
    colour->affectParticle(nanAge.get(), 0.1f);
    EXPECT_FALSE(std::isnan(nanAge->color.x));

    PUAlignAffector* align = PUAlignAffector::create();
    technique->addAffector(align);
    align->setResize(true);
    auto first = makeParticle(Vec3(0, 0, 0));
    auto second = makeParticle(Vec3(0, 4, 0));
    // There is no earlier particle to align to at the start of a frame, so the first one is
    // announced before the others are handled.
    align->onFirstParticle(first.get(), 0.1f);
    align->affectParticle(first.get(), 0.1f);
    align->affectParticle(second.get(), 0.1f);
    // Resizing stretches the particle over the gap of 4 to its predecessor. The orientation holds
    // the unit direction back to it, (0 - 4) / 4 = -1 in y.
    EXPECT_FLOAT_EQ(second->height, 4.0f);
    EXPECT_FLOAT_EQ(second->orientation.y, -1.0f);

    PUParticleFollower* follower = PUParticleFollower::create();
    technique->addAffector(follower);
    follower->preUpdateAffector(0.1f);
    auto leader = makeParticle(Vec3(0, 0, 0));
    auto behind = makeParticle(Vec3(30, 0, 0));
    auto close = makeParticle(Vec3(15, 0, 0));
    follower->onFirstParticle(leader.get(), 0.1f);
    follower->affectParticle(leader.get(), 0.1f);
    // Each particle follows the one handled just before it, not the leader. This one is pulled
    // from 30 to 9.999; the next, at 15, is then only about 5 away and stays. Measured from the
    // leader it would be 15 away, so swapping the calls changes the result.
    follower->affectParticle(behind.get(), 0.1f);
    follower->affectParticle(close.get(), 0.1f);
    expectNear(leader->position, {0, 0, 0}, 0.0f, "first stays");
    EXPECT_NEAR(behind->position.x, 9.999f, 1e-3f);
    EXPECT_NEAR(close->position.x, 15.0f, 1e-4f) << "within the distance: left alone";

    PUPathFollower* path = PUPathFollower::create();
    technique->addAffector(path);
    // A single point gives no path to move along, so the particle keeps its own position and does
    // not jump to the point.
    path->addPoint(Vec3(5, 5, 5));
    auto walker = makeParticle(Vec3(1, 1, 1), 2.0f, 1.0f);
    path->affectParticle(walker.get(), 0.1f);
    expectNear(walker->position, {1, 1, 1}, 1e-6f, "one point never moves");
    PUPathFollower* endless = PUPathFollower::create();
    technique->addAffector(endless);
    endless->addPoint(Vec3(0, 0, 0));
    endless->addPoint(Vec3(10, 0, 0));
    // Two points make a real path, and the lifetime of 0 again gives an age fraction of 0 / 0,
    // which must not end up in the position.
    auto lifeless = makeParticle(Vec3(1, 1, 1), 0.0f, 0.0f);
    endless->affectParticle(lifeless.get(), 0.1f);
    EXPECT_FALSE(std::isnan(lifeless->position.x));
}

// Repeats each affector over several steps, since the limits checked here, such as the last cell,
// a size of 0 or a full turn, are met only after some time.
TEST_F(PUComponentTest, TextureAnimatorAndScaleAffectors)
{
    PUTextureAnimator* animator = PUTextureAnimator::create();
    technique->addAffector(animator);
    // Cells 0 to 3 share the lifetime of 2 seconds, so each lasts 0.5 seconds, which is two steps
    // of 0.25.
    animator->setTextureCoordsStart(0);
    animator->setTextureCoordsEnd(3);
    animator->setStartRandom(false);
    auto particle = makeParticle(Vec3(), 2.0f, 0.0f);
    animator->initParticleForEmission(particle.get());
    std::vector<std::uint16_t> cells;
    for (int i = 0; i < 8; ++i)
    {
        animator->preUpdateAffector(0.25f);
        animator->affectParticle(particle.get(), 0.25f);
        cells.push_back(particle->textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<std::uint16_t>{0, 0, 1, 1, 2, 2, 3, 3}));

    // An end before the start is one cell, without a division by zero.
    PUTextureAnimator* backwards = PUTextureAnimator::create();
    technique->addAffector(backwards);
    backwards->setTextureCoordsStart(5);
    backwards->setTextureCoordsEnd(2);
    backwards->setStartRandom(false);
    auto stuck = makeParticle(Vec3(), 2.0f, 0.0f);
    backwards->initParticleForEmission(stuck.get());
    backwards->preUpdateAffector(0.5f);
    backwards->affectParticle(stuck.get(), 0.5f);
    EXPECT_EQ(stuck->textureCoordsCurrent, 5);

    PUScaleAffector* scale = PUScaleAffector::create();
    technique->addAffector(scale);
    // Each step takes off 10 * 0.1 = 1, so a width of 5 would reach 0 after five steps and -5
    // after ten. The size has to stay positive.
    scale->setDynScaleXYZ(PUDynamicAttributeFixed::make(-10.0f));
    auto shrinking = makeParticle();
    shrinking->width = shrinking->height = shrinking->depth = 5.0f;
    for (int i = 0; i < 10; ++i)
        scale->affectParticle(shrinking.get(), 0.1f);
    EXPECT_GT(shrinking->width, 0.0f);
    EXPECT_LT(shrinking->width, 5.0f);

    PUScaleVelocityAffector* velocity = PUScaleVelocityAffector::create();
    technique->addAffector(velocity);
    velocity->setDynScaleVelocity(PUDynamicAttributeFixed::make(-50.0f));
    // Each step takes off 5, so 100 is used up after 20 steps and the other 20 would push it to
    // -100. Stopping at the flip keeps the rest between 0 and one step of 5.
    velocity->setStopAtFlip(true);
    auto fast = makeParticle();
    fast->direction = Vec3(100, 0, 0);
    for (int i = 0; i < 40; ++i)
        velocity->affectParticle(fast.get(), 0.1f);
    EXPECT_GE(fast->direction.x, 0.0f);
    EXPECT_LT(fast->direction.x, 5.0f);

    PUTextureRotator* rotator = PUTextureRotator::create();
    technique->addAffector(rotator);
    // Ten steps of 0.1 at speed 10 add up to 10, more than a full turn of about 6.28, so the angle
    // must be wrapped to pass. The speed is set before the particle is initialised.
    rotator->setRotationSpeed(PUDynamicAttributeFixed::make(10.0f));
    auto spinning = makeParticle();
    rotator->initParticleForEmission(spinning.get());
    for (int i = 0; i < 10; ++i)
        rotator->affectParticle(spinning.get(), 0.1f);
    EXPECT_LT(spinning->zRotation, 2.0f * kPi);
}

// Mostly edge settings: a time step of 0, no octaves and a movement frequency of 0. Each affector
// gets its preparing call before it touches a particle.
TEST_F(PUComponentTest, LineRandomiserAndForceFieldAffectors)
{
    PULineAffector* line = PULineAffector::create();
    technique->addAffector(line);
    line->setTimeStep(0.0f); // a step of 0 must not hang the frame
    line->preUpdateAffector(1.0f);
    auto stay = makeParticle(Vec3(1, 2, 3));
    line->affectParticle(stay.get(), 1.0f);
    line->postUpdateAffector(1.0f);
    expectNear(stay->position, {1, 2, 3}, 1e-6f, "drift 0 keeps the position");

    PURandomiser* randomiser = PURandomiser::create();
    technique->addAffector(randomiser);
    randomiser->setMaxDeviationX(1.0f);
    randomiser->setTimeStep(0.5f);
    randomiser->preUpdateAffector(0.1f);
    // The first draw is at the end of its range, so the deviation in x cannot cancel out. The
    // randomiser acts in its first frame already, although 0.1 is shorter than its time step of
    // 0.5.
    random.queueUniform({1.0f, 0.5f, 0.5f});
    auto jittered = makeParticle();
    randomiser->affectParticle(jittered.get(), 0.1f);
    randomiser->postUpdateAffector(0.1f);
    EXPECT_NE(jittered->direction.x, 0.0f);

    PUForceFieldAffector* field = PUForceFieldAffector::create();
    technique->addAffector(field);
    field->setOctaves(0);
    field->prepare();
    field->preUpdateAffector(0.1f);
    auto calm = makeParticle();
    field->affectParticle(calm.get(), 0.1f);
    expectNear(calm->direction, {0, 0, 0}, 0.0f, "no octaves, no force");
    PUForceFieldAffector* wide = PUForceFieldAffector::create();
    technique->addAffector(wide);
    // A frequency of 0 must not turn into a division by zero, and the particle at 300 with a
    // movement of 500 strains the lookup. Only the absence of NaN is checked, not the size of the
    // force.
    wide->setMovementFrequency(0.0f);
    wide->setMovement(Vec3(500, 0, 0));
    wide->prepare();
    wide->preUpdateAffector(0.1f);
    auto far = makeParticle(Vec3(300, 0, 0));
    wide->affectParticle(far.get(), 0.1f);
    EXPECT_FALSE(std::isnan(far->direction.x));
}

// ---- Observers and handlers ------------------------------------------------------------------------------

TEST_F(PUComponentTest, ObserversCompareAndObserveAtTheirInterval)
{
    using Comparison = PUObserver::ComparisonOperator;
    PUOnVelocityObserver* velocity = PUOnVelocityObserver::create();
    technique->addObserver(velocity);
    // The velocity scale applies to the threshold too: 10 * 2 = 20 for an initial velocity of 1.
    // Equality has some tolerance, so a speed of 20.1 matches and 25 does not.
    technique->setParticleSystemScaleVelocity(2.0f);
    velocity->setCompare(Comparison::CO_EQUALS);
    velocity->setThreshold(10.0f);
    auto at = makeParticle();
    at->initialVelocity = 1.0f;
    at->direction = Vec3(20.1f, 0, 0);
    EXPECT_TRUE(velocity->observe(at.get(), 0.1f));
    at->direction = Vec3(25, 0, 0);
    EXPECT_FALSE(velocity->observe(at.get(), 0.1f));
    EXPECT_FALSE(velocity->observe(nullptr, 0.1f));

    PUOnCountObserver* count = PUOnCountObserver::create();
    technique->addObserver(count);
    count->setCompare(Comparison::CO_LESS_THAN);
    count->setThreshold(3);
    count->notifyStart();
    std::vector<bool> fired;
    for (int i = 0; i < 4; ++i)
    {
        auto emitted = makeParticle();
        // The count rises with emitted particles, so each one needs this flag. Counting comes
        // before comparing: 1 and 2 are below 3, while the third particle already compares 3 with
        // 3 and fails.
        emitted->setEventFlags(PUParticle3D::PEF_EMITTED);
        fired.push_back(count->observe(emitted.get(), 0.1f));
    }
    EXPECT_EQ(fired, (std::vector<bool>{true, true, false, false}));

    PUOnRandomObserver* chance = PUOnRandomObserver::create();
    technique->addObserver(chance);
    chance->setThreshold(0.5f);
    // A draw above the threshold fires, here 0.9 against 0.5. The decision needs no particle, so
    // null is accepted, unlike in the velocity observer.
    random.queueUniform({0.9f});
    EXPECT_TRUE(chance->observe(nullptr, 0.1f));
}

// Runs several handlers on the same particle in turn, so later values build on earlier ones, and
// then runs them without a particle.
TEST_F(PUComponentTest, HandlersActOnTheirParticleAndDoNothingWithoutOne)
{
    PUDoScaleEventHandler* scale = PUDoScaleEventHandler::create();
    auto particle = makeParticle(Vec3(), 5.0f, 0.0f);
    // With a step of 0.5 both types change their value by a tenth, but in opposite directions: the
    // default type shortens the life left from 5 to 4.5, while the velocity type raises 10 to 11.
    scale->handle(technique, particle.get(), 0.5f);
    EXPECT_FLOAT_EQ(particle->timeToLive, 4.5f);
    scale->setScaleType(PUDoScaleEventHandler::ScaleType::ST_VELOCITY);
    particle->direction = Vec3(10, 0, 0);
    scale->handle(technique, particle.get(), 0.5f);
    EXPECT_FLOAT_EQ(particle->direction.x, 11.0f);

    PUDoExpireEventHandler* expire = PUDoExpireEventHandler::create();
    // Expiring only sets the life left to 0. The particle itself remains, which is why the freeze
    // handler can still work on it.
    expire->handle(technique, particle.get(), 0.1f);
    EXPECT_FLOAT_EQ(particle->timeToLive, 0.0f);
    PUDoFreezeEventHandler* freeze = PUDoFreezeEventHandler::create();
    freeze->handle(technique, particle.get(), 0.1f);
    EXPECT_TRUE(particle->frozen);
    // Nothing is compared afterwards: the check passes if no handler dereferences the null
    // particle.
    for (PUEventHandler* handler : std::initializer_list<PUEventHandler*>{
             scale, expire, freeze, PUDoPlacementParticleEventHandler::create(),
             PUDoAffectorEventHandler::create()})
        handler->handle(technique, nullptr, 0.1f);

    // A handler of a technique without a system finds nothing and does nothing.
    RefPtr<PUParticleSystem3D> alone(PUParticleSystem3D::create());
    PUDoAffectorEventHandler* affect = PUDoAffectorEventHandler::create();
    affect->setAffectorName("missing");
    affect->handle(alone.get(), particle.get(), 0.1f);
    PUDoStopSystemEventHandler::create()->handle(alone.get(), particle.get(), 0.1f);
}

} // namespace
} // namespace kiln::testing
