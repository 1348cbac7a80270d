// The particle-universe system at run time: start, stop, pause and resume, preparation, emission with its
// spread over the frame, expiry, motion, keep-local, emitted emitters and techniques, clones and copies,
// observers with their handlers, behaviours and listeners.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "extensions/particle3d/PUBehaviour.h"
#include "extensions/particle3d/PUEventHandlers.h"
#include "extensions/particle3d/PUForceAffectors.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PUObservers.h"
#include "extensions/particle3d/PUShapeEmitters.h"
#include "tests/extensions/particle3d/Particle3DTestSupport.h"

namespace kiln::testing
{
namespace
{

// Steps particle systems through time by hand and checks pools, positions and states between the
// steps. A system is built in code by simple or from script text by load, and its child
// techniques, which own the emitters and the pools, are what the tests mostly inspect. The usual
// order is to set up, start the parent system, advance it by fixed steps and then read the
// technique. Rates, lives and speeds are mostly fixed values, so the expected counts and distances
// can be worked out from rate, speed and step.
class PUSystemTest : public Particle3DTest
{
protected:
    // A system with one technique whose point emitter sends `rate` particles a second straight up at
    // speed `speed` for `life` seconds.
    PUParticleSystem3D* simple(unsigned int quota, float rate, float life = 10.0f, float speed = 10.0f)
    {
        RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
        PUParticleSystem3D* t = PUParticleSystem3D::create();
        t->setName("t");
        // The quota goes on the technique, not on the parent, because the technique's pool is the
        // one that emission draws from.
        t->setParticleQuota(quota);
        system->addChild(t);
        PUPointEmitter* emitter = PUPointEmitter::create();
        emitter->setName("e");
        emitter->setDynEmissionRate(PUDynamicAttributeFixed::make(rate));
        emitter->setDynTimeToLive(PUDynamicAttributeFixed::make(life));
        emitter->setDynVelocity(PUDynamicAttributeFixed::make(speed));
        // An angle of zero leaves no spread, so particles move along y only and tests can compare
        // a single coordinate.
        emitter->setDynAngle(PUDynamicAttributeFixed::make(0.0f));
        t->addEmitter(emitter);
        // The reference stored here keeps the system alive after this method returns. The raw
        // pointer handed out is good until the list is cleared.
        systems.push_back(system);
        return system.get();
    }

