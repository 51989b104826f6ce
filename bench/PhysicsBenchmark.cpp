// The bowling scene at 50 Hz for 500 fixed steps: a ball thrown into ten capsule pins on a box
// floor (a collision handler on every pin) and 1,000 spheres, boxes and capsules dropped onto it.
// Thread CPU time per fixed step (simulation, transform write-back and reports) for the engine,
// for the same scene built directly on Bullet, and for Godot 3's Bullet physics running the peer
// project in bench/peers/godot-physics (its time per physics frame minus an empty scene's).
//
// Bullet runs the scene twice: with the engine's settings (the same motion, so the same work of
// Bullet's: the goal's ratio) and with Bullet's own defaults. The settings where the two differ
// are listed with what each alone costs on Bullet's defaults: bodies that sleep later are more
// work, not the engine's overhead. Each world reports the work it did (awake bodies and contact
// points per step), which tells whether two worlds compare the same work.
//
// Rounds alternate the worlds; each world's figure is its median round. Given an earlier build of
// this benchmark (--earlier PROGRAM), it runs the engine's rounds of both builds alternately in
// fresh processes and prints them side by side, with a hash of every body's final pose of each.
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "Platform/PhysicsKit/KitScene.h"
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
#include "Tests/Support/ProcessRun.h"
#include "bench/GodotPeer.h"

namespace
{
constexpr int kSteps = 500;
constexpr float kStep = 0.02f;
constexpr int kDropped = 1000;
constexpr int kDefaultRounds = 5;
// Steps a world takes before the next world's turn.
constexpr int kChunk = 20;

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

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One world's run: its time per step and the work its Bullet world did, summed over the steps.
struct Run
{
    double usPerStep = 0.0;
    long long awakeBodies = 0;
    long long contactPoints = 0;
    int pinEvents = 0;
    uint64_t poseHash = 0;
    // Each chunk of steps' time, in the order stepped.
    std::vector<double> chunkSeconds;
};

// Counted between steps, outside the timed part.
void CountWork(const btDiscreteDynamicsWorld& world, Run& run)
{
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (!objects[i]->isStaticOrKinematicObject() && objects[i]->isActive())
            ++run.awakeBodies;
    const btDispatcher& dispatcher = *world.getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        run.contactPoints += const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(m)->getNumContacts();
}

uint64_t HashFloats(uint64_t hash, std::initializer_list<float> values)
{
    for (float value : values)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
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

// A world of the scene, stepped a few steps at a time in turn with the others of a round.
class World
{
public:
    virtual ~World() = default;
    void Steps(int count)
    {
        double chunk = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double start = ThreadSeconds();
            Step();
            chunk += ThreadSeconds() - start;
            CountWork(GetWorld(), m_Run);
        }
        m_Seconds += chunk;
        m_Run.chunkSeconds.push_back(chunk);
    }
    // What the world did over its steps.
    Run Finish()
    {
        m_Run.usPerStep = m_Seconds * 1e6 / kSteps;
        Finished(m_Run);
        return m_Run;
    }

protected:
    virtual void Step() = 0;
    virtual const btDiscreteDynamicsWorld& GetWorld() const = 0;
    virtual void Finished(Run&) {}
    Run m_Run;

private:
    double m_Seconds = 0.0;
};

class EngineWorld : public World
{
public:
    EngineWorld()
    {
        GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 10));
        floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(40, 1, 40));
        for (const Pin& pin : PinPositions())
        {
            GameObject& pinObject = Make("Pin", {"CapsuleCollider", "Rigidbody"}, Vector3f(pin.x, 0.19f, pin.z));
            AddComponentUnchecked(pinObject, PinHandler::kClassID, nullptr);
            pinObject.QueryComponent<CapsuleCollider>()->SetRadius(0.06f);
            pinObject.QueryComponent<CapsuleCollider>()->SetHeight(0.38f);
            pinObject.QueryComponent<Rigidbody>()->SetMass(1.5f);
        }
        GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.11f, 1));
        ball.QueryComponent<SphereCollider>()->SetRadius(0.11f);
        Rigidbody& ballBody = *ball.QueryComponent<Rigidbody>();
        ballBody.SetMass(7.0f);
        ballBody.SetMaxAngularVelocity(100.0f);
        ballBody.SetVelocity(Vector3f(0, 0, 8));
        for (int i = 0; i < kDropped; ++i)
        {
            const char* kinds[] = {"SphereCollider", "BoxCollider", "CapsuleCollider"};
            GameObject& body = Make("Dropped", {kinds[i % 3], "Rigidbody"}, DroppedPosition(i));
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
        g_PinHits = 0;
    }
    ~EngineWorld() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectImmediate(*it);
    }

