#pragma once
// Value types, descriptors, flags and report interfaces of the physics kit: the rigid-body layer
// the engine's physics components run on. The kit sits on Bullet; its interface is shaped by what
// the components ask of a physics SDK (scenes, actors, shapes, materials, numbered parameters,
// report objects) and includes nothing of the engine.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Quat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct Pose
{
    Vec3 position;
    Quat rotation;
};

inline bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const Quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline bool IsFinite(const Pose& pose)
{
    return IsFinite(pose.position) && IsFinite(pose.rotation);
}

// Row-major 3x3 rotation.
struct Mat33
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct Bounds3
{
    Vec3 min, max;
};

// The allocator every kit allocation goes through (set when the SDK is created).
class KitAllocator
{
public:
    virtual ~KitAllocator() = default;
    virtual void* allocate(size_t size, size_t alignment) = 0;
    virtual void deallocate(void* block) = 0;
};

// Error codes the kit reports with.
enum KitErrorCode
{
    kKitErrorInvalidParameter = 1,
    kKitErrorInvalidOperation = 2,
    kKitErrorOutOfMemory = 3,
    kKitErrorInternal = 4,
    kKitDebugWarning = 206
};

// Where the kit's messages go.
class KitOutputStream
{
public:
    virtual ~KitOutputStream() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
    // Returns 0 to let the kit continue.
    virtual int reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};

// Global numbered parameters (KitSDK::setParameter).
enum KitParameter
{
    kParamSkinWidth = 1,                 // contact skin: the solver's linear slop
    kParamDefaultSleepLinVelSquared = 2, // squared linear sleep speed of bodies without their own
    kParamDefaultSleepAngVelSquared = 3,
    kParamBounceThreshold = 4,           // negated: contacts slower than -value do not bounce
    kParamMaxAngularVelocity = 7,        // default cap of bodies without their own
    kParamContinuousCD = 8,              // 1 enables swept collision of shapes with a skeleton
    kParamCCDEpsilon = 73,
    kParamAdaptiveForce = 98,
    kParamCount = 100
};

// Material combine modes.
enum KitCombineMode
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3
};

// Material flags.
enum KitMaterialFlag
{
    kMaterialAnisotropic = 1,
    kMaterialDisableFriction = 16
};

// Friction direction 2 and its coefficients are kept but not simulated: Bullet's anisotropic
// friction is a property of a whole object, not of a material.
struct KitMaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    Vec3 dirOfAnisotropy{1.0f, 0.0f, 0.0f};
    unsigned flags = 0;
    int frictionCombineMode = kCombineAverage;
    int restitutionCombineMode = kCombineAverage;
};

enum KitShapeType
{
    kShapeBox,
    kShapeSphere,
    kShapeCapsule,   // along local y; height is the cylinder's, without the caps
    kShapeConvex,    // a cooked hull (KitConvexMesh)
    kShapeTriangleMesh, // cooked triangles (KitTriangleMesh): no volume, so no mass
    kShapeWheel,        // a ray-cast wheel (KitWheelDesc): no geometry in the world, simulated before each step
    kShapeHeightField   // a KitHeightField: no volume, so no mass; its pose is the corner of sample (0, 0)
};

// Capsule flags.
enum KitCapsuleFlag
{
    kCapsuleSwept = 1  // a ray swept along the axis: it has no volume and adds no mass
};

// Mesh shape flags. Smooth sphere collisions are kept but not simulated (Bullet has no such
// contact smoothing).
enum KitMeshShapeFlag
{
    kMeshSmoothSphereCollisions = 1
};

// Shape flags.
enum KitShapeFlag
{
    kShapeTriggerOnEnter = 1,
    kShapeTriggerOnLeave = 2,
    kShapeTriggerOnStay = 4,
    kShapeTriggerFlags = 7,
    kShapeDisableRaycasting = 0x40,
    kShapeDynamicDynamicCCD = 0x2000
};

class KitConvexMesh;
class KitTriangleMesh;
class KitHeightField;

