/*
 * Maps motor, limit and spring records kept in degrees onto a revolute kit joint. CreateJoint
 * fills a whole descriptor and passes it through the base's FinalizeJointDesc and LoadOrCreate,
 * while the setters store a record first and then push that part to a live kit joint. The three
 * use switches exist both as bools and as bits in the kit's flags, so one changed without a kit
 * joint takes effect at the next CreateJoint.
 */
#include "Runtime/Dynamics/HingeJoint.h"

#include <cmath>
#include <utility>

#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(HingeJoint, false)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

namespace
{
// Inverse of DegreesToKit, about 57.3: a kit angle of 1.5708 reads back as 90.
constexpr float kRadiansToDegrees = 0.5f / 3.1415927f * 360.0f;

kit::KitMotorDesc KitMotor(const JointMotor& motor)
{
    return kit::KitMotorDesc{DegreesToKit(motor.targetVelocity), motor.force, motor.freeSpin != 0};
}

kit::KitSpringDesc KitSpring(const JointSpring& spring)
{
    return kit::KitSpringDesc{spring.spring, spring.damper, DegreesToKit(spring.targetPosition)};
}

// A NaN bound is out of range too: it takes its own side's end (-360 for the lower, 360 for the
// upper), so that side is left open rather than sending NaN to the kit's solver.
float ClampHingeLimit(float degrees, float nanBound)
{
    // The range test is negated because NaN fails both comparisons; testing for below or above the
    // range would let it through.
    if (!(degrees >= -360.0f && degrees <= 360.0f))
    {
        LogMessage("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.", 0, "", __LINE__,
                   kLogError, 0, 0);
        if (std::isnan(degrees))
            return nanBound;
        return degrees < -360.0f ? -360.0f : 360.0f;
    }
    return degrees;
}
}

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Where a transfer reads by position, this order and the Align after each bool are the data
    // layout, so a moved line changes what stored joints load as.
    TransferConnectedBody(transfer);
    TransferAnchorAndAxis(transfer);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreakLimits(transfer);
}

kit::KitJointLimitPairDesc HingeJoint::ConvertHingeLimits(const JointLimits& limits)
{
    kit::KitJointLimitPairDesc pair;
    pair.low = kit::KitJointLimitDesc{DegreesToKit(ClampHingeLimit(limits.min, -360.0f)), limits.minBounce, limits.minHardness};
    pair.high = kit::KitJointLimitDesc{DegreesToKit(ClampHingeLimit(limits.max, 360.0f)), limits.maxBounce, limits.maxHardness};
    // Reversed limits are swapped as whole records, so bounce and hardness stay with their angle:
    // min 90 with bounce 0.5 and max -45 give a high of 90 degrees that still has bounce 0.5.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

void HingeJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // A limit angle that is not a number opens its side when converted for the kit, as a script's
    // does; its bounce has no such meaning.
    ZeroNonFinite({&m_Limits.minBounce, &m_Limits.maxBounce});
    ZeroNonFinite(m_Spring);
    ZeroNonFinite(m_Motor);
}

void HingeJoint::CreateJoint()
{
    kit::KitJointDesc desc = SavedOrDefaultDesc(kit::kJointRevolute);
    desc.revolute.motor = KitMotor(m_Motor);
    desc.revolute.limit = ConvertHingeLimits(m_Limits);
    desc.revolute.spring = KitSpring(m_Spring);
    // Assigned rather than or-ed in, so a bit saved from the running joint does not outlive its
    // bool being turned off.
    desc.revolute.flags = (m_UseMotor ? unsigned(kit::kRevoluteMotorEnabled) : 0u) | (m_UseLimits ? unsigned(kit::kRevoluteLimitEnabled) : 0u) |
                          (m_UseSpring ? unsigned(kit::kRevoluteSpringEnabled) : 0u);
    if (FinalizeJointDesc(desc, 0))
        LoadOrCreate(desc);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    if (Refused("HingeJoint.motor", motor))
        return;
    m_Motor = motor;
    if (m_Joint != nullptr)
        m_Joint->setMotor(KitMotor(m_Motor));
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    // An angle out of range, NaN included, is clamped for the kit (with its own message).
    if (Refused("HingeJoint.limits", {limits.minBounce, limits.minHardness, limits.maxBounce, limits.maxHardness}))
        return;
    // The record is stored as given and clamped only on the way to the kit: a max of 400 reads
    // back as 400 while the kit gets 360 degrees in radians.
    m_Limits = limits;
    if (m_Joint != nullptr)
    {
        m_Joint->setLimits(ConvertHingeLimits(m_Limits));
        m_Joint->setMotor(KitMotor(m_Motor));
    }
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    if (Refused("HingeJoint.spring", spring))
        return;
    m_Spring = spring;
    if (m_Joint != nullptr)
        m_Joint->setSpring(KitSpring(m_Spring));
}

// Changes one bit and keeps the others. Without a kit joint nothing happens here, which is why
// callers store their bool as well.
void HingeJoint::SetFlag(unsigned flag, bool on)
{
    if (m_Joint != nullptr)
        m_Joint->setFlags(on ? (m_Joint->getFlags() | flag) : (m_Joint->getFlags() & ~flag));
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlag(kit::kRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlag(kit::kRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlag(kit::kRevoluteSpringEnabled, use);
}

float HingeJoint::GetVelocity() const
{
    return m_Joint != nullptr ? m_Joint->getVelocity() * kRadiansToDegrees : 0.0f;
}

float HingeJoint::GetAngle() const
{
    return m_Joint != nullptr ? m_Joint->getAngle() * kRadiansToDegrees : 0.0f;
}
