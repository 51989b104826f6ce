#pragma once
// The value records of the joints: the layouts the managed records share word for word, with
// their serialized forms. Angles are degrees; the joints convert them for the kit.
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "Runtime/Serialize/SerializeTraits.h"

struct JointMotor
{
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;
    int freeSpin = 0;  // any nonzero word means free spin

    DECLARE_SERIALIZE_NO_PPTR(JointMotor)
};

struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees for hinges

    DECLARE_SERIALIZE_NO_PPTR(JointSpring)
};

struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;  // not serialized; handed to the kit as it is
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(JointLimits)
};

struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(SoftJointLimit)
};

struct JointDrive
{
    int mode = 0;  // bit 0 position, bit 1 velocity
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(JointDrive)
};

// For values read from a damaged file: each one that is not finite becomes 0, which the kit takes
// as no spring, no force and no limit angle instead of spreading the value through its solver.
inline void ZeroNonFinite(std::initializer_list<float*> values)
{
    for (float* value : values)
        if (!std::isfinite(*value))
            *value = 0.0f;
}
inline void ZeroNonFinite(JointMotor& m) { ZeroNonFinite({&m.targetVelocity, &m.force}); }
inline void ZeroNonFinite(JointSpring& s) { ZeroNonFinite({&s.spring, &s.damper, &s.targetPosition}); }
inline void ZeroNonFinite(SoftJointLimit& l) { ZeroNonFinite({&l.limit, &l.bounciness, &l.spring, &l.damper}); }
// A drive's force limit that is not a number is the default, no limit.
inline void ZeroNonFinite(JointDrive& d)
{
    ZeroNonFinite({&d.positionSpring, &d.positionDamper});
    if (std::isnan(d.maximumForce))
        d.maximumForce = FLT_MAX;
}

template <class TransferFunction>
void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", 2048);
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin", 256);
    // Scripts read the flag as the word's first byte: a saved 256 would be free spin to the kit
    // and not to them.
    if constexpr (TransferFunction::IsReading())
        freeSpin = freeSpin != 0 ? 1 : 0;
}

template <class TransferFunction>
void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 2048);
    transfer.Transfer(damper, "damper", 2048);
    transfer.Transfer(targetPosition, "targetPosition", 2048);
}

template <class TransferFunction>
void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", 2048);
    transfer.Transfer(max, "max", 2048);
    transfer.Transfer(minBounce, "minBounce", 2048);
    transfer.Transfer(maxBounce, "maxBounce", 2048);
}

template <class TransferFunction>
void SoftJointLimit::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit", 2048);
    transfer.Transfer(bounciness, "bounciness", 2048);
    transfer.Transfer(spring, "spring", 2048);
    transfer.Transfer(damper, "damper", 2048);
}

template <class TransferFunction>
void JointDrive::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(mode, "mode", 2048);
    transfer.Transfer(positionSpring, "positionSpring", 2048);
    transfer.Transfer(positionDamper, "positionDamper", 2048);
    transfer.Transfer(maximumForce, "maximumForce", 2048);
}
