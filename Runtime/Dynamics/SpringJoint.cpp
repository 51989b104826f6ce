/*
 * Holds the spring, damper and two distances of a joint and writes them into a kit distance
 * descriptor. CreateJoint fills a saved or default descriptor and makes the joint from it, while
 * each setter refuses or stores its value and runs the same fill through Reload. Creation and
 * later edits therefore give the kit the same settings.
 */
#include "Runtime/Dynamics/SpringJoint.h"

#include <algorithm>
#include <cmath>
#include <utility>


namespace
{
// These four repeat the member initialisers in the header; change both together, or a new joint
// and a reset one would differ.
constexpr float kDefaultMinDistance = 0.0f;
constexpr float kDefaultMaxDistance = 0.5f;
constexpr float kDefaultSpring = 2.0f;
constexpr float kDefaultDamper = 0.2f;
}

IMPLEMENT_CLASS(SpringJoint, false)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor", 2048);
    transfer.Transfer(m_Spring, "m_Spring", 2048);
    transfer.Transfer(m_Damper, "m_Damper", 2048);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 2048);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 2048);
    TransferBreakLimits(transfer);
}

void SpringJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinDistance = kDefaultMinDistance;
    m_MaxDistance = kDefaultMaxDistance;
    m_Spring = kDefaultSpring;
    m_Damper = kDefaultDamper;
}

void SpringJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // As the setters refuse a value that is not finite and keep what they had, a stored value that is not finite keeps
    // the default it was read over.
    for (auto [value, fallback] : {std::pair{&m_Spring, kDefaultSpring}, std::pair{&m_Damper, kDefaultDamper},
                                   std::pair{&m_MinDistance, kDefaultMinDistance}, std::pair{&m_MaxDistance, kDefaultMaxDistance}})
        if (!std::isfinite(*value))
            *value = fallback;
}

void SpringJoint::FillDistanceDesc(kit::KitJointDesc& desc) const
{
    desc.distance.spring.spring = m_Spring;
    desc.distance.spring.damper = m_Damper;
    desc.distance.spring.targetValue = 0.0f;
    // The distances are sorted in the descriptor only: minimum 3 with maximum 0.5 gives the kit
    // 0.5 to 3, while the getters still return 3 and 0.5. Scripts can so change the two in either
    // order.
    desc.distance.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.distance.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // Or-ing keeps flags that a saved descriptor already carries.
    desc.distance.flags |= kit::kDistanceMaxEnabled | kit::kDistanceMinEnabled | kit::kDistanceSpringEnabled;
}

void SpringJoint::CreateJoint()
{
    kit::KitJointDesc desc = SavedOrDefaultDesc(kit::kJointDistance);
    FillDistanceDesc(desc);
    if (FinalizeJointDesc(desc, 0))
        LoadOrCreate(desc);
}

void SpringJoint::SetSpring(float spring)
{
    if (Refused("SpringJoint.spring", {spring}))
        return;
    // Store before Reload: the fill reads the members and rewrites all four values, not just the
    // changed one.
    m_Spring = spring;
    Reload([&](kit::KitJointDesc& desc) { FillDistanceDesc(desc); });
}

void SpringJoint::SetDamper(float damper)
{
    if (Refused("SpringJoint.damper", {damper}))
        return;
    m_Damper = damper;
    Reload([&](kit::KitJointDesc& desc) { FillDistanceDesc(desc); });
}

void SpringJoint::SetMinDistance(float distance)
{
    if (Refused("SpringJoint.minDistance", {distance}))
        return;
    m_MinDistance = distance;
    Reload([&](kit::KitJointDesc& desc) { FillDistanceDesc(desc); });
}

void SpringJoint::SetMaxDistance(float distance)
{
    if (Refused("SpringJoint.maxDistance", {distance}))
        return;
    m_MaxDistance = distance;
    Reload([&](kit::KitJointDesc& desc) { FillDistanceDesc(desc); });
}