    // Copies the pointers out of the active list, so a caller can keep them while later frames
    // change the list. They point at pool records: once a particle has expired, its pointer no
    // longer stands for a live one.
    static std::vector<PUParticle3D*> live(PUParticleSystem3D* t)
    {
        std::vector<PUParticle3D*> particles;
        for (const auto& record : t->getVisualPool().getActiveDataList())
            particles.push_back(static_cast<PUParticle3D*>(record.get()));
        return particles;
    }
};

TEST_F(PUSystemTest, AFreshSystemHasTheDocumentedDefaults)
{
    RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
    EXPECT_EQ(system->getState(), ParticleSystem3D::State::STOP);
    EXPECT_TRUE(system->isEnabled());
    EXPECT_EQ(system->getParticleQuota(), 500u);
    EXPECT_EQ(system->getEmittedEmitterQuota(), 50u);
    EXPECT_EQ(system->getEmittedSystemQuota(), 10u);
    EXPECT_FLOAT_EQ(system->getParticleSystemScaleVelocity(), 1.0f);
    EXPECT_FLOAT_EQ(system->getDefaultWidth(), 50.0f);
    EXPECT_FLOAT_EQ(system->getDefaultHeight(), 50.0f);
    EXPECT_FLOAT_EQ(system->getDefaultDepth(), 50.0f);
    EXPECT_FLOAT_EQ(system->getMaxVelocity(), 9999.0f);
    // The cap has a number from the start, and a separate flag tells whether one was set.
    EXPECT_FALSE(system->isMaxVelocitySet());
    EXPECT_EQ(system->getAliveParticleCount(), 0);
}

TEST_F(PUSystemTest, TheQuotaBoundsEmissionAndTheRestAreLost)
{
    PUParticleSystem3D* system = simple(3, 50.0f);
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    advance(system, 0.1f); // asks for 5
    // 50 a second over 0.1 s asks for 5, and the quota lets 3 through.
    EXPECT_EQ(t->getVisualPool().getActiveCount(), 3u);
    EXPECT_EQ(t->getAliveParticleCount(), 3);
    // Three live and none free means the pool holds exactly the quota; it didn't grow to meet the
    // demand.
    EXPECT_EQ(t->getVisualPool().getFreeCount(), 0u);
}

TEST_F(PUSystemTest, ParticlesOfOneFrameAreSpreadOverItsTime)
{
    PUParticleSystem3D* system = simple(10, 40.0f, 10.0f, 10.0f);
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    // Four particles, moved by 0, 0.025, 0.05 and 0.075 s of travel; the frame of their emission moves
    // them no further.
    advance(system, 0.1f);
    const std::vector<PUParticle3D*> particles = live(t);
    ASSERT_EQ(particles.size(), 4u);
    // The index is the order of emission. Speed 10 and a spacing of 0.1 s / 4 = 0.025 s give
    // heights of 0, 0.25, 0.5 and 0.75.
    for (std::size_t i = 0; i < particles.size(); ++i)
        EXPECT_NEAR(particles[i]->position.y, 10.0f * 0.025f * static_cast<float>(i), 1e-4f) << i;
    advance(system, 0.1f);
    // The first particle started at 0 and now gets a whole step: 10 × 0.1 = 1. The pointer taken
    // before this frame still holds, as a life of 10 s is far from over.
    EXPECT_NEAR(particles[0]->position.y, 1.0f, 1e-4f);
}

TEST_F(PUSystemTest, AParticleLivesThroughTheFrameThatUsesUpItsLifeAndExpiresInTheNext)
{
    PUParticleSystem3D* system = simple(5, 10.0f, 0.1f);
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    t->getEmitter("e")->setForceEmission(true); // one burst, then nothing
    // With forced emission the rate acts as the size of the burst: 1 means one particle at once,
    // where 1 a second would give only a tenth of a particle in this frame.
    t->getEmitter("e")->setDynEmissionRate(PUDynamicAttributeFixed::make(1.0f));
    advance(system, 0.1f);
    ASSERT_EQ(t->getVisualPool().getActiveCount(), 1u);
    // The emission frame already uses up the life, 0.1 - 0.1 = 0, yet the particle still counts as
    // active. Only the next frame takes it out.
    EXPECT_FLOAT_EQ(live(t)[0]->timeToLive, 0.0f);
    advance(system, 0.1f);
    EXPECT_EQ(t->getVisualPool().getActiveCount(), 0u);
}

TEST_F(PUSystemTest, StopLetsLiveParticlesFinishAndStartClearsThem)
{
    // A life of 0.35 s spans several frames of 0.1 s, so some particles are sure to be alive when
    // the system is stopped.
    PUParticleSystem3D* system = simple(50, 10.0f, 0.35f);
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    for (int i = 0; i < 3; ++i)
        advance(system, 0.1f);
    const std::size_t before = t->getVisualPool().getActiveCount();
    ASSERT_GT(before, 0u);
    system->stopParticleSystem();
    // The stop was called on the parent and must reach the technique.
    EXPECT_EQ(t->getState(), ParticleSystem3D::State::STOP);
    advance(system, 0.1f);
    // Nothing new is emitted; what lives goes on.
    EXPECT_GT(t->getVisualPool().getActiveCount(), 0u);
    EXPECT_LE(t->getVisualPool().getActiveCount(), before);
    // The technique stays prepared while particles remain, since they still live in its pools.
    EXPECT_TRUE(t->isPrepared());
    // Six more frames are 0.6 s, longer than any particle's 0.35 s, so the pool must run empty.
    // The technique then gives up its prepared state.
    for (int i = 0; i < 6; ++i)
        advance(system, 0.1f);
    EXPECT_EQ(t->getVisualPool().getActiveCount(), 0u);
    EXPECT_FALSE(t->isPrepared());

    system->startParticleSystem();
    advance(system, 0.1f);
    advance(system, 0.1f);
    ASSERT_GT(t->getVisualPool().getActiveCount(), 0u);
    // Starting again while particles are alive clears them within the call itself; no frame is
    // advanced before the check.
    system->startParticleSystem();
    EXPECT_EQ(t->getVisualPool().getActiveCount(), 0u);
}

TEST_F(PUSystemTest, PauseFreezesTimeAndResumeGoesOn)
{
    PUParticleSystem3D* system = simple(50, 10.0f);
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    advance(system, 0.1f);
    const float before = live(t)[0]->position.y;
    system->pauseParticleSystem();
    EXPECT_EQ(system->getState(), ParticleSystem3D::State::PAUSE);
    // The paused step is five times as long as the others, so any time leaking through would show
    // clearly in the position.
    advance(system, 0.5f);
    EXPECT_FLOAT_EQ(live(t)[0]->position.y, before);
    system->resumeParticleSystem();
    // The default life of 10 s keeps the first particle alive throughout, so index 0 is the same
    // particle before and after the pause.
    advance(system, 0.1f);
    EXPECT_GT(live(t)[0]->position.y, before);
}

TEST_F(PUSystemTest, ATechniqueWithoutEmittersOnlyCountsTime)
{
    RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
    PUParticleSystem3D* t = PUParticleSystem3D::create();
    system->addChild(t);
    system->startParticleSystem();
    advance(system, 0.25f);
    advance(system, 0.25f);
    EXPECT_TRUE(t->arePoolsPrepared());
    EXPECT_EQ(t->getVisualPool().getActiveCount(), 0u);
    // 0.25 + 0.25: the clock runs although there is nothing to emit or move.
    EXPECT_FLOAT_EQ(t->getTimeElapsedSinceStart(), 0.5f);
}

TEST_F(PUSystemTest, MaximumVelocityKeepsTheCourseAndCapsTheSpeed)
{
    PUParticleSystem3D* system = simple(5, 10.0f, 10.0f, 100.0f);
    PUParticleSystem3D* t = technique(system);
    // Set on the technique, well below the emitter's speed of 100, so that the cap has to act.
    t->setMaxVelocity(20.0f);
    system->startParticleSystem();
    advance(system, 0.1f);
    // A second frame is needed because particles aren't moved on in the frame that emits them.
    advance(system, 0.1f);
    const PUParticle3D* particle = live(t)[0];
    // The length drops from 100 to 20 while x stays at 0: the direction is shortened, not turned.
    EXPECT_NEAR(particle->direction.length(), 20.0f, 1e-3f);
    EXPECT_NEAR(particle->direction.x, 0.0f, 1e-5f);
}

TEST_F(PUSystemTest, KeepLocalParticlesMoveWithTheirTechnique)
{
    // A speed of zero leaves the technique's own move as the only thing that can shift a particle.
    PUParticleSystem3D* system = simple(5, 10.0f, 10.0f, 0.0f);
    PUParticleSystem3D* t = technique(system);
    t->setKeepLocal(true);
    system->startParticleSystem();
    advance(system, 0.1f);
    // A copy of the value, because the record's position changes in the next frame.
    const Vec3 before = live(t)[0]->position;
    t->setPosition3D(Vec3(5.0f, 0.0f, 0.0f));
    advance(system, 0.1f);
    EXPECT_NEAR(live(t)[0]->position.x, before.x + 5.0f, 1e-4f);
}

TEST_F(PUSystemTest, EmittedEmittersAndTechniquesLiveInTheirOwnPools)
{
    PUParticleSystem3D* system = load("scripts/emitted.pu", R"(system emitted
{
    technique main
    {
        visual_particle_quota 40
        emitted_emitter_quota 3
        emitted_technique_quota 2
        emitter Point carrier
        {
            emission_rate 100
            time_to_live 5
            emits emitter_particle spark
        }
        emitter Point spark
        {
            emission_rate 10
            time_to_live 1
        }
        emitter Point shells
        {
            emission_rate 100
            time_to_live 5
            emits technique_particle shell
        }
    }
    technique shell
    {
        visual_particle_quota 4
        emitter Point inner
        {
            emission_rate 100
        }
    }
}
)");
    // Techniques are picked by their order in the script: 0 is main, the one that emits, and 1
    // would be the shell template.
    PUParticleSystem3D* main = technique(system, 0);
    ASSERT_NE(main, nullptr);
    system->startParticleSystem();
    advance(system, 0.1f);
    advance(system, 0.1f);
    const auto& emitters = main->getEmittedEmitterParticlePool();
    ASSERT_EQ(emitters.size(), 1u);
    // Two frames at 100 a second ask for far more than this, so the emitted emitter quota of 3
    // decides the number. The technique quota of 2 does the same below.
    EXPECT_EQ(emitters.begin()->second->getActiveCount(), 3u);
    const auto& techniques = main->getEmittedSystemParticlePool();
    ASSERT_EQ(techniques.size(), 1u);
    const ParticlePool& shells = *techniques.begin()->second;
    EXPECT_EQ(shells.getActiveCount(), 2u);
    // The spark template itself is marked and emits only through its carriers.
    EXPECT_TRUE(main->getEmitter("spark")->isMarkedForEmission());
    // A particle that stands for a technique carries its own technique object, with its own visual
    // pool. The cast is needed because the pool hands out records of the base type.
    auto* shell = static_cast<PUParticle3D*>(shells.getActiveDataList().front().get())->getTechniqueEntity();
    ASSERT_NE(shell, nullptr);
    // The copied technique runs by itself: its inner emitter fills a pool that main's visual pool
    // knows nothing of.
    EXPECT_GT(shell->getVisualPool().getActiveCount(), 0u);
    EXPECT_GT(main->getVisualPool().getActiveCount(), 0u);
    // The alive count also covers what lives outside the visual pool, hence strictly greater.
    EXPECT_GT(main->getAliveParticleCount(), static_cast<int>(main->getVisualPool().getActiveCount()));
}

// The technique emits copies of itself, so preparing one copy calls for copies inside it, and so
// on without end. Preparation must stop at a depth limit and say so in the log; without the limit
// this test would not finish.
TEST_F(PUSystemTest, TechniquesEmittingTechniquesArePreparedOnlyAFewLevelsDeep)
{
    // Must be in place before the system is loaded and started, or the message would be missed.
    ScopedLogCapture log;
    PUParticleSystem3D* system = load("scripts/recursive.pu", R"(system recursive
{
    technique loop
    {
        visual_particle_quota 1
        emitted_technique_quota 2
        emitter Point self
        {
            emits technique_particle loop
        }
    }
}
)");
    system->startParticleSystem();
    advance(system, 0.1f);
    EXPECT_TRUE(log.contains("levels deep")) << ::testing::PrintToString(log.lines());
}

TEST_F(PUSystemTest, ClonesAndCopiesCarryTheSettingsAndComponents)
{
    PUParticleSystem3D* system = simple(7, 10.0f);
    PUParticleSystem3D* t = technique(system);
    t->setDefaultWidth(3.0f);
    PUGravityAffector* gravity = PUGravityAffector::create();
    gravity->setAffectorType("Gravity");
    t->addAffector(gravity);
    system->startParticleSystem();
    advance(system, 0.1f);
    // Makes sure the source is running with live particles when it is cloned, not merely set up.
    ASSERT_GT(t->getVisualPool().getActiveCount(), 0u);

    RefPtr<PUParticleSystem3D> copy(system->clone());
    PUParticleSystem3D* copied = technique(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getParticleQuota(), 7u);
    EXPECT_FLOAT_EQ(copied->getDefaultWidth(), 3.0f);
    ASSERT_EQ(copied->getEmitters().size(), 1u);
    // The copy has an emitter of its own; sharing one would let a change in either system show up
    // in the other.
    EXPECT_NE(copied->getEmitters()[0].get(), t->getEmitters()[0].get());
    EXPECT_EQ(copied->getAffectorCount(), 1u);

    // Copying into a prepared, running technique takes its particles and records away first.
    t->copyAttributesTo(copied);
    copy->startParticleSystem();
    advance(copy.get(), 0.1f);
    EXPECT_GT(copied->getVisualPool().getActiveCount(), 0u);
    // The same call as before, but now the target is running and has a filled pool.
    t->copyAttributesTo(copied);
    EXPECT_FALSE(copied->isPrepared());
    // Active and free are added up because the records must be gone altogether, not just moved to
    // the free list.
    EXPECT_EQ(copied->getVisualPool().getActiveCount() + copied->getVisualPool().getFreeCount(), 0u);
}

// ---- Listeners and behaviours -----------------------------------------------------------------------------

class CountingListener : public PUListener
{
public:
    // The counters are never reset, so they hold totals for the listener's whole life.
    void particleEmitted(PUParticleSystem3D*, PUParticle3D*) override { ++emitted; }
    void particleExpired(PUParticleSystem3D*, PUParticle3D*) override { ++expired; }
    int emitted = 0;
    int expired = 0;
};

TEST_F(PUSystemTest, ListenersHearEveryEmissionAndExpiryAndLeaveCleanly)
{
    PUParticleSystem3D* system = simple(20, 10.0f, 0.15f);
    PUParticleSystem3D* t = technique(system);
    CountingListener listener;
    t->addListener(&listener);
    // Adding the same listener twice leaves one entry. With two, each emission would be counted
    // double and the total of 5 below would become 10.
    t->addListener(&listener);
    EXPECT_EQ(t->getListeners().size(), 1u);
    system->startParticleSystem();
    for (int i = 0; i < 5; ++i)
        advance(system, 0.1f);
    // Five frames of 0.1 s at 10 a second give one particle each.
    EXPECT_EQ(listener.emitted, 5);
    // A lower bound, because particles from the last frames may still be alive with their 0.15 s.
    EXPECT_GE(listener.expired, 3);
    t->removeListener(&listener);
    EXPECT_TRUE(t->getListeners().empty());

    // Whichever goes first, the other is left without a dangling entry.
    {
        CountingListener shortLived;
        t->addListener(&shortLived);
    }
    // The listener went out of scope while registered, so its destruction must have taken it off
    // the technique's list.
    EXPECT_TRUE(t->getListeners().empty());
    auto survivor = std::make_unique<CountingListener>();
    t->addListener(survivor.get());
    // The opposite order: the technique goes first, while the listener is still registered.
    // Destroying the listener afterwards must not reach for the technique. The system and
    // technique pointers of this test are not usable from here on.
    systems.clear();
    survivor.reset();
}

TEST_F(PUSystemTest, BehaviourTemplatesAreClonedIntoEveryRecordInOrder)
{
    PUParticleSystem3D* system = simple(4, 10.0f);
    PUParticleSystem3D* t = technique(system);
    // The same kind is added twice on purpose: both must arrive in each record, not be merged into
    // one.
    t->addBehaviourTemplate(PUSlaveBehaviour::create());
    t->addBehaviourTemplate(PUSlaveBehaviour::create());
    system->startParticleSystem();
    advance(system, 0.1f);
    // One particle is active and the other records are free. Checking both lists shows that
    // records get their behaviours when the pool is prepared, not when a particle is emitted.
    for (const auto& list : {&t->getVisualPool().getActiveDataList(), &t->getVisualPool().getFreeDataList()})
        for (const auto& record : *list)
        {
            const auto* particle = static_cast<PUParticle3D*>(record.get());
            ASSERT_EQ(particle->behaviours.size(), 2u);
            // Each record needs its own copy, as a behaviour can hold state for one particle, such
            // as the master a slave follows.
            EXPECT_NE(particle->behaviours[0].get(), t->getBehaviourTemplates()[0].get());
        }
}

TEST_F(PUSystemTest, SlaveParticlesFollowTheirMasterAndKeepGoingWhenItExpires)
{
    PUParticleSystem3D* system = load("scripts/slave.pu", R"(system slave
{
    technique master
    {
        visual_particle_quota 5
        emitter Point spray
        {
            emission_rate 10
            time_to_live 0.25
            velocity 10
            angle 0
        }
    }
    technique follower
    {
        visual_particle_quota 5
        behaviour Slave
        {
        }
        emitter Slave slave
        {
            master_technique_name master
            master_emitter_name spray
        }
    }
}
)");
    // The master comes first in the script and the follower second.
    PUParticleSystem3D* master = technique(system, 0);
    PUParticleSystem3D* follower = technique(system, 1);
    system->startParticleSystem();
    for (int i = 0; i < 3; ++i)
        advance(system, 0.1f);
    ASSERT_FALSE(live(follower).empty());
    for (PUParticle3D* slave : live(follower))
    {
        ASSERT_EQ(slave->behaviours.size(), 1u);
        const auto* behaviour = static_cast<PUSlaveBehaviour*>(slave->behaviours[0].get());
        const PUParticle3D* leader = behaviour->getMasterParticle();
        ASSERT_NE(leader, nullptr);
        // On its master, moved by one frame's step along the master's course unless emitted this frame.
        const float behind = slave->position.y - leader->position.y;
        EXPECT_TRUE(std::fabs(behind) < 1e-3f || std::fabs(behind - 1.0f) < 1e-3f) << behind;
        EXPECT_FLOAT_EQ(slave->direction.y, leader->direction.y);
    }
    // With no new masters coming, the youngest, emitted in the third frame with 0.25 s to live, is
    // gone two frames later.
    master->getEmitter("spray")->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        advance(system, 0.1f);
    ASSERT_EQ(master->getVisualPool().getActiveCount(), 0u);
    ASSERT_FALSE(live(follower).empty());
    PUParticle3D* orphan = live(follower)[0];
    // The slave still points at its master's record. The record outlives the particle, so the
    // expired flag can be read from it.
    const PUParticle3D* gone =
        static_cast<PUSlaveBehaviour*>(orphan->behaviours[0].get())->getMasterParticle();
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->hasEventFlags(PUParticle3D::PEF_EXPIRED));
    const float y = orphan->position.y;
    advance(system, 0.1f);
    // Without a live master the slave goes on along the direction it last had: 10 × 0.1 = 1 more.
    EXPECT_NEAR(orphan->position.y, y + 1.0f, 1e-3f);
}

// ---- Observers and handlers
// ---------------------------------------------------------------------------------

TEST_F(PUSystemTest, AnExpiryObserverPlacesNewParticlesWhereTheOldOnesDied)
{
    PUParticleSystem3D* system = load("scripts/placement.pu", R"(system placement
{
    technique t
    {
        visual_particle_quota 20
        emitter Point spray
        {
            emission_rate 10
            time_to_live 0.15
            velocity 10
            angle 0
        }
        emitter Point burst
        {
            emission_rate 0
            time_to_live 5
            velocity 0
        }
        observer OnExpire o
        {
            handler DoPlacementParticle h
            {
                force_emitter burst
                number_of_particles 3
            }
        }
    }
}
)");
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    advance(system, 0.1f);
    // One particle exists after the first frame, 10 × 0.1. Its position is copied because the
    // record won't keep it once the particle has expired.
    const Vec3 dying = live(t)[0]->position;
    // Leaves exactly one particle to die, so the handler runs for a single expiry and the count of
    // 3 is certain.
    t->getEmitter("spray")->setEnabled(false);
    advance(system, 0.1f);
    advance(system, 0.1f);
    std::vector<PUParticle3D*> placed;
    // The placed particles are told apart by their emitter. The burst emitter has a rate of 0, so
    // what it emits can only come from the handler, and its zero velocity keeps the particles
    // where they were placed.
    for (PUParticle3D* particle : live(t))
        if (particle->parentEmitter == t->getEmitter("burst"))
            placed.push_back(particle);
    ASSERT_EQ(placed.size(), 3u);
    // The spray particle died where it was emitted (it expired before its first move).
    for (const PUParticle3D* particle : placed)
        EXPECT_NEAR(particle->position.y, dying.y, 1e-4f);
}

TEST_F(PUSystemTest, StoppingFromAHandlerStopsEveryTechniqueSoftly)
{
    PUParticleSystem3D* system = load("scripts/stopper.pu", R"(system stopper
{
    technique a
    {
        emitter Point e
        {
            emission_rate 10
            time_to_live 0.3
        }
        observer OnCount o
        {
            count_threshold greater_than 1
            handler DoStopSystem h
            {
            }
        }
    }
    technique b
    {
        emitter Point e
        {
            emission_rate 10
            time_to_live 0.3
        }
    }
}
)");
    // Only technique a has the observer, so b is the one that shows whether the stop reaches the
    // whole system.
    PUParticleSystem3D* b = technique(system, 1);
    system->startParticleSystem();
    for (int i = 0; i < 3; ++i)
        advance(system, 0.1f);
    const std::size_t alive = b->getVisualPool().getActiveCount();
    advance(system, 0.1f);
    // The number may fall but not rise: b emits nothing more, and its live particles aren't cut
    // off.
    EXPECT_LE(b->getVisualPool().getActiveCount(), alive);
    for (int i = 0; i < 5; ++i)
        advance(system, 0.1f);
    // Five frames are 0.5 s, longer than the life of 0.3 s. Had either technique gone on emitting
    // 10 a second, some particles would still be alive.
    EXPECT_EQ(system->getAliveParticleCount(), 0);
}

TEST_F(PUSystemTest, DoScaleAndDoEnableComponentAct)
{
    PUParticleSystem3D* system = load("scripts/scaler.pu", R"(system scaler
{
    technique t
    {
        emitter Point e
        {
            emission_rate 10
            time_to_live 5
            velocity 10
            angle 0
        }
        affector Gravity gravity
        {
        }
        observer OnEmission o
        {
            handler DoScale h
            {
                scale_fraction 0.2
                scale_type time_to_live
            }
            handler DoEnableComponent off
            {
                enable_component affector_component gravity false
            }
        }
    }
}
)");
    PUParticleSystem3D* t = technique(system);
    system->startParticleSystem();
    // One long frame emits 5 particles at once. Both handlers hang on the same observer, so an
    // emission sets off the scaling and the switch alike.
    advance(system, 0.5f);
    ASSERT_FALSE(live(t).empty());
    // The handler finds the affector by the kind and name given in the script, and here switches
    // off the component of its own technique.
    EXPECT_FALSE(t->getAffector("gravity")->isEnabled());
    // Emitted with 5 s, aged 0.5 s less a fraction, scaled by 1 - 0.2 × 0.5.
    EXPECT_LT(live(t)[0]->timeToLive, 4.6f);
}

} // namespace
} // namespace kiln::testing
