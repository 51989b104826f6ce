// The bowling scene at 50 Hz for 500 fixed steps: a ball thrown into ten capsule pins on a box
// floor (a collision handler on every pin) and 1,000 spheres, boxes and capsules dropped onto it.
// Microseconds per fixed step (simulation, transform write-back and reports) for the engine, for
// the same scene built directly on Bullet (with Bullet's defaults, and with the engine's friction,
// sleep and solver settings: the same motion, so the same work of Bullet's), and for Godot 3's
// Bullet physics running the peer project in bench/peers/godot-physics (its time per physics
// frame minus an empty scene's).
#include <btBulletDynamicsCommon.h>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "bench/GodotPeer.h"

namespace
{
constexpr int kSteps = 500;
constexpr float kStep = 0.02f;
constexpr int kDropped = 1000;

// What every run builds: the same numbers for the engine, Bullet and the Godot peer's main.gd.
struct Pin
{
    float x, z;
};

std::vector<Pin> PinPositions()
{
    std::vector<Pin> pins;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
            pins.push_back({(i - row * 0.5f) * 0.305f, 18.0f + row * 0.305f * 0.8660254f});
    return pins;
}

// The dropped bodies: a 10 x 10 x 10 grid 1 m apart from y = 2, kinds cycling sphere, box, capsule.
Vector3f DroppedPosition(int i)
{
    return Vector3f(float(i % 10) - 4.5f, 2.0f + float(i / 100), float((i / 10) % 10) - 4.5f);
}

int g_PinHits = 0;

// Counts the collisions a pin is told of.
class PinHandler : public Component
{
    REGISTER_DERIVED_CLASS(PinHandler, Component, 215)

public:
    PinHandler(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass()
    {
        RegisterMessageCallback(kClassID, kOnCollisionEnter, [](Object*, int, MessageData&) { ++g_PinHits; }, kCollisionMessageParameter);
    }
    int GetHandledMessageMask() override { return 2; }
};
IMPLEMENT_CLASS(PinHandler, false)

double EngineMicrosecondsPerStep(int& pinHits)
{
    std::vector<GameObject*> made;
    const auto make = [&](const char* name, std::initializer_list<const char*> components, const Vector3f& position) -> GameObject& {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        gameObject.GetTransformPtr()->SetPosition(position);
        AddComponentsByName(gameObject, components);
        made.push_back(&gameObject);
        return gameObject;
    };
    GameObject& floor = make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 10));
    floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(40, 1, 40));
    for (const Pin& pin : PinPositions())
    {
        GameObject& pinObject = make("Pin", {"CapsuleCollider", "Rigidbody"}, Vector3f(pin.x, 0.19f, pin.z));
        AddComponentUnchecked(pinObject, PinHandler::kClassID, nullptr);
        pinObject.QueryComponent<CapsuleCollider>()->SetRadius(0.06f);
        pinObject.QueryComponent<CapsuleCollider>()->SetHeight(0.38f);
        pinObject.QueryComponent<Rigidbody>()->SetMass(1.5f);
    }
    GameObject& ball = make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.11f, 1));
    ball.QueryComponent<SphereCollider>()->SetRadius(0.11f);
    Rigidbody& ballBody = *ball.QueryComponent<Rigidbody>();
    ballBody.SetMass(7.0f);
    ballBody.SetMaxAngularVelocity(100.0f);
    ballBody.SetVelocity(Vector3f(0, 0, 8));
    for (int i = 0; i < kDropped; ++i)
    {
        const char* kinds[] = {"SphereCollider", "BoxCollider", "CapsuleCollider"};
        GameObject& body = make("Dropped", {kinds[i % 3], "Rigidbody"}, DroppedPosition(i));
        if (i % 3 == 0)
            body.QueryComponent<SphereCollider>()->SetRadius(0.25f);
        else if (i % 3 == 1)
            body.QueryComponent<BoxCollider>()->SetSize(Vector3f(0.5f, 0.5f, 0.5f));
        else
        {
            body.QueryComponent<CapsuleCollider>()->SetRadius(0.2f);
            body.QueryComponent<CapsuleCollider>()->SetHeight(0.6f);
        }
    }
    PhysicsManager& manager = GetPhysicsManager();
    g_PinHits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step)
        manager.FixedStep();
    const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    pinHits = g_PinHits;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        DestroyObjectImmediate(*it);
    return elapsed / kSteps;
}

// How the plain Bullet world is set up: Bullet's defaults with a friction of 0.6, or the
// engine's settings for the scene (its default material's friction of 0.5, its sleep
// thresholds, and its solver's: a skin of 0.01 m as the linear slop, no bounce below 2 m/s, and
// penetration always resolved apart from the velocities), so that Bullet simulates the same
// motion as the engine does.
struct BulletSettings
{
    bool engines = false;
};

