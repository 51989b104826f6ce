/*
 * Turns a shape descriptor into a Bullet collision shape and answers geometric questions about it:
 * poses, bounds, holes, single-shape rays, volume and inertia. The descriptor m_Desc is the source
 * of truth, and rebuildGeometry derives m_Shape from it. Setters that alter size write the
 * descriptor, rebuild, then tell the actor, in that order; pose, group, flag and material changes
 * keep the Bullet shape. Kit poses and Bullet poses differ for height fields, so anything handed
 * to Bullet goes through geometryOffset. The shape holds a counted reference on its mesh or height
 * field for its whole life.
 */
#include "Platform/PhysicsKit/KitShape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitHeightField.h"
#include "Platform/PhysicsKit/KitMesh.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitWheel.h"

namespace kit
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kMaxSampleHeight = 32767.0f;

// A height field whose hole triangles produce no contacts. Bullet's height field reads the
// column-major heights; the quads are split along (x, z)-(x + 1, z + 1).
class KitHeightfieldTerrainShape : public btHeightfieldTerrainShape
{
public:
    // Bullet keeps the heights pointer rather than copying the samples, so the field must outlive
    // this shape. Heights go in raw, with a range of 0 to kMaxSampleHeight; the real scales come
    // later through setLocalScaling.
    KitHeightfieldTerrainShape(const KitShape& owner, const KitHeightField& field)
        : btHeightfieldTerrainShape(int(field.getNbRows()), int(field.getNbColumns()), field.getBulletHeights(), 1.0f, 0.0f, kMaxSampleHeight, 1,
                                    PHY_SHORT, true),
          m_Owner(owner)
    {
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override
    {
        // Hole material 0 means the field has no holes, which spares the test on each triangle.
        if (m_Owner.getHoleMaterial() == 0)
        {
            btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
            return;
        }
        struct SkipHoles : public btTriangleCallback
        {
            const KitShape& owner;
            btTriangleCallback& inner;
            btVector3 offset;
            SkipHoles(const KitShape& o, btTriangleCallback& i, const btVector3& off) : owner(o), inner(i), offset(off) {}
            void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
            {
                // Bullet hands out vertices centred on the field's middle, while isHoleAt counts
                // from the corner sample, so the offset shifts them back: with 5 rows at scale 2
                // the first vertex lies at x = -4 and the offset is 4, giving 0. The centre is
                // tested because corners are shared by neighbouring triangles, whereas the centre
                // lies inside just one.
                const btVector3 centre = (triangle[0] + triangle[1] + triangle[2]) / 3.0f + offset;
                if (!owner.isHoleAt(float(centre.x()), float(centre.z())))
                    inner.processTriangle(triangle, partId, triangleIndex);
            }
        } skip(m_Owner, *callback, m_localOrigin * m_localScaling);
        btHeightfieldTerrainShape::processAllTriangles(&skip, aabbMin, aabbMax);
    }

private:
    const KitShape& m_Owner;
};
}

// Mesh pointers that don't belong to the shape's type are cleared before counting, so the
// destructor drops exactly the references taken here. A sphere whose descriptor still carries a
// convex mesh, for instance, neither counts nor releases it.
KitShape::KitShape(KitActor& actor, const KitShapeDesc& desc) : userData(desc.userData), m_Actor(actor), m_Scene(actor.getScene()), m_Desc(desc)
{
    if (m_Desc.type != kShapeConvex)
        m_Desc.convexMesh = nullptr;
    if (m_Desc.type != kShapeTriangleMesh)
        m_Desc.triangleMesh = nullptr;
    if (m_Desc.type != kShapeHeightField)
        m_Desc.heightField = nullptr;
    if (m_Desc.heightField != nullptr)
        ++m_Desc.heightField->references;
    if (m_Desc.convexMesh != nullptr)
        ++m_Desc.convexMesh->references;
    if (m_Desc.triangleMesh != nullptr)
        ++m_Desc.triangleMesh->references;
    if (m_Desc.type == kShapeWheel)
        m_Wheel = std::make_unique<KitWheel>(*this, m_Desc.wheel);
    rebuildGeometry();
}

