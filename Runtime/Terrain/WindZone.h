#pragma once
// A wind zone blows on trees: along its forward axis everywhere (directional) or outwards from its
// position within a radius (spherical), with a pulsing strength. The enabled zones of the scene
// are listed by the wind manager, which sums their effect at a box.
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"

class WindZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(WindZone, Behaviour, 182)
    DECLARE_OBJECT_SERIALIZE()

public:
    WindZone(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    ~WindZone() override;

    void JoinManager() override;
    void LeaveManager() override;

    // (direction × strength, turbulence) of this zone at the box at time t (seconds).
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

private:
    int m_Mode = 0;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
    ListNode<WindZone> m_Node;
};

// The enabled wind zones, in the order they were enabled; other engine parts may walk the list.
class WindManager
{
public:
    static WindManager& Get();
    List<WindZone>& GetZones() { return m_Zones; }
    // The sum of every listed zone's force at the box, at the current time.
    Vector4f ComputeWindForce(const AABB& bounds) const;

private:
    List<WindZone> m_Zones;
};

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}