// A spring towards a target (for a wheel the fraction of the travel at which the suspension
// pushes nothing, 0 fully extended).
struct KitSpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

// A tire's force per unit of load against its slip: rising linearly to the extremum, falling
// linearly to the asymptote, flat beyond; the whole curve times the stiffness factor.
struct KitTireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    bool isValid() const;
    // Signed like the slip.
    float evaluate(float slip) const;
};

// Wheel flags: the slips fed to the curves are velocities (m/s) rather than ratios to the
// ground speed.
enum KitWheelFlag
{
    kWheelInputLateralSlipVelocity = 2,
    kWheelInputLongitudinalSlipVelocity = 4
};

// The wheel hangs down the shape's -y axis from its pose by up to the travel; it rolls towards
// the shape's z axis turned about y by the steer angle (radians).
struct KitWheelDesc
{
    float suspensionTravel = 1.0f;
    KitSpringDesc suspension;
    KitTireFunctionDesc longitudalTireForceFunction;
    KitTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    unsigned wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

    // Both curves valid, spring and damper not negative, travel and inverse mass finite and > 0.
    bool isValid() const;
};

// A wheel's ground contact after a step.
struct KitWheelContactData
{
    Vec3 contactPoint;
    Vec3 contactNormal;
    Vec3 longitudalDirection;
    Vec3 lateralDirection;
    float contactForce = 0.0f;   // the suspension's push
    float longitudalSlip = 0.0f;
    float lateralSlip = 0.0f;
    float longitudalImpulse = 0.0f;
    float lateralImpulse = 0.0f;
    float contactPosition = 0.0f;  // how far the wheel hangs below its pose (0..travel)
};

struct KitShapeDesc
{
    KitShapeType type = kShapeBox;
    Pose localPose;
    Vec3 dimensions{0.5f, 0.5f, 0.5f};  // box half extents
    float radius = 0.5f;                // sphere, capsule and wheel
    float height = 1.0f;                // capsule
    unsigned capsuleFlags = 0;          // kCapsule...
    KitConvexMesh* convexMesh = nullptr;
    KitTriangleMesh* triangleMesh = nullptr;
    unsigned meshFlags = 0;             // kMesh...
    unsigned group = 0;                 // 0..31
    unsigned flags = 0;
    uint16_t materialIndex = 0;
    float ccdSkeletonRadius = 0.0f;     // > 0: the shape sweeps a sphere of that radius
    KitWheelDesc wheel;                 // kShapeWheel
    KitHeightField* heightField = nullptr;  // kShapeHeightField, with its scales: world height of
    float heightScale = 1.0f;               // one unit of a sample, distance between rows (x) and
    float rowScale = 1.0f;                  // between columns (z)
    float columnScale = 1.0f;
    unsigned materialIndexHighBits = 0;
    unsigned holeMaterial = 0;          // triangles of this material are holes (0: none)
    void* userData = nullptr;
};

// Body flags.
enum KitBodyFlag
{
    kBodyDisableGravity = 1,
    kBodyFrozenPosX = 2,
    kBodyFrozenPosY = 4,
    kBodyFrozenPosZ = 8,
    kBodyFrozenRotX = 16,
    kBodyFrozenRotY = 32,
    kBodyFrozenRotZ = 64,
    kBodyKinematic = 128,
    kBodyFrozenMask = 0x7E
};

// Actor flags.
enum KitActorFlag
{
    kActorDisableCollision = 1,
    kActorForceConeFriction = 32
};

// Threshold values of -1 take the kit-wide parameter.
struct KitBodyDesc
{
    float mass = 1.0f;
    Vec3 massSpaceInertia{1.0f, 1.0f, 1.0f};
    Pose massLocalPose;
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float wakeUpCounter = 0.4f;
    int solverIterationCount = 4;
    float maxAngularVelocity = -1.0f;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    unsigned flags = 0;
};

class KitActor;
class KitShape;

// An actor's place in its scene's order of bodies (KitActor::getBodyId). Contacts are found,
// paired and solved in that order, so a body taken out of the scene and put back (an object
// hidden and shown) takes its old place again with it instead of the last one.
struct KitBodyId
{
    unsigned scene = 0;  // the scene's serial (KitScene::getSerial); 0: none
    int id = 0;
};