KitShape::~KitShape()
{
    // The Bullet shape goes first: the height field and triangle mesh shapes point into data owned
    // by the mesh objects, which must still be referenced while they exist.
    delete m_Shape;
    KitSDK& sdk = m_Actor.getScene().getSDK();
    if (m_Desc.convexMesh != nullptr)
        sdk.dropMeshReference(*m_Desc.convexMesh);
    if (m_Desc.triangleMesh != nullptr)
        sdk.dropMeshReference(*m_Desc.triangleMesh);
    if (m_Desc.heightField != nullptr)
        sdk.dropMeshReference(*m_Desc.heightField);
}

// Replaces m_Shape, so a pointer to the earlier Bullet shape is dead afterwards. It doesn't tell
// the actor; callers follow up with shapeGeometryChanged. Each case, including the default,
// assigns a shape, which lets the other methods use m_Shape without a null test.
void KitShape::rebuildGeometry()
{
    delete m_Shape;
    m_Shape = nullptr;
    switch (m_Desc.type)
    {
        case kShapeBox:
        {
            const Vec3& half = m_Desc.dimensions;
            btBoxShape* box = new btBoxShape(btVector3(half.x, half.y, half.z));
            // Bullet keeps the margin inside the box: a thin box needs a thinner margin.
            const float smallest = std::min({half.x, half.y, half.z});
            // Half the smallest half extent, held between 0.0001 and 0.04: a half extent of 0.02
            // gives a margin of 0.01, one of 1 gives 0.04.
            box->setMargin(std::min(kDefaultMargin, std::max(smallest * 0.5f, 1e-4f)));
            m_Shape = box;
            break;
        }
        case kShapeSphere:
        case kShapeWheel:  // a wheel's bounds; it is never in the world
            m_Shape = new btSphereShape(m_Desc.radius);
            break;
        case kShapeCapsule:
            // Bullet's capsule stands along y and its height leaves out the caps, the same
            // convention computeVolume and computeUnitInertia rely on.
            m_Shape = new btCapsuleShape(m_Desc.radius, m_Desc.height);
            break;
        case kShapeConvex:
        {
            const std::vector<Vec3>& points = m_Desc.convexMesh->getShrunkPoints();
            btConvexHullShape* hull = new btConvexHullShape(&points[0].x, int(points.size()), int(sizeof(Vec3)));
            // Bullet adds a hull's margin outside its points, so the shrunk points and this margin
            // must come from the same mesh to give the intended size.
            hull->setMargin(m_Desc.convexMesh->getMargin());
            m_Shape = hull;
            break;
        }
        case kShapeTriangleMesh:
            // A wrapper of its own, so that the shared mesh shape can carry no user pointer.
            m_Shape = new btScaledBvhTriangleMeshShape(m_Desc.triangleMesh->getBulletShape(), btVector3(1, 1, 1));
            break;
        case kShapeHeightField:
        {
            KitHeightfieldTerrainShape* field = new KitHeightfieldTerrainShape(*this, *m_Desc.heightField);
            // Rows run along x and columns along z. geometryOffset and isHoleAt use the same
            // scales from the descriptor, so the three must agree.
            field->setLocalScaling(btVector3(m_Desc.rowScale, m_Desc.heightScale, m_Desc.columnScale));
            m_Shape = field;
            break;
        }
        default:
            m_Shape = new btEmptyShape();
            break;
    }
    m_Shape->setUserPointer(this);
    // The contacts' material callback reads the index from the Bullet shape it is handed.
    m_Shape->setUserIndex(int(m_Desc.materialIndex));
}

void KitShape::setMaterial(uint16_t index)
{
    m_Desc.materialIndex = index;
    if (m_Shape != nullptr)
        m_Shape->setUserIndex(int(index));
}

// Groups index the scene's 32 x 32 flags and a bit in query masks, so a number above 31 is ignored
// without an error.
void KitShape::setGroup(unsigned group)
{
    if (group > 31 || group == m_Desc.group)
        return;
    m_Desc.group = group;
    m_Actor.keepFilterGroup();
    m_Actor.refreshFiltering();
}