// The same bodies in a plain Bullet world; each step copies every body's transform out and
// walks the contact manifolds, as the engine's write-back and reports do.
double BulletMicrosecondsPerStep(int& pinContacts, const BulletSettings& settings)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    if (settings.engines)
    {
        world.getSolverInfo().m_linearSlop = 0.01f;
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = FLT_MAX;
    }
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const auto add = [&](btCollisionShape* shape, float mass, const btVector3& position) -> btRigidBody& {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = settings.engines ? 0.5f : 0.6f;
        info.m_angularDamping = 0.05f;
        if (settings.engines)
        {
            info.m_linearSleepingThreshold = 0.15f;
            info.m_angularSleepingThreshold = 0.14f;
        }
        bodies.emplace_back(new btRigidBody(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    };
    add(new btBoxShape(btVector3(20, 0.5f, 20)), 0.0f, btVector3(0, -0.5f, 10));
    std::vector<const btCollisionObject*> pins;
    for (const Pin& pin : PinPositions())
        pins.push_back(&add(new btCapsuleShape(0.06f, 0.26f), 1.5f, btVector3(pin.x, 0.19f, pin.z)));
    btRigidBody& ball = add(new btSphereShape(0.11f), 7.0f, btVector3(0, 0.11f, 1));
    ball.setLinearVelocity(btVector3(0, 0, 8));
    for (int i = 0; i < kDropped; ++i)
    {
        const Vector3f p = DroppedPosition(i);
        btCollisionShape* shape = i % 3 == 0 ? static_cast<btCollisionShape*>(new btSphereShape(0.25f))
                                  : i % 3 == 1 ? static_cast<btCollisionShape*>(new btBoxShape(btVector3(0.25f, 0.25f, 0.25f)))
                                               : static_cast<btCollisionShape*>(new btCapsuleShape(0.2f, 0.2f));
        add(shape, 1.0f, btVector3(p.x, p.y, p.z));
    }
    std::vector<btTransform> written(bodies.size());
    pinContacts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step)
    {
        world.stepSimulation(kStep, 0, kStep);
        for (size_t b = 0; b < bodies.size(); ++b)
            written[b] = bodies[b]->getWorldTransform();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0)
                continue;
            for (const btCollisionObject* pin : pins)
                if (manifold->getBody0() == pin || manifold->getBody1() == pin)
                    ++pinContacts;
        }
    }
    const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    return elapsed / kSteps;
}

// One run of the peer project: its printed microseconds per physics frame, or a negative value.
double GodotMicrosecondsPerFrame(bool empty)
{
    return RunGodotPeer(KORVA_GODOT_PEER_DIR, 50, empty, "usec_per_physics_frame");
}
}

int main()
{
    InitializeEngineRuntime();
    CreatePersistentManager();
    if (!InitializeEngine())
        return 1;
    PinHandler::RegisterClass();
    Object::InitializeAllClasses();
    PinHandler::InitializeClass();
    InitializeEngineGraphics();
    TimeManager* time = NewObjectWithLabel<TimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(time);
    time->ResetTime();
    SetManagerByIndex(kTimeManagerSlot, time);
    time->SetFixedDeltaTime(kStep);
    PhysicsManager* manager =
        static_cast<PhysicsManager*>(Object::CreateInstanceOfClass(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    manager->ResetToDefaults();
    SetManagerByIndex(kPhysicsManagerSlot, manager);
    manager->AwakeFromLoad(0);

    int pinHits = 0, pinContacts = 0, matchedPinContacts = 0;
    const double engine = EngineMicrosecondsPerStep(pinHits);
    const double bullet = BulletMicrosecondsPerStep(pinContacts, BulletSettings{});
    const double matched = BulletMicrosecondsPerStep(matchedPinContacts, BulletSettings{true});
    const double godotFull = GodotMicrosecondsPerFrame(false);
    const double godotEmpty = GodotMicrosecondsPerFrame(true);

    std::printf("%d fixed steps of %g s: ball, 10 pins with handlers, %d dropped bodies\n", kSteps, kStep, kDropped);
    std::printf("%-52s %12s %10s %10s %10s\n", "scene", "us/step", "vs Bullet", "vs same", "vs Godot");
    const bool haveGodot = godotFull >= 0.0 && godotEmpty >= 0.0;
    const double godot = haveGodot ? godotFull - godotEmpty : 0.0;
    const auto row = [&](const char* name, double value) {
        if (haveGodot)
            std::printf("%-52s %12.1f %9.2fx %9.2fx %9.2fx\n", name, value, value / bullet, value / matched, value / godot);
        else
            std::printf("%-52s %12.1f %9.2fx %9.2fx %10s\n", name, value, value / bullet, value / matched, "-");
    };
    row("engine (write-back and reports)", engine);
    row("Bullet directly (its defaults, friction 0.6)", bullet);
    row("Bullet directly, the engine's settings (\"same\")", matched);
    if (haveGodot)
        row("Godot 3 (physics frame minus empty scene)", godot);
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    std::printf("pin OnCollisionEnter messages: %d; pin contact manifolds walked on Bullet: %d, with the engine's settings %d\n",
                pinHits, pinContacts, matchedPinContacts);
    DeleteObject(manager);
    DeleteObject(time);
    return 0;
}
