#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "extensions/particle3d/PUAffector.h"

namespace kiln
{

// Multi-octave improved Perlin noise: the sum over the octaves of amplitude × |noise(frequency × p)|,
// the frequency doubling and the amplitude multiplied by the persistence from one octave to the next.
class PUNoise3D
{
public:
    PUNoise3D() = default;
    virtual ~PUNoise3D() = default;

    // Stores the settings and fills the permutation table.
    void initialise(std::uint16_t octaves, double frequency, double amplitude, double persistence);
    double noise(double x, double y, double z) const;

private:
    double octave(double x, double y, double z) const;

    std::array<int, 512> _p{};
    std::uint16_t _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
};

enum class PUForceFieldType : int
{
    FF_REALTIME_CALC = 0,
    FF_MATRIX_CALC = 1,
};

// How a field finds the force at a point of its box.
class PUForceFieldCalculationFactory
{
public:
    PUForceFieldCalculationFactory() = default;
    PUForceFieldCalculationFactory(const PUForceFieldCalculationFactory&) = delete;
    PUForceFieldCalculationFactory& operator=(const PUForceFieldCalculationFactory&) = delete;
    virtual ~PUForceFieldCalculationFactory() = default;

    virtual void generate(unsigned int forceFieldSize, std::uint16_t octaves, double frequency,
                          double amplitude, double persistence, const Vec3& worldSize) = 0;
    // The force at a position relative to the box's smallest corner.
    virtual void determineForce(const Vec3& position, Vec3& force, float delta) = 0;

    // Each setter regenerates with the stored settings.
    virtual void setOctaves(std::uint16_t octaves);
    virtual std::uint16_t getOctaves() const { return _octaves; }
    virtual void setFrequency(double frequency);
    virtual double getFrequency() const { return _frequency; }
    virtual void setAmplitude(double amplitude);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setPersistence(double persistence);
    virtual double getPersistence() const { return _persistence; }
    // Regenerates (for a size other than 0); the size is not kept.
    virtual void setForceFieldSize(unsigned int forceFieldSize);
    virtual unsigned int getForceFieldSize() const { return 1; }
    // A zero size changes nothing.
    virtual void setWorldSize(const Vec3& worldSize);
    virtual const Vec3& getWorldSize() const { return _worldSize; }

protected:
    void regenerate();

    PUNoise3D _noise;
    std::uint16_t _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _mapScale;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    Vec3 _mappedPosition;
};

// Samples the noise's gradient for every particle in every frame.
class PURealTimeForceFieldCalculationFactory : public PUForceFieldCalculationFactory
{
public:
    void generate(unsigned int forceFieldSize, std::uint16_t octaves, double frequency, double amplitude,
                  double persistence, const Vec3& worldSize) override;
    // Zero outside the unit cube the box maps to; otherwise the noise differences across ± delta.
    void determineForce(const Vec3& position, Vec3& force, float delta) override;
};

// A noise field filling a box centred on where it was set up.
class PUForceField
{
public:
    PUForceField() = default;
    PUForceField(const PUForceField&) = delete;
    PUForceField& operator=(const PUForceField&) = delete;
    virtual ~PUForceField() = default;

    virtual void initialise(PUForceFieldType type, const Vec3& position, unsigned int forceFieldSize,
                            std::uint16_t octaves, double frequency, double amplitude, double persistence,
                            const Vec3& worldSize);
    virtual void initialiseCalculation(PUForceFieldType type, unsigned int forceFieldSize,
                                       std::uint16_t octaves, double frequency, double amplitude,
                                       double persistence, const Vec3& worldSize);
    virtual std::uint16_t getOctaves() const { return _octaves; }
    virtual void setOctaves(std::uint16_t octaves);
    virtual double getFrequency() const { return _frequency; }
    virtual void setFrequency(double frequency);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setAmplitude(double amplitude);
    virtual double getPersistence() const { return _persistence; }
    virtual void setPersistence(double persistence);
    virtual unsigned int getForceFieldSize() const { return _forceFieldSize; }
    virtual void setForceFieldSize(unsigned int forceFieldSize);
    virtual const Vec3& getWorldSize() const { return _worldSize; }
    virtual void setWorldSize(const Vec3& worldSize);

