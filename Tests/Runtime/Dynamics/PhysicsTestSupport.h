#pragma once
// The engine started as the player starts it, a physics manager and a time manager per test, and
// a component that records the physics messages its game object receives.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"

// Records "Enter", "Stay", "Exit" (collisions) and "TriggerEnter"... with the other object's name,
// "JointBreak" with the breaking force, "ControllerHit" with the touched object's name and
// "TerrainChanged" with the flags, "ParticleCollision" with the other object's name. A particle
// collision also destroys destroyOnParticleCollision's object at once, as a handler may; a joint
// break tries the same with destroyOnJointBreak's object.
class MessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(MessageRecorder, Component, 215)

public:
    MessageRecorder(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    // Handles OnCollisionStay (report group 2) and OnCollisionEnter/Exit.
    int GetHandledMessageMask() override { return 3; }
    std::vector<std::string> messages;
    int destroyOnParticleCollision = 0;
    int destroyOnJointBreak = 0;
};

// What a Python 3 script printed (empty when it failed), and its printed numbers; RunNumpy has
// numpy imported as np.
std::string RunPython(const std::string& script);
std::vector<double> RunNumpy(const std::string& script);
// The bytes of a hexadecimal text.
std::vector<UInt8> HexBytes(const std::string& hex);
// A new object of the class read from the bytes, with the check that writing it gives them
// back; null (with a failure) for an unknown class. The caller deletes it.
Object* ReadAndRewrite(const std::string& className, const std::vector<UInt8>& bytes);

class ManualTimeManager : public TimeManager
{
public:
    ManualTimeManager(MemLabelId label, ObjectCreationMode mode) : TimeManager(label, mode) {}
    static ManualTimeManager* Create();
    double realTime = 0.0;

protected:
    double GetRealTime() const override { return realTime; }
};

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& Make(const std::string& name, std::initializer_list<const char*> components, const Vector3f& position = Vector3f(0, 0, 0));
    template <class T>
    T& Get(GameObject& gameObject)
    {
        return *gameObject.QueryComponent<T>();
    }
    void Steps(int count);
    static MessageRecorder& Recorder(GameObject& gameObject) { return *gameObject.QueryComponent<MessageRecorder>(); }

    ManualTimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<GameObject*> objects;
};
