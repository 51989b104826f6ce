#pragma once
// A shape on an actor: geometry, local pose, shape group, flags, material and user data. A
// trigger shape is an object of its own in the world that follows its actor (Bullet marks whole
// objects, not shapes, as contact-free).
#include <memory>

#include "Platform/PhysicsKit/KitTypes.h"

class btCollisionShape;
class btCollisionObject;
class btTransform;

namespace kit
{
class KitActor;
class KitScene;
class KitConvexMesh;
class KitTriangleMesh;
class KitHeightField;
class KitWheel;

class KitShape
{
public:
    KitShapeType getType() const { return m_Desc.type; }
    KitActor& getActor() const { return m_Actor; }
    // The actor's scene, kept beside the actor so that finding it reads no actor.
    KitScene& getScene() const { return m_Scene; }
    void* userData = nullptr;

    unsigned getGroup() const { return m_Desc.group; }
    void setGroup(unsigned group);
    bool getFlag(unsigned flag) const { return (m_Desc.flags & flag) != 0; }
    void setFlag(unsigned flag, bool value);
    bool isTrigger() const { return (m_Desc.flags & kShapeTriggerFlags) != 0; }
    uint16_t getMaterial() const { return m_Desc.materialIndex; }
    void setMaterial(uint16_t index);

    // Relative to the actor.
    Pose getLocalPose() const { return m_Desc.localPose; }
    void setLocalPose(const Pose& pose);
    Pose getGlobalPose() const;
    // Moves the actor so that the shape lands at the pose (a static actor's one shape).
    void setGlobalPose(const Pose& pose);
    Bounds3 getWorldBounds() const;

    // Box half extents. A size that is not finite is refused with an error, as it would reach
    // the broadphase and every contact of the shape.
    Vec3 getDimensions() const { return m_Desc.dimensions; }
    void setDimensions(const Vec3& halfExtents);
    float getRadius() const { return m_Desc.radius; }
    void setRadius(float radius);
    float getHeight() const { return m_Desc.height; }
    void setHeight(float height);
    float getCCDSkeletonRadius() const { return m_Desc.ccdSkeletonRadius; }

    KitConvexMesh* getConvexMesh() const { return m_Desc.convexMesh; }
    KitTriangleMesh* getTriangleMesh() const { return m_Desc.triangleMesh; }
    unsigned getMeshFlags() const { return m_Desc.meshFlags; }
    KitHeightField* getHeightField() const { return m_Desc.heightField; }
    float getHeightScale() const { return m_Desc.heightScale; }
    float getRowScale() const { return m_Desc.rowScale; }
    float getColumnScale() const { return m_Desc.columnScale; }
    unsigned getHoleMaterial() const { return m_Desc.holeMaterial; }
    // Whether a point of the shape's frame lies over a hole of its height field.
    bool isHoleAt(float x, float z) const;
    // The wheel of a kShapeWheel shape, else null.
    KitWheel* getWheel() const { return m_Wheel.get(); }

    // A ray against this shape only; the direction is a unit vector.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, KitRaycastHit& hit) const;

    // For mass computation: volume, the centroid in the shape's frame and the unit-density inertia
    // about it in that frame.
    float computeVolume() const;
    Vec3 computeLocalCentroid() const;
    Mat33 computeUnitInertia() const;

    // Kit internals: a triangle mesh hit gets its face and barycentric (u, v) on that face.
    void completeMeshHit(int triangleIndex, KitRaycastHit& hit) const;

    // Kit internals.
    KitShape(KitActor& actor, const KitShapeDesc& desc);
    ~KitShape();
    btCollisionShape* getBulletShape() const { return m_Shape; }
    btCollisionObject* getTriggerObject() const { return m_TriggerObject; }
    void setTriggerObject(btCollisionObject* object) { m_TriggerObject = object; }
    const KitShapeDesc& getDesc() const { return m_Desc; }
    // Bullet's geometry relative to the shape's pose (a height field is centred on its bounds),
    // then relative to the actor and to the world.
    btTransform geometryOffset() const;
    btTransform bulletLocalTransform() const;
    btTransform bulletGlobalTransform() const;

private:
    void rebuildGeometry();

    KitActor& m_Actor;
    KitScene& m_Scene;
    KitShapeDesc m_Desc;
    btCollisionShape* m_Shape = nullptr;
    btCollisionObject* m_TriggerObject = nullptr;
    std::unique_ptr<KitWheel> m_Wheel;
};
}