struct KitActorDesc
{
    const KitBodyDesc* body = nullptr;  // null: a static actor
    Pose globalPose;
    void* userData = nullptr;
    unsigned group = 0;                 // report group
    KitBodyId bodyId;                   // the id the actor's body had before, if any
    // Only held, never in its scene's world: no broadphase proxy nor pairs are made for it, and
    // nothing the scene steps or asks meets it (a deactivated body keeping its state).
    bool parked = false;
};

// Force modes.
enum KitForceMode
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kAcceleration = 5
};

// Contact report flags of an actor-group pair.
enum KitContactFlag
{
    kNotifyOnStartTouch = 2,
    kNotifyOnEndTouch = 4,
    kNotifyOnTouch = 8
};

struct KitContactPoint
{
    KitShape* shapes[2] = {nullptr, nullptr};
    Vec3 point;
    Vec3 normal;  // points from actor 1 towards actor 0
};

// One touching actor pair after a step.
struct KitContactPair
{
    KitActor* actors[2] = {nullptr, nullptr};
    // Each actor's linear velocity as it entered the step: an impact's speed, which the solver
    // has already taken away by the time the pair is reported.
    Vec3 velocities[2];
    Vec3 sumNormalForce;
    Vec3 sumFrictionForce;
    std::vector<KitContactPoint> points;  // empty for an end of touch
};

class KitContactReport
{
public:
    virtual ~KitContactReport() = default;
    virtual void onContactNotify(const KitContactPair& pair, unsigned events) = 0;
};

enum KitTriggerStatus
{
    kTriggerEnter = 1,
    kTriggerLeave = 2,
    kTriggerStay = 4
};

class KitTriggerReport
{
public:
    virtual ~KitTriggerReport() = default;
    virtual void onTrigger(KitShape& triggerShape, KitShape& otherShape, unsigned status) = 0;
};

struct KitRaycastHit
{
    KitShape* shape = nullptr;
    Vec3 worldImpact;
    Vec3 worldNormal;
    unsigned faceID = 0;
    float distance = 0.0f;
    float u = 0.0f, v = 0.0f;
};

// The byte stream cooked meshes are written to and read from. Reads past the end give zeros;
// readBuffer tells whether the bytes were there.
class KitStream
{
public:
    virtual ~KitStream() = default;
    virtual uint8_t readByte() = 0;
    virtual uint16_t readWord() = 0;
    virtual uint32_t readDword() = 0;
    virtual float readFloat() = 0;
    virtual double readDouble() = 0;
    virtual bool readBuffer(void* buffer, uint32_t size) = 0;
    virtual KitStream& storeByte(uint8_t value) = 0;
    virtual KitStream& storeWord(uint16_t value) = 0;
    virtual KitStream& storeDword(uint32_t value) = 0;
    virtual KitStream& storeFloat(float value) = 0;
    virtual KitStream& storeDouble(double value) = 0;
    virtual KitStream& storeBuffer(const void* buffer, uint32_t size) = 0;
};

// Triangle mesh cooking flags.
enum KitMeshFlag
{
    kMeshFlipNormals = 1,    // the triangles are wound the other way
    kMesh16BitIndices = 2
};

struct KitTriangleMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;  // 6 with kMesh16BitIndices
    const void* points = nullptr;       // three floats per vertex
    const void* triangles = nullptr;    // three indices per triangle
    unsigned flags = 0;
    float convexEdgeThreshold = 0.001f;
};

// Convex mesh cooking flags.
enum KitConvexFlag
{
    kConvexComputeConvex = 4  // the points are any cloud: the cooker finds their hull
};

struct KitConvexMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t pointStrideBytes = 12;
    const void* points = nullptr;
    unsigned flags = 0;
};

struct KitSweepHit
{
    KitShape* shape = nullptr;
    Vec3 point;
    Vec3 normal;
    unsigned faceID = 0;
    float fraction = 0.0f;
};
}
