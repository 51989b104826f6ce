#pragma once
// The simulation of a wheel shape, run by its scene before each Bullet tick: a ray down the
// suspension finds the ground, the spring and damper push the actor up, and the slips of the tire
// against the ground give the longitudinal and lateral forces through the two tire curves, times
// the suspension's load. The axle turns from motor, brake and the tire's reaction. Bullet's own
// vehicle is a whole car with its own friction model, so the wheel is the kit's.
#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
class KitShape;

class KitWheel
{
public:
    float getSuspensionTravel() const { return m_Desc.suspensionTravel; }
    void setSuspensionTravel(float travel) { m_Desc.suspensionTravel = travel; }
    KitSpringDesc getSuspension() const { return m_Desc.suspension; }
    void setSuspension(const KitSpringDesc& spring) { m_Desc.suspension = spring; }
    KitTireFunctionDesc getLongitudalTireForceFunction() const { return m_Desc.longitudalTireForceFunction; }
    void setLongitudalTireForceFunction(const KitTireFunctionDesc& function) { m_Desc.longitudalTireForceFunction = function; }
    KitTireFunctionDesc getLateralTireForceFunction() const { return m_Desc.lateralTireForceFunction; }
    void setLateralTireForceFunction(const KitTireFunctionDesc& function) { m_Desc.lateralTireForceFunction = function; }
    float getInverseWheelMass() const { return m_Desc.inverseWheelMass; }
    void setInverseWheelMass(float inverseMass) { m_Desc.inverseWheelMass = inverseMass; }
    unsigned getWheelFlags() const { return m_Desc.wheelFlags; }
    void setWheelFlags(unsigned flags) { m_Desc.wheelFlags = flags; }
    float getMotorTorque() const { return m_Desc.motorTorque; }
    void setMotorTorque(float torque) { m_Desc.motorTorque = torque; }
    float getBrakeTorque() const { return m_Desc.brakeTorque; }
    void setBrakeTorque(float torque) { m_Desc.brakeTorque = torque; }
    float getSteerAngle() const { return m_Desc.steerAngle; }
    void setSteerAngle(float radians) { m_Desc.steerAngle = radians; }
    // Radians per second, positive rolling forward.
    float getAxleSpeed() const { return m_AxleSpeed; }
    void setAxleSpeed(float speed) { m_AxleSpeed = speed; }

    // The ground shape of the last step's contact (null in the air), with the contact's data.
    KitShape* getContact(KitWheelContactData& contact) const;

    // Kit internals.
    KitWheel(KitShape& shape, const KitWheelDesc& desc) : m_Shape(shape), m_Desc(desc) {}
    // One step of dt; forces reach the actors only when applyForces. The actor's wheels share
    // the grip limits, so that together they do not overshoot.
    void step(float dt, bool applyForces, int wheelsOnActor);
    void forgetShape(const KitShape& shape);

private:
    KitShape& m_Shape;
    KitWheelDesc m_Desc;
    float m_AxleSpeed = 0.0f;
    KitShape* m_Ground = nullptr;
    KitWheelContactData m_Contact;
};
}
