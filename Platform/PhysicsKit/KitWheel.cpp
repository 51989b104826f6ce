/*
 * Turns a wheel's ray hits into a suspension load, two tire forces and a new axle speed. All of
 * that happens in step, where the load has to come first because both tire forces scale with it,
 * and the longitudinal force then feeds back into the axle. The result stays in m_Ground and
 * m_Contact for getContact to hand out. A miss clears only m_Ground, so that pointer decides
 * whether the stored contact data counts.
 */
#include "Platform/PhysicsKit/KitWheel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"

namespace kit
{
namespace
{
// Below this ground speed a slip ratio is taken against it instead (standing starts).
constexpr float kMinimumSlipSpeed = 0.1f;

// As a ratio, a slip velocity of 0.05 at standstill gives 0.05 / 0.1 = 0.5 instead of a division
// by zero. The sign is that of the slip velocity, also when rolling backwards.
float Slip(float slipVelocity, float groundSpeed, bool asVelocity)
{
    return asVelocity ? slipVelocity : slipVelocity / std::max(std::fabs(groundSpeed), kMinimumSlipSpeed);
}

// Shrinks x towards 0 by at most amount.
float TowardsZero(float x, float amount)
{
    // Stopping at 0 keeps a brake from reversing the axle: 3 with an amount of 5 gives 0, not -2.
    return x > 0.0f ? std::max(0.0f, x - amount) : std::min(0.0f, x + amount);
}
}

bool KitTireFunctionDesc::isValid() const
{
    // Infinity needs its own test, since an infinite asymptoteSlip would pass the comparisons
    // below.
    const bool finite = std::isfinite(extremumSlip) && std::isfinite(extremumValue) && std::isfinite(asymptoteSlip) &&
                        std::isfinite(asymptoteValue) && std::isfinite(stiffnessFactor);
    // The strict order of the two slips, both above 0, keeps the divisions in evaluate away from
    // zero.
    return finite && extremumSlip > 0.0f && extremumSlip < asymptoteSlip && extremumValue > 0.0f && asymptoteValue > 0.0f &&
           stiffnessFactor >= 0.0f;
}

// A line from 0 up to the extremum, a second line to the asymptote, then flat; negative slip
// mirrors it. With extremum (1, 2), asymptote (2, 1) and stiffness 1, a slip of -1.5 gives 2 - 1 *
// 0.5 = 1.5, returned as -1.5.
float KitTireFunctionDesc::evaluate(float slip) const
{
    const float s = std::fabs(slip);
    float value;
    if (s < extremumSlip)
        value = extremumValue * s / extremumSlip;
    else if (s < asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    else
        value = asymptoteValue;
    return std::copysign(value * stiffnessFactor, slip);
}

bool KitWheelDesc::isValid() const
{
    return longitudalTireForceFunction.isValid() && lateralTireForceFunction.isValid() && suspension.spring >= 0.0f &&
           suspension.damper >= 0.0f && std::isfinite(suspension.targetValue) && std::isfinite(suspensionTravel) &&
           suspensionTravel > 0.0f && std::isfinite(inverseWheelMass) && inverseWheelMass > 0.0f;
}

KitShape* KitWheel::getContact(KitWheelContactData& contact) const
{
    // Without ground the caller's struct is left untouched, so test the returned pointer before
    // reading it.
    if (m_Ground != nullptr)
        contact = m_Contact;
    return m_Ground;
}

void KitWheel::forgetShape(const KitShape& shape)
{
    // m_Ground is a raw pointer that lives until the next step; dropping it here keeps getContact
    // from returning a shape that is gone.
    if (m_Ground == &shape)
        m_Ground = nullptr;
}

void KitWheel::step(float dt, bool applyForces, int wheelsOnActor)
{
    KitActor& actor = m_Shape.getActor();
    const KitScene& scene = actor.getScene();
    const float radius = m_Shape.getRadius();
    const float travel = m_Desc.suspensionTravel;
    const btTransform pose = ToBt(m_Shape.getGlobalPose());
    const btVector3 top = pose.getOrigin();
    const btVector3 up = pose.getBasis().getColumn(1).normalized();
    const float steer = m_Desc.steerAngle;
    // Angle 0 heads along the pose's local +z, and a positive angle turns towards local +x.
    const btVector3 heading = pose.getBasis() * btVector3(std::sin(steer), 0.0f, std::cos(steer));
    const float wheelMass = 1.0f / m_Desc.inverseWheelMass;
    // A solid disc about its axle.
    const float inertia = std::max(0.5f * wheelMass * radius * radius, 1e-12f);

    std::vector<KitRaycastHit> hits;
    // The reach is the bottom of the wheel at full droop, so ground further away counts as being
    // in the air.
    scene.raycastAllShapes(FromBt(top), FromBt(-up), travel + radius, 0xFFFFFFFFu, hits);
    const KitRaycastHit* ground = nullptr;
    for (const KitRaycastHit& hit : hits)
        if (hit.shape != nullptr && &hit.shape->getActor() != &actor && !hit.shape->isTrigger() && scene.shapesMayCollide(m_Shape, *hit.shape) &&
            (ground == nullptr || hit.distance < ground->distance))
            ground = &hit;

    // Cleared before the early return, so an airborne wheel does not report its last ground.
    m_Ground = nullptr;
    if (ground == nullptr)
    {
        if (applyForces)
        {
            // With no tire reaction, only motor and brake act on the axle. The brake comes second
            // so that it can also absorb this step's motor push.
            m_AxleSpeed += m_Desc.motorTorque / inertia * dt;
            m_AxleSpeed = TowardsZero(m_AxleSpeed, m_Desc.brakeTorque / inertia * dt);
        }
        return;
    }

    btRigidBody* body = actor.getBody();
    const btVector3 point = ToBt(ground->worldImpact);
    btVector3 normal = ToBt(ground->worldNormal);
    if (normal.length2() < 1e-12f)
        normal = up;
    normal.normalize();
    KitActor& other = ground->shape->getActor();
    // A kinematic body receives no force and adds no mobility to the limits, yet its velocity is
    // still subtracted below, so a moving platform carries the wheel.
    btRigidBody* otherBody = other.isDynamic() && !other.readBodyFlag(kBodyKinematic) ? other.getBody() : nullptr;

    const btVector3 ownArm = point - body->getCenterOfMassPosition();
    btVector3 velocity = body->getVelocityInLocalPoint(ownArm);
    if (other.isDynamic())
        velocity -= other.getBody()->getVelocityInLocalPoint(point - other.getBody()->getCenterOfMassPosition());

    // How far the wheel hangs below its pose, and how much of the travel is taken up.
    const float hanging = std::clamp(ground->distance - radius, 0.0f, travel);
    // With travel 0.3, radius 0.4 and a hit at 0.5 the wheel hangs 0.1 and the compression is 0.2.
    // A hit nearer than the radius counts as full compression.
    const float compression = travel - hanging;

    // Curve forces times the load, each limited to the impulse that ends its slip within the
    // step (a stiff tire sticks instead of overshooting); the damper likewise never reverses the
    // compression speed, which an explicit damper on a light body would. The wheels of a body all
    // act on the velocity before the step, so each takes its share of the limit.
    const float share = float(std::max(wheelsOnActor, 1));
    // Gives the impulse that changes the relative speed at the point by one unit. Zero mobility
    // gives 0, which makes the limits built on it zero too.
    const auto effectiveMass = [&](const btVector3& direction) {
        float denominator = body->computeImpulseDenominator(point, direction);
        if (otherBody != nullptr)
            denominator += otherBody->computeImpulseDenominator(point, direction);
        return denominator > 0.0f ? 1.0f / denominator : 0.0f;
    };
    const float compressionSpeed = -velocity.dot(up);
    const KitSpringDesc& spring = m_Desc.suspension;
    // Speed times mass over dt is the force that ends the speed in one step: 2 m/s, 100 kg, 4
    // wheels and dt 0.02 allow 2500 N each.
    const float dampingLimit = std::fabs(compressionSpeed) * effectiveMass(up) / share / dt;
    const float damping = std::clamp(spring.damper * compressionSpeed, -dampingLimit, dampingLimit);
    // targetValue is the fraction of the travel at which the spring rests. The floor at 0 is there
    // because the ground cannot pull the wheel down.
    const float load = std::max(0.0f, spring.spring * (compression - spring.targetValue * travel) + damping);

    btVector3 forward = heading - normal * heading.dot(normal);
    // A heading along the normal leaves nothing to normalize; the double cross product still
    // yields a direction within the contact plane.
    if (forward.length2() < 1e-12f)
        forward = up.cross(normal).cross(normal);
    forward.normalize();
    const btVector3 lateral = normal.cross(forward);

    const float groundSpeed = velocity.dot(forward);
    const float sidewaysSpeed = velocity.dot(lateral);
    // Positive when the tread outruns the ground, so a positive force drives the actor forward and
    // slows the axle.
    const float longitudalSlipVelocity = m_AxleSpeed * radius - groundSpeed;
    const float longitudalSlip = Slip(longitudalSlipVelocity, groundSpeed, (m_Desc.wheelFlags & kWheelInputLongitudinalSlipVelocity) != 0);
    const float lateralSlip = Slip(sidewaysSpeed, groundSpeed, (m_Desc.wheelFlags & kWheelInputLateralSlipVelocity) != 0);

    float longitudalForce = m_Desc.longitudalTireForceFunction.evaluate(longitudalSlip) * load;
    // The body is shared, the wheel's own inertia is not.
    const float longitudalMass = 1.0f / (share / std::max(effectiveMass(forward), 1e-12f) + radius * radius / inertia);
    // For the disc, radius² / inertia is 2 / wheelMass. A 20 kg wheel on 100 kg shared by 4 gives
    // 1 / (0.04 + 0.1), about 7.1 kg.
    const float longitudalLimit = std::fabs(longitudalSlipVelocity) * longitudalMass / dt;
    longitudalForce = std::clamp(longitudalForce, -longitudalLimit, longitudalLimit);
    // Negated because the sideways force opposes the sideways motion.
    float lateralForce = -m_Desc.lateralTireForceFunction.evaluate(lateralSlip) * load;
    const float lateralLimit = std::fabs(sidewaysSpeed) * effectiveMass(lateral) / share / dt;
    lateralForce = std::clamp(lateralForce, -lateralLimit, lateralLimit);

    // Recorded before the applyForces test, so a step without forces still reports its contact.
    m_Ground = ground->shape;
    m_Contact.contactPoint = FromBt(point);
    m_Contact.contactNormal = FromBt(normal);
    m_Contact.longitudalDirection = FromBt(forward);
    m_Contact.lateralDirection = FromBt(lateral);
    m_Contact.contactForce = load;
    m_Contact.longitudalSlip = longitudalSlip;
    m_Contact.lateralSlip = lateralSlip;
    m_Contact.longitudalImpulse = longitudalForce * dt;
    m_Contact.lateralImpulse = lateralForce * dt;
    m_Contact.contactPosition = hanging;

    if (!applyForces)
        return;
    const btVector3 force = up * load + forward * longitudalForce + lateral * lateralForce;
    body->applyForce(force, ownArm);
    if (otherBody != nullptr)
    {
        // Bullet does not integrate forces on a sleeping body, so it is woken before it takes the
        // reaction.
        otherBody->activate();
        otherBody->applyForce(-force, point - otherBody->getCenterOfMassPosition());
    }
    m_AxleSpeed += (m_Desc.motorTorque - longitudalForce * radius) / inertia * dt;
    m_AxleSpeed = TowardsZero(m_AxleSpeed, m_Desc.brakeTorque / inertia * dt);
}
}
