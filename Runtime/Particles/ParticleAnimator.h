#pragma once
// Ages, colours, pushes, moves and grows the legacy particles of the emitter on its game object,
// and may destroy the game object once they are all gone.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Particles/ParticleEmitter.h"

// One key of the colour animation: the four bytes as one little-endian word.
struct ParticleAnimatorColor
{
    ColorRGBA32& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        std::uint32_t rgba = color.GetUInt32();
        transfer.Transfer(rgba, "rgba", 1);
        color = ColorRGBA32::FromUInt32(rgba);
    }
};

class ParticleAnimator : public Component
{
    REGISTER_DERIVED_CLASS(ParticleAnimator, Component, 12)
    DECLARE_OBJECT_SERIALIZE()

public:
    ParticleAnimator(MemLabelId label, ObjectCreationMode mode);

    void UpdateAnimator(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);
    bool WillAutoDestructIfNoParticles(const ParticleEmitterState& state) const;
    void AnimateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);
    void GetColorAnimation(ColorRGBAf out[5]) const;
    void SetColorAnimation(const ColorRGBAf colors[5]);
    bool GetAutodestruct() const { return m_Autodestruct != 0; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? 1 : 0; }

    Vector3f worldRotationAxis = Vector3f(0, 0, 0);  // length is the angular speed (radians per second)
    Vector3f localRotationAxis = Vector3f(0, 0, 0);
    Vector3f rndForce = Vector3f(0, 0, 0);
    Vector3f force = Vector3f(0, 0, 0);
    float damping = 1.0f;   // share of the velocity kept per second
    float sizeGrow = 0.0f;  // relative growth per second
    ColorRGBA32 colorAnimation[5];  // from birth to death
    bool doesAnimateColor = true;
    bool stopSimulation = false;

private:
    // 0 off; 1 on and no particle seen yet; 2 on and particles were seen.
    int m_Autodestruct = 0;
};

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                          "colorAnimation[3]", "colorAnimation[4]"};
    for (int i = 0; i < 5; ++i)
    {
        ParticleAnimatorColor key{colorAnimation[i]};
        transfer.Transfer(key, kNames[i], 2048);
    }
    transfer.Transfer(worldRotationAxis, "worldRotationAxis", 0x200000);
    transfer.Transfer(localRotationAxis, "localRotationAxis", 0x200000);
    transfer.Transfer(sizeGrow, "sizeGrow", 2048);
    transfer.Transfer(rndForce, "rndForce", 2048 | 0x200000);
    transfer.Transfer(force, "force", 2048 | 0x200000);
    transfer.Transfer(damping, "damping", 2048);
    // Kept within 0 .. 1; a damaged value that is not a number keeps the velocity, as the default does.
    damping = damping != damping ? 1.0f : (damping < 0.0f ? 0.0f : (damping > 1.0f ? 1.0f : damping));
    transfer.Transfer(stopSimulation, "stopSimulation", 1);
    bool autodestruct = m_Autodestruct != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (TransferFunction::IsReading())
    {
        if (!autodestruct)
            m_Autodestruct = 0;
        else if (m_Autodestruct == 0)
            m_Autodestruct = 1;
    }
}
