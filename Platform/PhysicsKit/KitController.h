#pragma once
// Capsule character controllers: a capsule moved by displacement with collide-and-slide sweeps
// instead of by forces. A move climbs steps up to the step offset, does not climb slopes steeper
// than the slope limit, keeps the skin width from what it touches, reports each touched shape
// once to the hit callback and returns which sides touched something. Each controller has a
// kinematic capsule actor in its scene that other bodies collide with. Up is +y.
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
class KitActor;
class KitScene;
class KitShape;
class KitController;

// Move results.
enum KitControllerFlag
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4
};

struct KitControllerShapeHit
{
    KitController* controller = nullptr;
    KitShape* shape = nullptr;
    double worldPos[3] = {0.0, 0.0, 0.0};
    Vec3 worldNormal;
    Vec3 dir;        // the direction of the motion that hit
    float length = 0.0f;  // the length of that motion
};

// Answers what the controller does to the touched object: 0 nothing (the only action the kit has).
class KitControllerHitReport
{
public:
    virtual ~KitControllerHitReport() = default;
    virtual int onShapeHit(const KitControllerShapeHit& hit) = 0;
    virtual int onControllerHit(KitController& controller, KitController& other) = 0;
};

struct KitCapsuleControllerDesc
{
    double position[3] = {0.0, 0.0, 0.0};  // the capsule's centre
    float slopeLimit = 0.707f;              // cosine of the steepest walkable slope; 0 walks any
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    KitControllerHitReport* callback = nullptr;
    void* userData = nullptr;
    float radius = 0.5f;
    float height = 1.0f;  // the cylinder between the cap centres
    unsigned group = 0;   // shape group of the capsule
};

class KitController
{
public:
    void* userData = nullptr;
    KitScene& getScene() const { return m_Scene; }
    KitActor* getActor() const { return m_Actor; }

    // Moves by the displacement against the shapes whose group bit is in activeGroups; motion
    // shorter than minDistance is not attempted. Returns the KitControllerFlag bits.
    unsigned move(const Vec3& displacement, unsigned activeGroups, float minDistance, float sharpness = 1.0f);
    // Teleports the capsule's centre.
    void setPosition(const double position[3]);
    // The centre after the last move (filtered) and as simulated (debug): the same here.
    void getPosition(double position[3]) const;
    void getDebugPosition(double position[3]) const { getPosition(position); }
    void setRadius(float radius);
    void setHeight(float height);
    void setStepOffset(float offset) { m_Desc.stepOffset = offset; }
    float getStepOffset() const { return m_Desc.stepOffset; }
    float getRadius() const { return m_Desc.radius; }
    float getHeight() const { return m_Desc.height; }
    float getSlopeLimit() const { return m_Desc.slopeLimit; }
    // Whether other shapes collide with the capsule.
    void setCollision(bool enabled);

    // Kit internals.
    KitController(KitScene& scene, const KitCapsuleControllerDesc& desc);
    ~KitController();

private:
    // One collide-and-slide pass; returns the distance travelled along the motion's direction.
    float slide(const Vec3& motion, unsigned groups, float minDistance, int pass, unsigned& flags, bool& steepFloor);
    void syncActor();

    KitScene& m_Scene;
    KitCapsuleControllerDesc m_Desc;
    double m_Position[3];
    KitActor* m_Actor = nullptr;
    std::vector<KitShape*> m_Touched;
    std::vector<KitControllerShapeHit> m_Hits;
};

// Creates and releases the controllers of every scene; its allocator holds the controllers.
class KitControllerManager
{
public:
    explicit KitControllerManager(KitAllocator& allocator) : m_Allocator(allocator) {}
    // Releases the controllers still alive.
    ~KitControllerManager();
    KitController* createController(KitScene& scene, const KitCapsuleControllerDesc& desc);
    void releaseController(KitController& controller);
    int getNbControllers() const { return int(m_Controllers.size()); }
    // Releases the controllers of a scene about to go.
    void releaseControllersOf(const KitScene& scene);

private:
    KitAllocator& m_Allocator;
    std::vector<KitController*> m_Controllers;
};
}