    // Matrix keeps whatever calculation there is (maybe none); realtime makes a new one.
    void createCalculation(PUForceFieldType type);
    void setForceFieldType(PUForceFieldType type);
    PUForceFieldType getForceFieldType() const { return _forceFieldType; }
    void setForceFieldPositionBase(const Vec3& position) { _forceFieldPositionBase = position; }
    const Vec3& getForceFieldPositionBase() const { return _forceFieldPositionBase; }
    // Zero without a calculation.
    void determineForce(const Vec3& position, Vec3& force, float delta);
    PUForceFieldCalculationFactory* getCalculation() const { return _calculation.get(); }

private:
    std::uint16_t _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    unsigned int _forceFieldSize = 64;
    std::unique_ptr<PUForceFieldCalculationFactory> _calculation;
    Vec3 _forceFieldPositionBase;
    PUForceFieldType _forceFieldType = PUForceFieldType::FF_REALTIME_CALC;
};

// Pushes particles along the gradient of a noise field round the affector, which may sway to and fro.
class PUForceFieldAffector : public PUAffector
{
public:
    [[nodiscard]] static PUForceFieldAffector* create();

    void notifyStart() override;
    void prepare() override;
    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // These pass the value to the field unless generation is suppressed.
    void setForceFieldType(PUForceFieldType type);
    PUForceFieldType getForceFieldType() const { return _forceFieldType; }
    void setOctaves(std::uint16_t octaves);
    std::uint16_t getOctaves() const { return _octaves; }
    void setFrequency(double frequency);
    double getFrequency() const { return _frequency; }
    void setAmplitude(double amplitude);
    double getAmplitude() const { return _amplitude; }
    void setPersistence(double persistence);
    double getPersistence() const { return _persistence; }
    void setForceFieldSize(unsigned int forceFieldSize);
    unsigned int getForceFieldSize() const { return _forceFieldSize; }
    void setWorldSize(const Vec3& worldSize);
    const Vec3& getWorldSize() const { return _worldSize; }

    void setDelta(float delta) { _delta = delta; }
    float getDelta() const { return _delta; }
    void setScaleForce(float scaleForce) { _scaleForce = scaleForce; }
    float getScaleForce() const { return _scaleForce; }
    void setIgnoreNegativeX(bool ignore) { _ignoreNegativeX = ignore; }
    void setIgnoreNegativeY(bool ignore) { _ignoreNegativeY = ignore; }
    void setIgnoreNegativeZ(bool ignore) { _ignoreNegativeZ = ignore; }
    // The sway is on for a non-zero movement, or a positive frequency: the later call decides.
    void setMovement(const Vec3& movement);
    const Vec3& getMovement() const { return _movement; }
    void setMovementFrequency(float frequency);
    float getMovementFrequency() const { return _movementFrequency; }
    bool isMovementSet() const { return _movementSet; }
    void setSuppressGeneration(bool suppress) { _suppressGeneration = suppress; }
    const PUForceField& getForceField() const { return _forceField; }
    const Vec3& getForce() const { return _force; }

protected:
    PUForceFieldAffector() = default;

private:
    PUForceField _forceField;
    PUForceFieldType _forceFieldType = PUForceFieldType::FF_REALTIME_CALC;
    float _delta = 1.0f;
    Vec3 _force;
    float _scaleForce = 400.0f;
    std::uint16_t _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 3.0;
    unsigned int _forceFieldSize = 64;
    Vec3 _worldSize{500.0f, 500.0f, 500.0f};
    bool _ignoreNegativeX = false;
    bool _ignoreNegativeY = false;
    bool _ignoreNegativeZ = false;
    Vec3 _movement{500.0f, 0.0f, 0.0f};
    bool _movementSet = false;
    float _movementFrequency = 5.0f;
    float _movementTime = 0.0f;
    Vec3 _displacement;
    Vec3 _basePosition;
    bool _suppressGeneration = false;
};

// Applies every property with generation suppressed: values reach the field when the affector prepares.
class PUForceFieldAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    static bool translateProperty(PUForceFieldAffector* affector, const PUPropertyAbstractNode* property);
};

} // namespace kiln