protected:
    void Step() override { GetPhysicsManager().FixedStep(); }
    const btDiscreteDynamicsWorld& GetWorld() const override { return GetDynamicsScene()->getWorld(); }
    // The pin messages and a hash of every object's pose at the end.
    void Finished(Run& run) override
    {
        run.pinEvents = g_PinHits;
        run.poseHash = 0xCBF29CE484222325ull;
        for (GameObject* object : m_Made)
        {
            const Transform& transform = *object->GetTransformPtr();
            const Vector3f p = transform.GetPosition();
            const Quaternionf q = transform.GetRotation();
            run.poseHash = HashFloats(run.poseHash, {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }

private:
    GameObject& Make(const char* name, std::initializer_list<const char*> components, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        gameObject.GetTransformPtr()->SetPosition(position);
        AddComponentsByName(gameObject, components);
        m_Made.push_back(&gameObject);
        return gameObject;
    }
    std::vector<GameObject*> m_Made;
};

// The engine's settings for the scene where Bullet's defaults differ, each one bit: with all of
// them Bullet simulates the motion the engine does.
enum EngineSetting : unsigned
{
    kFriction = 1u << 0,
    kSleepThresholds = 1u << 1,
    kSleepTime = 1u << 2,
    kLinearSlop = 1u << 3,
    kSplitImpulseAlways = 1u << 4,
    kBounceThreshold = 1u << 5,
    kAngularDrag = 1u << 6,
    kAngularSpeedCap = 1u << 7,
    kCapsuleInertia = 1u << 8,
    kAllEngineSettings = (1u << 9) - 1,
};

struct SettingName
{
    EngineSetting setting;
    const char* engine;
    const char* bullet;
};

constexpr SettingName kSettingNames[] = {
    {kFriction, "contact friction 0.5 (materials' 0.5 averaged)", "0.25 (bodies' 0.5 multiplied)"},
    {kSleepThresholds, "sleeps below 0.15 m/s and 0.14 rad/s", "0.8 m/s and 1 rad/s"},
    {kSleepTime, "sleeps after 0.4 s below them", "2 s"},
    {kLinearSlop, "0.01 m of penetration allowed (skin)", "none"},
    {kSplitImpulseAlways, "every penetration pushed apart aside", "only beyond 0.04 m"},
    {kBounceThreshold, "no bounce below 2 m/s", "0.2 m/s (nothing bounces here)"},
    {kAngularDrag, "angular drag 0.05 (1 - 0.05 dt a step)", "no damping"},
    {kAngularSpeedCap, "spin capped at 7 rad/s (the ball 100)", "no cap"},
    {kCapsuleInertia, "capsules' inertia of the capsule", "of its bounding box"},
};

// The inertia of a solid capsule of the given mass about its centre (axis y): a cylinder of the
// straight part's height and the sphere of its two caps, each cap's centre of mass 3r/8 beyond
// the cylinder's end.
btVector3 CapsuleInertia(float mass, float radius, float height)
{
    const float pi = 3.14159265f;
    const float cylinder = pi * radius * radius * height;
    const float caps = 4.0f / 3.0f * pi * radius * radius * radius;
    const float density = mass / (cylinder + caps);
    const float axial = cylinder * radius * radius * 0.5f + caps * 0.4f * radius * radius;
    const float across = cylinder * (height * height / 12.0f + radius * radius / 4.0f) +
                         caps * (0.4f * radius * radius + height * height / 4.0f + 3.0f * height * radius / 8.0f);
    return btVector3(across, axial, across) * density;
}

// The same bodies in a plain Bullet world with the given engine settings (the rest Bullet's
// defaults); each step copies every body's transform out and walks the contact manifolds, as
// the engine's write-back and reports do.
class BulletWorld : public World
{
public:
    explicit BulletWorld(unsigned settings)
        : m_Settings(settings), m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration)
    {
        m_World.setGravity(btVector3(0, -9.81f, 0));
        if ((settings & kLinearSlop) != 0)
            m_World.getSolverInfo().m_linearSlop = 0.01f;
        if ((settings & kBounceThreshold) != 0)
            m_World.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        if ((settings & kSplitImpulseAlways) != 0)
            m_World.getSolverInfo().m_splitImpulsePenetrationThreshold = FLT_MAX;
        Add(new btBoxShape(btVector3(20, 0.5f, 20)), 0.0f, btVector3(0, -0.5f, 10), 0.0f);
        for (const Pin& pin : PinPositions())
            m_Pins.push_back(&Add(new btCapsuleShape(0.06f, 0.26f), 1.5f, btVector3(pin.x, 0.19f, pin.z), 7.0f));
        btRigidBody& ball = Add(new btSphereShape(0.11f), 7.0f, btVector3(0, 0.11f, 1), 100.0f);
        ball.setLinearVelocity(btVector3(0, 0, 8));
        for (int i = 0; i < kDropped; ++i)
        {
            const Vector3f p = DroppedPosition(i);
            btCollisionShape* shape = i % 3 == 0 ? static_cast<btCollisionShape*>(new btSphereShape(0.25f))
                                      : i % 3 == 1 ? static_cast<btCollisionShape*>(new btBoxShape(btVector3(0.25f, 0.25f, 0.25f)))
                                                   : static_cast<btCollisionShape*>(new btCapsuleShape(0.2f, 0.2f));
            Add(shape, 1.0f, btVector3(p.x, p.y, p.z), 7.0f);
        }
        m_Written.resize(m_Bodies.size());
    }
    ~BulletWorld() override
    {
        for (auto& body : m_Bodies)
            m_World.removeRigidBody(body.get());
    }

protected:
    void Step() override
    {
        // Bullet's time to sleep is a global, which the engine's scenes set to their 0.4 s.
        const float engineSleepTime = gDeactivationTime;
        gDeactivationTime = (m_Settings & kSleepTime) != 0 ? 0.4f : 2.0f;
        // The engine damps and caps the spin of each awake body before the step, as here.
        if ((m_Settings & (kAngularDrag | kAngularSpeedCap)) != 0)
            for (size_t b = 0; b < m_Bodies.size(); ++b)
            {
                btRigidBody& body = *m_Bodies[b];
                if (body.isStaticOrKinematicObject() || !body.isActive())
                    continue;
                btVector3 spin = body.getAngularVelocity();
                if ((m_Settings & kAngularDrag) != 0)
                    spin *= std::max(0.0f, 1.0f - 0.05f * kStep);
                const float speed = spin.length();
                if ((m_Settings & kAngularSpeedCap) != 0 && speed > m_SpeedCaps[b])
                    spin *= m_SpeedCaps[b] / speed;
                body.setAngularVelocity(spin);
            }
        m_World.stepSimulation(kStep, 0, kStep);
        for (size_t b = 0; b < m_Bodies.size(); ++b)
            m_Written[b] = m_Bodies[b]->getWorldTransform();
        for (int m = 0; m < m_Dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = m_Dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0)
                continue;
            for (const btCollisionObject* pin : m_Pins)
                if (manifold->getBody0() == pin || manifold->getBody1() == pin)
                    ++m_Run.pinEvents;
        }
        gDeactivationTime = engineSleepTime;
    }
    const btDiscreteDynamicsWorld& GetWorld() const override { return m_World; }

private:
    btRigidBody& Add(btCollisionShape* shape, float mass, const btVector3& position, float speedCap)
    {
        m_Shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
        {
            const auto* capsule = shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE ? static_cast<btCapsuleShape*>(shape) : nullptr;
            if (capsule != nullptr && (m_Settings & kCapsuleInertia) != 0)
                inertia = CapsuleInertia(mass, capsule->getRadius(), 2.0f * capsule->getHalfHeight());
            else
                shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        // Bullet multiplies the two bodies' frictions: each of sqrt(0.5) makes the engine's 0.5.
        if ((m_Settings & kFriction) != 0)
            info.m_friction = std::sqrt(0.5f);
        if ((m_Settings & kSleepThresholds) != 0)
        {
            info.m_linearSleepingThreshold = 0.15f;
            info.m_angularSleepingThreshold = 0.14f;
        }
        m_Bodies.emplace_back(new btRigidBody(info));
        m_SpeedCaps.push_back(speedCap);
        m_World.addRigidBody(m_Bodies.back().get());
        return *m_Bodies.back();
    }

    unsigned m_Settings;
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    std::vector<std::unique_ptr<btCollisionShape>> m_Shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
    std::vector<float> m_SpeedCaps;
    std::vector<const btCollisionObject*> m_Pins;
    std::vector<btTransform> m_Written;
};

// Steps every world through the scene, a few steps of each in turn, so that every world meets
// the machine's changing load alike; a chunk of steps is long enough to warm the caches.
void Interleaved(const std::vector<World*>& worlds)
{
    for (int step = 0; step < kSteps; step += kChunk)
        for (World* world : worlds)
            world->Steps(std::min(kChunk, kSteps - step));
}

// One run of the peer project: its printed microseconds per physics frame, or a negative value.
double GodotMicrosecondsPerFrame(bool empty)
{
    return RunGodotPeer(KORVA_GODOT_PEER_DIR, 50, empty, "usec_per_physics_frame");
}

std::string LoadAverage()
{
    double one = 0, five = 0, fifteen = 0;
    FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr)
        return "?";
    const int read = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
    std::fclose(file);
    if (read != 3)
        return "?";
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f %.1f %.1f", one, five, fifteen);
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Every round of one world.
struct Rounds
{
    std::vector<Run> runs;
    std::vector<double> Times() const
    {
        std::vector<double> times;
        for (const Run& run : runs)
            times.push_back(run.usPerStep);
        return times;
    }
    double MedianTime() const { return Median(Times()); }
    double Fastest() const
    {
        const std::vector<double> times = Times();
        return *std::min_element(times.begin(), times.end());
    }
    double Slowest() const
    {
        const std::vector<double> times = Times();
        return *std::max_element(times.begin(), times.end());
    }
    // Each chunk of steps at its fastest of the rounds, summed: the rounds with the machine's
    // load taken out as far as it goes (each chunk is the same steps of the same scene).
    double FastestChunks() const
    {
        double seconds = 0.0;
        for (size_t c = 0; c < runs.front().chunkSeconds.size(); ++c)
        {
            double fastest = runs.front().chunkSeconds[c];
            for (const Run& run : runs)
                if (c < run.chunkSeconds.size())
                    fastest = std::min(fastest, run.chunkSeconds[c]);
            seconds += fastest;
        }
        return seconds * 1e6 / kSteps;
    }
};

// A world's median, its rounds' range, its work and the engine's median against it.
void PrintWorld(const char* name, const Rounds& rounds, const Rounds& engine, const char* note)
{
    const Run& run = rounds.runs.front();
    std::printf("%-46s %9.1f %9.1f-%-9.1f %7.1f %9.1f %8.2fx%s\n", name, rounds.MedianTime(), rounds.Fastest(), rounds.Slowest(),
                double(run.awakeBodies) / kSteps, double(run.contactPoints) / kSteps, engine.MedianTime() / rounds.MedianTime(), note);
}

// The engine's ratio to a Bullet world in each round, lowest to highest.
std::vector<double> RoundRatios(const Rounds& engine, const Rounds& bullet)
{
    std::vector<double> ratios;
    for (size_t r = 0; r < engine.runs.size() && r < bullet.runs.size(); ++r)
        ratios.push_back(engine.runs[r].usPerStep / bullet.runs[r].usPerStep);
    std::sort(ratios.begin(), ratios.end());
    return ratios;
}

void PrintRatios(const char* name, const std::vector<double>& ratios)
{
    std::printf("  %-44s", name);
    for (double ratio : ratios)
        std::printf(" %.2fx", ratio);
    std::printf("  (median %.2fx)\n", Median(ratios));
}

int Compare(int rounds)
{
    std::printf("%d fixed steps of %g s: ball, 10 pins with handlers, %d dropped bodies; %d rounds alternating the worlds,\n"
                "thread CPU time per step; load average %s at the start\n",
                kSteps, kStep, kDropped, rounds, LoadAverage().c_str());
    std::fflush(stdout);
    Rounds engine, same, defaults;
    for (int round = 0; round < rounds; ++round)
    {
        EngineWorld engineWorld;
        BulletWorld sameWorld(kAllEngineSettings), defaultsWorld(0);
        // Which world steps first turns each round.
        std::vector<World*> order = {&engineWorld, &sameWorld, &defaultsWorld};
        std::rotate(order.begin(), order.begin() + round % 3, order.end());
        Interleaved(order);
        engine.runs.push_back(engineWorld.Finish());
        same.runs.push_back(sameWorld.Finish());
        defaults.runs.push_back(defaultsWorld.Finish());
    }
    // Each setting alone beside Bullet's defaults, twice, in interleaved rounds: the second
    // defaults' world does the first one's work, so its difference is the rounds' noise.
    constexpr int kSettingRounds = 3;
    const size_t settingWorldCount = std::size(kSettingNames) + 2;
    std::vector<Rounds> settingRounds(settingWorldCount);
    for (int round = 0; round < kSettingRounds; ++round)
    {
        std::vector<std::unique_ptr<BulletWorld>> worlds;
        worlds.push_back(std::make_unique<BulletWorld>(0));
        worlds.push_back(std::make_unique<BulletWorld>(0));
        for (const SettingName& setting : kSettingNames)
            worlds.push_back(std::make_unique<BulletWorld>(setting.setting));
        std::vector<World*> order;
        for (auto& world : worlds)
            order.push_back(world.get());
        Interleaved(order);
        for (size_t w = 0; w < worlds.size(); ++w)
            settingRounds[w].runs.push_back(worlds[w]->Finish());
    }
    const double godotFull = GodotMicrosecondsPerFrame(false);
    const double godotEmpty = GodotMicrosecondsPerFrame(true);

    std::printf("\n%-46s %9s %19s %7s %9s %9s\n", "world", "us/step", "rounds' range", "awake", "contacts", "engine is");
    PrintWorld("engine (write-back and reports)", engine, engine, "");
    PrintWorld("Bullet directly, the engine's settings", same, engine, "  <- the same work (goal <= 1.1x)");
    PrintWorld("Bullet directly, its defaults", defaults, engine, "  <- other settings, below");
    if (godotFull >= 0.0 && godotEmpty >= 0.0)
        std::printf("%-46s %9.1f %19s %7s %9s %8.2fx  (wall time, one run)\n", "Godot 3 (physics frame minus empty scene)",
                    godotFull - godotEmpty, "", "", "", engine.MedianTime() / (godotFull - godotEmpty));
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    std::printf("(awake: dynamic bodies awake per step; contacts: contact points in the manifolds per step)\n");
    std::printf("\nthe engine against each world, round by round:\n");
    PrintRatios("Bullet with the engine's settings", RoundRatios(engine, same));
    PrintRatios("Bullet's defaults", RoundRatios(engine, defaults));
    std::printf("each world's %d-step chunks at their fastest of the rounds: engine %.1f us/step, %.2fx Bullet with its settings "
                "(%.1f), %.2fx Bullet's defaults (%.1f)\n",
                kChunk, engine.FastestChunks(), engine.FastestChunks() / same.FastestChunks(), same.FastestChunks(),
                engine.FastestChunks() / defaults.FastestChunks(), defaults.FastestChunks());

    const Rounds& base = settingRounds[0];
    const auto settingRow = [&](const char* engineName, const char* bulletName, const Rounds& rounds) {
        const Run& run = rounds.runs.front();
        std::printf("  %-48s %-32s %+8.1f%% %7.1f %9.1f\n", engineName, bulletName, 100.0 * (rounds.FastestChunks() / base.FastestChunks() - 1.0),
                    double(run.awakeBodies) / kSteps, double(run.contactPoints) / kSteps);
    };
    std::printf("\nwhere Bullet's defaults differ from the engine's settings, each alone on Bullet's defaults (%d interleaved rounds,\n"
                "chunks at their fastest; the defaults' world: %.1f us/step, %.1f awake, %.1f contacts):\n",
                kSettingRounds, base.FastestChunks(), double(base.runs.front().awakeBodies) / kSteps,
                double(base.runs.front().contactPoints) / kSteps);
    std::printf("  %-48s %-32s %9s %7s %9s\n", "engine", "Bullet's default", "us/step", "awake", "contacts");
    settingRow("(none: the defaults' world again, the noise)", "", settingRounds[1]);
    for (size_t i = 0; i < std::size(kSettingNames); ++i)
        settingRow(kSettingNames[i].engine, kSettingNames[i].bullet, settingRounds[i + 2]);
    std::printf("  (the settings' costs need not add up: one changes how the pile settles for the others)\n");

    bool samePoses = true;
    for (const Run& run : engine.runs)
        samePoses = samePoses && run.poseHash == engine.runs.front().poseHash;
    std::printf("\npin OnCollisionEnter messages: %d; pin contact manifolds walked on Bullet, its defaults %d, the engine's settings %d\n",
                engine.runs.front().pinEvents, defaults.runs.front().pinEvents, same.runs.front().pinEvents);
    std::printf("engine's pose hash %016llx%s; load average %s at the end\n", static_cast<unsigned long long>(engine.runs.front().poseHash),
                samePoses ? " in every round" : ", NOT the same in every round", LoadAverage().c_str());
    return samePoses ? 0 : 1;
}

// One engine round, printed for a comparing process to read.
int PrintEngineRound()
{
    EngineWorld world;
    for (int step = 0; step < kSteps; step += kChunk)
        world.Steps(std::min(kChunk, kSteps - step));
    const Run run = world.Finish();
    std::printf("engine-round %.3f %lld %lld %d %016llx\n", run.usPerStep, run.awakeBodies, run.contactPoints, run.pinEvents,
                static_cast<unsigned long long>(run.poseHash));
    std::printf("engine-chunks");
    for (double seconds : run.chunkSeconds)
        std::printf(" %.9f", seconds);
    std::printf("\n");
    return 0;
}

bool RunEngineRound(const std::string& program, Run& run)
{
    const std::string output = RunProcessOutput("'" + program + "' --engine-round 2>/dev/null");
    const size_t at = output.find("engine-round ");
    unsigned long long hash = 0;
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "engine-round %lf %lld %lld %d %llx", &run.usPerStep, &run.awakeBodies,
                                               &run.contactPoints, &run.pinEvents, &hash) != 5)
    {
        std::fprintf(stderr, "PhysicsBenchmark: '%s --engine-round' printed no round\n", program.c_str());
        return false;
    }
    run.poseHash = hash;
    run.chunkSeconds.clear();
    const size_t chunks = output.find("engine-chunks", at);
    if (chunks != std::string::npos)
    {
        const char* text = output.c_str() + chunks + std::strlen("engine-chunks");
        char* end = nullptr;
        for (double seconds = std::strtod(text, &end); end != text; seconds = std::strtod(text, &end))
        {
            run.chunkSeconds.push_back(seconds);
            text = end;
        }
    }
    return true;
}