void KitShape::setFlag(unsigned flag, bool value)
{
    const unsigned before = m_Desc.flags;
    m_Desc.flags = value ? (before | flag) : (before & ~flag);
    // The actor hears of a trigger change only when the shape gains its first trigger flag or
    // loses its last one. Going from one trigger flag to two leaves it a trigger, so that only
    // refreshes filtering, like other flag changes.
    if (((before ^ m_Desc.flags) & kShapeTriggerFlags) != 0 && ((before & kShapeTriggerFlags) == 0 || (m_Desc.flags & kShapeTriggerFlags) == 0))
        m_Actor.shapeTriggerStateChanged(*this);
    else if (before != m_Desc.flags)
        m_Actor.refreshFiltering();
}

// The local pose isn't baked into the Bullet shape, so no rebuild is needed; the actor picks it up
// through the transforms.
void KitShape::setLocalPose(const Pose& pose)
{
    m_Desc.localPose = pose;
    m_Actor.shapeGeometryChanged(*this);
}

Pose KitShape::getGlobalPose() const
{
    return FromBt(ToBt(m_Actor.getGlobalPose()) * ToBt(m_Desc.localPose));
}

void KitShape::setGlobalPose(const Pose& pose)
{
    // Moves the whole actor, and its other shapes with it, so that this shape lands on the pose.
    // Without rotation, a local offset of (1, 0, 0) and a target of (5, 0, 0) put the actor at (4,
    // 0, 0).
    m_Actor.setGlobalPose(FromBt(ToBt(pose) * ToBt(m_Desc.localPose).inverse()));
}

// Bullet centres a height field on the middle of its bounds, while the kit places its origin at
// the first sample at height 0. The offset is half the extent on each axis: 5 rows at scale 2 give
// 4 along x. The height part uses the full sample range, matching the range passed to the Bullet
// constructor, not the heights present.
btTransform KitShape::geometryOffset() const
{
    if (m_Desc.type != kShapeHeightField)
        return btTransform::getIdentity();
    const KitHeightField& field = *m_Desc.heightField;
    return btTransform(btQuaternion::getIdentity(),
                       btVector3(0.5f * float(field.getNbRows() - 1) * m_Desc.rowScale, 0.5f * kMaxSampleHeight * m_Desc.heightScale,
                                 0.5f * float(field.getNbColumns() - 1) * m_Desc.columnScale));
}

btTransform KitShape::bulletLocalTransform() const
{
    return ToBt(m_Desc.localPose) * geometryOffset();
}

btTransform KitShape::bulletGlobalTransform() const
{
    return ToBt(getGlobalPose()) * geometryOffset();
}

// Takes x and z in the shape's own space, measured from the corner sample; points off the field
// are no hole.
bool KitShape::isHoleAt(float x, float z) const
{
    const KitHeightField* field = m_Desc.heightField;
    if (field == nullptr || m_Desc.holeMaterial == 0 || !(m_Desc.rowScale != 0.0f) || !(m_Desc.columnScale != 0.0f))
        return false;
    const float fx = x / m_Desc.rowScale, fz = z / m_Desc.columnScale;
    // The negated comparisons also reject NaN, which would otherwise reach the integer conversion
    // below.
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || fx > float(field->getNbRows() - 1) || fz > float(field->getNbColumns() - 1))
        return false;
    // The far edge belongs to the last quad: with 5 rows, fx = 4 gives row 3 and a fraction of 1.
    // Inside the field, x = 3 at scale 2 gives fx = 1.5, so row 1 and fraction 0.5. The larger of
    // the two fractions then picks the side of the quad's diagonal.
    const uint32_t row = std::min(uint32_t(fx), field->getNbRows() - 2);
    const uint32_t column = std::min(uint32_t(fz), field->getNbColumns() - 2);
    const bool first = fx - float(row) > fz - float(column);
    // A sample holds a material's low 7 bits; the shape supplies the rest.
    const unsigned material = (m_Desc.materialIndexHighBits << 7) | field->triangleMaterial(row, column, first);
    return material == m_Desc.holeMaterial;
}

