#pragma once

// Components that change how a sprite-like node is drawn by giving it a program state of its own: a tint
// of one colour over a washed-out copy of the texture (switched on and off by game code), a duotone
// between two colours by the texture's brightness, and a recorded blur radius. The tint and duotone
// programs are built once per program manager and shared. Main thread only.

#include <cstdint>

#include "engine/base/Color.h"
#include "framework/Kiln/Component.h"

namespace kiln::backend
{
class Program;
}

namespace Velmora::Kiln
{

// The fragment sources of the two programs; both run over the engine's textured, coloured sprite vertex.
extern const char* const TintFragmentShader;
extern const char* const DuotoneFragmentShader;

// The shared programs (borrowed from the program manager; null when the device makes none).
kiln::backend::Program* GetTintProgram();
kiln::backend::Program* GetDuotoneProgram();

class ColorShaderComponent : public QethGames::Kiln::Component<ColorShaderComponent>,
                             public QethGames::Kiln::ILoadable
{
public:
    // Disabled, white. Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ColorShaderComponent* Create();

    // Shown at once when enabled and attached.
    void SetColor(const kiln::Color3B& color);
    // Replaces the owner's program state when attached: the tint, or the default sprite program.
    void SetEnabled(bool enabled);
    void OnLoad() override;

    const kiln::Color3B& GetColor() const { return color_; }
    bool IsEnabled() const { return enabled_; }

private:
    friend struct Creation;
    ColorShaderComponent() = default;

    void Apply();

    kiln::Color3B color_ = kiln::Color3B::WHITE;
    bool enabled_ = false;
};

class GradientShaderComponent : public QethGames::Kiln::Component<GradientShaderComponent>,
                                public QethGames::Kiln::ILoadable
{
public:
    // White to white. Autoreleased; null when allocation or init fails.
    [[nodiscard]] static GradientShaderComponent* Create();

    // Bright texels take the start colour, dark ones the end colour.
    void SetColors(const kiln::Color3B& start, const kiln::Color3B& end);
    // Installs the duotone program and writes the colours.
    void OnLoad() override;

    const kiln::Color3B& GetStartColor() const { return start_; }
    const kiln::Color3B& GetEndColor() const { return end_; }

private:
    friend struct Creation;
    GradientShaderComponent() = default;

    void WriteColors();

    kiln::Color3B start_ = kiln::Color3B::WHITE;
    kiln::Color3B end_ = kiln::Color3B::WHITE;
};

// Records a radius and an on/off switch; it draws nothing differently.
class BlurShaderComponent : public QethGames::Kiln::Component<BlurShaderComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static BlurShaderComponent* Create();

    void SetRadius(float radius) { radius_ = radius; }
    float GetRadius() const { return radius_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    void OnLoad() override {}

private:
    friend struct Creation;
    BlurShaderComponent() = default;

    float radius_ = 0.0f;
    bool enabled_ = false;
};

} // namespace Velmora::Kiln