// The engine's rounds of this build and an earlier one, alternately, each in a fresh process.
int CompareWithEarlierBuild(const std::string& earlier, int rounds)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
    {
        std::fprintf(stderr, "PhysicsBenchmark: cannot find its own program to run\n");
        return 1;
    }
    self[length] = '\0';
    std::printf("the engine's %d fixed steps, %d rounds alternating the earlier build and this one, each in a fresh process;\n"
                "thread CPU time per step; load average %s at the start\n",
                kSteps, rounds, LoadAverage().c_str());
    std::fflush(stdout);
    Rounds before, now;
    for (int round = 0; round < rounds; ++round)
    {
        Run run;
        if (!RunEngineRound(earlier, run))
            return 1;
        before.runs.push_back(run);
        if (!RunEngineRound(self, run))
            return 1;
        now.runs.push_back(run);
    }
    std::printf("\n%-24s %9s %19s %7s %9s %5s %16s\n", "engine", "us/step", "rounds' range", "awake", "contacts", "pins", "pose hash");
    const auto row = [](const char* name, const Rounds& rounds) {
        const Run& run = rounds.runs.front();
        std::printf("%-24s %9.1f %9.1f-%-9.1f %7.1f %9.1f %5d %016llx\n", name, rounds.MedianTime(), rounds.Fastest(), rounds.Slowest(),
                    double(run.awakeBodies) / kSteps, double(run.contactPoints) / kSteps, run.pinEvents,
                    static_cast<unsigned long long>(run.poseHash));
    };
    row("earlier build", before);
    row("this build", now);
    PrintRatios("this build / earlier, round by round", RoundRatios(now, before));
    std::printf("median %.2fx; load average %s at the end\n", now.MedianTime() / before.MedianTime(), LoadAverage().c_str());
    if (before.runs.front().chunkSeconds.size() == now.runs.front().chunkSeconds.size() && !now.runs.front().chunkSeconds.empty())
        std::printf("each build's %d-step chunks at their fastest of the rounds: earlier %.1f us/step, this %.1f (%.2fx)\n", kChunk,
                    before.FastestChunks(), now.FastestChunks(), now.FastestChunks() / before.FastestChunks());
    bool samePoses = true;
    for (const Rounds* rounds : {&before, &now})
        for (const Run& run : rounds->runs)
            samePoses = samePoses && run.poseHash == before.runs.front().poseHash;
    std::printf(samePoses ? "every round of both builds ends in the same poses, bit for bit\n"
                          : "the builds' bodies do NOT end in the same poses\n");
    return 0;
}
}

int main(int argc, char** argv)
{
    std::string earlier;
    bool engineRound = false;
    int rounds = kDefaultRounds;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--engine-round") == 0)
            engineRound = true;
        else if (std::strcmp(argv[i], "--earlier") == 0 && i + 1 < argc)
            earlier = argv[++i];
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            rounds = std::atoi(argv[++i]);
        else
        {
            std::fprintf(stderr, "usage: PhysicsBenchmark [--rounds N] [--earlier EARLIER-PhysicsBenchmark]\n");
            return 2;
        }
    }
    if (!earlier.empty())
        return CompareWithEarlierBuild(earlier, rounds);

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

    const int status = engineRound ? PrintEngineRound() : Compare(rounds);
    DeleteObject(manager);
    DeleteObject(time);
    return status;
}