Bounds3 KitShape::getWorldBounds() const
{
    btVector3 min, max;
    // For a height field the box spans the whole possible sample range, so it can be far taller
    // than the terrain.
    m_Shape->getAabb(bulletGlobalTransform(), min, max);
    return Bounds3{FromBt(min), FromBt(max)};
}

void KitShape::setDimensions(const Vec3& halfExtents)
{
    // A refused value leaves the descriptor, the Bullet shape and the actor as they were.
    if (!IsFinite(halfExtents))
    {
        KitReportError(kKitErrorInvalidParameter, "Shape::setDimensions: dimensions are not finite!", __FILE__, __LINE__);
        return;
    }
    m_Desc.dimensions = halfExtents;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

void KitShape::setRadius(float radius)
{
    if (!std::isfinite(radius))
    {
        KitReportError(kKitErrorInvalidParameter, "Shape::setRadius: radius is not finite!", __FILE__, __LINE__);
        return;
    }
    m_Desc.radius = radius;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

void KitShape::setHeight(float height)
{
    if (!std::isfinite(height))
    {
        KitReportError(kKitErrorInvalidParameter, "Shape::setHeight: height is not finite!", __FILE__, __LINE__);
        return;
    }
    m_Desc.height = height;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

// Tests this shape alone, through a temporary object that is never added to the world, so groups
// and the raycast flag play no part here. The direction must be a unit vector for the distance to
// come out right. On a miss, hit is left untouched.
bool KitShape::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, KitRaycastHit& hit) const
{
    const btVector3 from = ToBt(origin);
    // The largest float as a distance would overflow the end point.
    const float length = std::min(maxDistance, 1e18f);
    const btVector3 to = from + ToBt(direction) * length;
    btCollisionObject object;
    object.setCollisionShape(m_Shape);
    object.setWorldTransform(bulletGlobalTransform());
    struct ClosestWithTriangle : btCollisionWorld::ClosestRayResultCallback
    {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
        {
            // Bullet reports a further hit only when it is nearer than the last, so the index left
            // at the end belongs to the closest one. Shapes without triangles supply no shape info
            // and give -1.
            triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        int triangle = -1;
    };
    ClosestWithTriangle result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &object, m_Shape, object.getWorldTransform(), result);
    if (!result.hasHit())
        return false;
    hit.shape = const_cast<KitShape*>(this);
    hit.worldImpact = FromBt(result.m_hitPointWorld);
    hit.worldNormal = FromBt(result.m_hitNormalWorld.normalized());
    // The fraction is of the clamped length: 0.25 of a 100 long ray is 25.
    hit.distance = float(result.m_closestHitFraction) * length;
    hit.faceID = 0;
    hit.u = hit.v = 0.0f;
    completeMeshHit(result.triangle, hit);
    return true;
}

// Adds the triangle index and barycentric coordinates to a triangle mesh hit; other types keep the
// zeros set by raycast. worldImpact must already be filled in, since the point is derived from it.
void KitShape::completeMeshHit(int triangleIndex, KitRaycastHit& hit) const
{
    const KitTriangleMesh* mesh = m_Desc.triangleMesh;
    if (m_Desc.type != kShapeTriangleMesh || mesh == nullptr || triangleIndex < 0 || triangleIndex >= mesh->getNbTriangles())
        return;
    hit.faceID = unsigned(triangleIndex);
    const int* corners = &mesh->getIndices()[size_t(triangleIndex) * 3];
    const btVector3 a = ToBt(mesh->getVertices()[corners[0]]);
    const btVector3 b = ToBt(mesh->getVertices()[corners[1]]);
    const btVector3 c = ToBt(mesh->getVertices()[corners[2]]);
    const btVector3 p = ToBt(getGlobalPose()).invXform(ToBt(hit.worldImpact));
    // p = (1 - u - v) a + u b + v c, solved in the triangle's plane.
    const btVector3 e1 = b - a, e2 = c - a, d = p - a;
    const btScalar d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2);
    const btScalar denominator = d11 * d22 - d12 * d12;
    // A triangle with no area has a zero denominator; the face index stays, and u and v keep their
    // earlier values. NaN ends here too.
    if (!(std::fabs(denominator) > 0.0f))
        return;
    const btScalar d1 = d.dot(e1), d2 = d.dot(e2);
    // With a = (0, 0, 0), b = (2, 0, 0), c = (0, 4, 0) and p = (1, 1, 0), the denominator is 4 *
    // 16 = 64, u = 16 * 2 / 64 = 0.5 and v = 4 * 4 / 64 = 0.25.
    hit.u = float((d22 * d1 - d12 * d2) / denominator);
    hit.v = float((d11 * d2 - d12 * d1) / denominator);
}

// Swept capsules, wheels, triangle meshes and height fields count as having no volume. A capsule
// is a cylinder plus one full sphere: radius 1 and height 2 give about 6.28 + 4.19 = 10.47.
float KitShape::computeVolume() const
{
    const float r = m_Desc.radius;
    switch (m_Desc.type)
    {
        case kShapeBox:
            return 8.0f * m_Desc.dimensions.x * m_Desc.dimensions.y * m_Desc.dimensions.z;
        case kShapeSphere:
            return 4.0f / 3.0f * kPi * r * r * r;
        case kShapeCapsule:
            if (m_Desc.capsuleFlags & kCapsuleSwept)
                return 0.0f;
            return kPi * r * r * m_Desc.height + 4.0f / 3.0f * kPi * r * r * r;
        case kShapeConvex:
            return m_Desc.convexMesh->getVolume();
        default:
            return 0.0f;
    }
}

Vec3 KitShape::computeLocalCentroid() const
{
    // In the shape's own space, before the local pose. Boxes, spheres and capsules are symmetric
    // about their origin, so zero is exact for them.
    return m_Desc.type == kShapeConvex ? m_Desc.convexMesh->getCentroid() : Vec3{};
}

// Inertia at density 1, where mass equals volume, in the shape's own axes.
Mat33 KitShape::computeUnitInertia() const
{
    const auto diagonal = [](float x, float y, float z) {
        Mat33 m;
        m.m[0][0] = x;
        m.m[1][1] = y;
        m.m[2][2] = z;
        return m;
    };
    const float r = m_Desc.radius;
    const float volume = computeVolume();
    switch (m_Desc.type)
    {
        case kShapeBox:
        {
            const Vec3& h = m_Desc.dimensions;
            // The usual m / 12 with full edges becomes m / 3 with half extents: a box of half
            // extents 1 has volume 8 and 8 / 3 * 2 = 5.33 on each axis.
            return diagonal(volume / 3.0f * (h.y * h.y + h.z * h.z), volume / 3.0f * (h.x * h.x + h.z * h.z),
                            volume / 3.0f * (h.x * h.x + h.y * h.y));
        }
        case kShapeSphere:
        {
            const float i = 0.4f * volume * r * r;
            return diagonal(i, i, i);
        }
        case kShapeCapsule:
        {
            // The parts below are worked out from radius and height, not from volume, so without
            // this exit a swept capsule would get inertia despite its zero volume.
            if (volume == 0.0f)
                return diagonal(0.0f, 0.0f, 0.0f);
            const float h = m_Desc.height;
            const float cylinder = kPi * r * r * h;
            const float caps = 4.0f / 3.0f * kPi * r * r * r;
            const float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
            // The caps' term moves each half sphere out to its end of the cylinder, its centre of
            // mass lying 3r / 8 beyond the flat face. At height 0 it falls back to a sphere's 0.4
            // r².
            const float across = cylinder * (h * h / 12.0f + r * r / 4.0f) + caps * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
            return diagonal(across, axial, across);
        }
        case kShapeConvex:
            return m_Desc.convexMesh->getInertia();
        default:
            return diagonal(0.0f, 0.0f, 0.0f);
    }
}
}
