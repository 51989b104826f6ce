/*
 * Builds a cloth from a mesh as a Bullet soft body, keeps its flags and parameters in that body's
 * materials and config, and writes the result to the caller's buffers. Within a step, preStep adds
 * the cloth's own forces before Bullet's tick, the action notes the velocities of the rigid bodies
 * the cloth holds or touches, applyResponses then scales what the cloth did to them, and postStep
 * tears and fills the buffers. Nodes and faces run parallel to m_Parents and m_TriangleSources, so
 * code that adds a node or a face must extend these lists too. Attachments pair a Bullet anchor
 * with a record of the shape, found again by node and body.
 */
#include "Platform/PhysicsKit/KitCloth.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftBody.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitClothMesh.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"

namespace kit
{
namespace
{
// A stiffness of 0 would divide by zero in Bullet's link constants; this one has no visible effect.
constexpr float kNoStiffness = 1e-6f;
// Position iterations per step: one leaves a hanging cloth visibly stretched.
constexpr int kSolverIterations = 5;
}

// Bullet runs its actions after the rigid bodies are solved and before it solves the soft bodies,
// which is the moment to note velocities the cloth has not yet changed. The world does not own its
// actions, so it must let go of this one before the cloth, which owns it, is destroyed.
class KitCloth::ResponseAction : public btActionInterface
{
public:
    explicit ResponseAction(KitCloth& cloth) : m_Cloth(cloth) {}
    void updateAction(btCollisionWorld*, btScalar) override { m_Cloth.noteTouchedBodies(); }
    void debugDraw(btIDebugDraw*) override {}

private:
    KitCloth& m_Cloth;
};

KitCloth::KitCloth() : m_Action(std::make_unique<ResponseAction>(*this)) {}

btActionInterface& KitCloth::getAction() const
{
    return *m_Action;
}

// Returns null for a missing or empty mesh, a density that is not positive and finite, or
// triangles without any area. Masses are worked out before the body is made, so these failures
// take no mesh reference.
std::unique_ptr<KitCloth> KitCloth::create(const KitClothDesc& desc, btSoftBodyWorldInfo& info)
{
    if (desc.clothMesh == nullptr)
        return nullptr;
    const std::vector<Vec3>& positions = desc.clothMesh->getVertices();
    const std::vector<uint16_t>& indices = desc.clothMesh->getIndices();
    const unsigned n = unsigned(positions.size());
    const unsigned indexCount = unsigned(indices.size());
    if (n == 0 || indexCount < 3)
        return nullptr;
    // Masses come from the density: none above 0 and finite would give every node no mass at all.
    if (!(desc.density > 0.0f) || !std::isfinite(desc.density))
        return nullptr;

    // A node's mass is a third of its triangles' area times the density.
    std::vector<btScalar> masses(n, 0.0f);
    float totalArea = 0.0f;
    // An incomplete triangle at the end is left out: 7 indices give two triangles.
    for (unsigned t = 0; t + 2 < indexCount; t += 3)
    {
        const btVector3 a = ToBt(positions[indices[t]]);
        const btVector3 b = ToBt(positions[indices[t + 1]]);
        const btVector3 c = ToBt(positions[indices[t + 2]]);
        // Half the length of the cross product of two sides is the triangle's area. A right
        // triangle with both legs 1 has area 0.5 and at density 0.6 gives each corner a mass of
        // 0.1.
        const float area = 0.5f * float((b - a).cross(c - a).length());
        totalArea += area;
        for (int k = 0; k < 3; ++k)
            masses[indices[t + k]] += desc.density * area / 3.0f;
    }
    // Written as a negated test so that a NaN area from bad vertices is refused as well.
    if (!(totalArea > 0.0f))
        return nullptr;
    // Vertices in no triangle of area still need a finite mass.
    float smallest = FLT_MAX;
    for (btScalar m : masses)
        if (m > 0.0f)
            smallest = std::min(smallest, float(m));
    // A mass of 0 would mean a fixed node to Bullet, so a loose vertex would hang in place.
    for (btScalar& m : masses)
        if (!(m > 0.0f))
            m = smallest;

    std::vector<btVector3> x(n);
    for (unsigned i = 0; i < n; ++i)
        x[i] = ToBt(positions[i]);

    std::unique_ptr<KitCloth> cloth(new KitCloth());
    cloth->m_Mesh = desc.clothMesh;
    // Taken together with m_Mesh, so the destructor's drop has a reference to match.
    ++desc.clothMesh->references;
    cloth->m_Body = new btSoftBody(&info, int(n), x.data(), masses.data());
    btSoftBody& body = *cloth->m_Body;
    // Neighbouring triangles share one link per edge, whatever direction each runs it in.
    // Triangles 0 1 2 and 2 1 3 both have the edge (1, 2) and give five links, not six; a doubled
    // link would be solved twice.
    std::set<std::pair<int, int>> edges;
    for (unsigned t = 0; t + 2 < indexCount; t += 3)
    {
        const int v[3] = {indices[t], indices[t + 1], indices[t + 2]};
        // A triangle that repeats a vertex makes no face, so face numbers can fall behind the
        // mesh's. If triangle 1 is skipped, face 1 comes from triangle 2, which is what
        // m_TriangleSources records.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            continue;
        for (int k = 0; k < 3; ++k)
        {
            const std::pair<int, int> edge(std::min(v[k], v[(k + 1) % 3]), std::max(v[k], v[(k + 1) % 3]));
            if (edges.insert(edge).second)
                body.appendLink(edge.first, edge.second);
        }
        body.appendFace(v[0], v[1], v[2]);
        cloth->m_TriangleSources.push_back(uint16_t(t / 3));
    }
    // Each mesh vertex is its own parent; cutLink appends the parents of the nodes it adds.
    cloth->m_Parents.resize(n);
    for (unsigned i = 0; i < n; ++i)
        cloth->m_Parents[i] = uint16_t(i);
    // Closed when every edge has two triangles; Bullet's pressure needs the enclosed volume.
    std::map<std::pair<int, int>, int> edgeUses;
    for (int f = 0; f < body.m_faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
        {
            const int a = int(body.m_faces[f].m_n[k] - &body.m_nodes[0]), b = int(body.m_faces[f].m_n[(k + 1) % 3] - &body.m_nodes[0]);
            ++edgeUses[{std::min(a, b), std::max(a, b)}];
        }
    // A tetrahedron has 6 edges with two faces each and is closed. A square of two triangles has
    // four border edges used once and is open.
    const bool closed = std::all_of(edgeUses.begin(), edgeUses.end(), [](const auto& use) { return use.second == 2; });
    // The sign of Bullet's volume follows the winding, hence the absolute value. Bullet divides
    // kPR by the current volume: with pressure 2 and rest volume 3, kPR is 6, and squeezing the
    // cloth to 1.5 raises the pressure to 4.
    cloth->m_RestVolume = closed ? float(std::fabs(body.getVolume())) : 0.0f;
    // This must be the second material: applyFlags finds the bending stiffness at index 1, while
    // the edge links use Bullet's default material at index 0.
    btSoftBody::Material* bending = body.appendMaterial();
    bending->m_kLST = kNoStiffness;
    // Joins nodes two links apart, found by walking the links present, so the edge links must be
    // in place first.
    body.generateBendingConstraints(2, bending);
    body.m_cfg.kDP = 0.0f;
    body.m_cfg.piterations = kSolverIterations;
    // Attachments hold their nodes where they were attached.
    body.m_cfg.kAHR = 1.0f;
    body.setSelfCollision(false);
    // Takes the rest lengths from the starting positions, so it has to come after the last link is
    // added.
    body.updateConstants();

    cloth->m_Receive = desc.receive;
    cloth->m_UserData = desc.userData;
    cloth->m_Group = desc.group;
    // Bullet's default collision flags are kept as the base from which applyFlags builds the set
    // anew each time.
    cloth->m_Collisions = body.m_cfg.collisions;
    cloth->m_Density = desc.density;
    cloth->m_BendingStiffness = desc.bendingStiffness;
    cloth->m_Damping = desc.dampingCoefficient;
    cloth->m_Pressure = desc.pressure;
    cloth->m_TearFactor = desc.tearFactor;
    cloth->m_CollisionResponse = desc.collisionResponseCoefficient;
    cloth->m_AttachmentResponse = desc.attachmentResponseCoefficient;
    cloth->m_AttachmentTearFactor = desc.attachmentTearFactor;
    // Fixed at creation: raising kClothTearable later does nothing unless the flag was in the
    // description and the mesh allows tearing.
    cloth->m_Tearable = (desc.flags & kClothTearable) != 0 && desc.clothMesh->isTearable();
    cloth->setThickness(desc.thickness);
    cloth->setStretchingStiffness(desc.stretchingStiffness);
    cloth->setFriction(desc.friction);
    // Comes last because applyFlags reads the parameters stored above.
    cloth->setFlags(desc.flags);
    return cloth;
}

KitCloth::~KitCloth()
{
    delete m_Body;
    if (m_Mesh != nullptr)
    {
        if (KitSDK* sdk = KitSDK::get())
            sdk->dropMeshReference(*m_Mesh);
        else
            --m_Mesh->references;
    }
}

// Replaces the whole set of flags; a flag left out is cleared.
void KitCloth::setFlags(unsigned flags)
{
    m_Flags = flags;
    applyFlags();
}

// Derives Bullet's settings from the flags and the stored parameters, not from Bullet's present
// values. A parameter set while its flag is off is therefore kept, and takes effect once the flag
// is raised.
void KitCloth::applyFlags()
{
    btSoftBody& body = *m_Body;
    body.m_materials[1]->m_kLST = (m_Flags & kClothBending) != 0 ? std::max(m_BendingStiffness, kNoStiffness) : kNoStiffness;
    body.m_cfg.kDP = (m_Flags & kClothDamping) != 0 ? m_Damping : 0.0f;
    int collisions = m_Collisions;
    if ((m_Flags & kClothSelfCollision) != 0)
        collisions |= btSoftBody::fCollision::VF_SS;
    body.setSelfCollision((m_Flags & kClothSelfCollision) != 0);
    // Disabling collision wins over self collision, since 0 drops VF_SS too.
    body.m_cfg.collisions = (m_Flags & kClothDisableCollision) != 0 ? 0 : collisions;
    // Self collision runs over the face tree, which Bullet otherwise builds only with new geometry.
    if ((body.m_cfg.collisions & btSoftBody::fCollision::VF_SS) != 0 && body.m_fdbvt.m_root == nullptr && !body.m_bUpdateRtCst)
        body.initializeFaceTree();
    // The gas inside a closed cloth has the pressure at the rest volume (an open one holds none).
    body.m_cfg.kPR = (m_Flags & kClothPressure) != 0 ? m_Pressure * m_RestVolume : 0.0f;
    // The link constants have the material's stiffness divided into them, so a new stiffness has
    // no effect until they are worked out again.
    body.updateLinkConstants();
    // wakeUp refuses a static cloth, so it stays down. Clearing the flag does not wake the cloth
    // here; that takes a call of wakeUp.
    if ((m_Flags & kClothStatic) != 0)
        putToSleep();
}

float KitCloth::getThickness() const
{
    return float(m_Body->getCollisionShape()->getMargin());
}

void KitCloth::setThickness(float thickness)
{
    m_Body->getCollisionShape()->setMargin(thickness);
}

void KitCloth::setBendingStiffness(float stiffness)
{
    m_BendingStiffness = stiffness;
    applyFlags();
}

// Reads back Bullet's value: after a stiffness of 0 was set, this returns kNoStiffness.
float KitCloth::getStretchingStiffness() const
{
    return float(m_Body->m_materials[0]->m_kLST);
}

void KitCloth::setStretchingStiffness(float stiffness)
{
    m_Body->m_materials[0]->m_kLST = std::max(stiffness, kNoStiffness);
    m_Body->updateLinkConstants();
}

void KitCloth::setDampingCoefficient(float damping)
{
    m_Damping = damping;
    applyFlags();
}

float KitCloth::getFriction() const
{
    return float(m_Body->m_cfg.kDF);
}

void KitCloth::setFriction(float friction)
{
    m_Body->m_cfg.kDF = friction;
}

void KitCloth::setPressure(float pressure)
{
    m_Pressure = pressure;
    applyFlags();
}

bool KitCloth::isSleeping() const
{
    return !m_Body->isActive();
}

// Forced, because the plain setter leaves a body alone whose state disables deactivation or
// simulation.
void KitCloth::putToSleep()
{
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

void KitCloth::wakeUp()
{
    if ((m_Flags & kClothStatic) == 0)
        m_Body->forceActivationState(ACTIVE_TAG);
}

// Must run before each tick, as Bullet clears the node forces once it has used them. Bullet gives
// every soft body the world's gravity, so a cloth without kClothGravity gets the opposite force.
// With gravity -9.81 and no external acceleration, a node of mass 0.1 receives +0.981. The gravity
// passed in has to equal the one Bullet applies, or a remainder is left.
void KitCloth::preStep(const Vec3& gravity)
{
    // Bullet does not step a sleeping cloth, so forces added now would pile up until it wakes.
    if (!m_Body->isActive())
        return;
    btVector3 acceleration = ToBt(m_ExternalAcceleration);
    if ((m_Flags & kClothGravity) == 0)
        acceleration -= ToBt(gravity);
    if (acceleration.isZero())
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // The force is mass times acceleration, and the mass is 1 / m_im. Fixed nodes have m_im 0
        // and are left out.
        if (node.m_im > 0.0f)
            node.m_f += acceleration / node.m_im;
    }
}

// Writes no more than the buffers hold, and whole triangles only: an index capacity of 8 takes
// two. The positions and indices buffers must exist for their stated capacities; the other
// pointers may be null. The parent buffer needs room for as many entries as vertices are written,
// the source buffer for one per triangle.
void KitCloth::fillReceiveBuffers() const
{
    // Worked out again because tearing may just have changed the faces.
    m_Body->updateNormals();
    const btSoftBody::tNodeArray& nodes = m_Body->m_nodes;
    const unsigned vertexCount = std::min(unsigned(nodes.size()), m_Receive.positionCapacity);
    for (unsigned i = 0; i < vertexCount; ++i)
    {
        m_Receive.positions[i] = FromBt(nodes[int(i)].m_x);
        if (m_Receive.normals != nullptr)
            m_Receive.normals[i] = FromBt(nodes[int(i)].m_n);
    }
    if (m_Receive.vertexCount != nullptr)
        *m_Receive.vertexCount = vertexCount;
    const btSoftBody::tFaceArray& faces = m_Body->m_faces;
    unsigned indexCount = 0;
    for (int f = 0; f < faces.size() && indexCount + 3 <= m_Receive.indexCapacity; ++f)
        for (int k = 0; k < 3; ++k)
            m_Receive.indices[indexCount++] = uint16_t(faces[f].m_n[k] - &nodes[0]);
    if (m_Receive.indexCount != nullptr)
        *m_Receive.indexCount = indexCount;
    if (m_Receive.parentIndices != nullptr)
    {
        std::copy_n(m_Parents.begin(), std::min<size_t>(vertexCount, m_Parents.size()), m_Receive.parentIndices);
        if (m_Receive.parentIndexCount != nullptr)
            *m_Receive.parentIndexCount = vertexCount;
    }
    if (m_Receive.triangleSources != nullptr)
    {
        const unsigned triangleCount = indexCount / 3;
        std::copy_n(m_TriangleSources.begin(), std::min<size_t>(triangleCount, m_TriangleSources.size()), m_Receive.triangleSources);
        if (m_Receive.triangleSourceCount != nullptr)
            *m_Receive.triangleSourceCount = triangleCount;
    }
}
}

namespace kit
{
namespace
{
// Indices, not pointers, are what may be kept across a cut: the node array can move when it grows,
// while existing nodes keep their index.
int NodeIndex(const btSoftBody& body, const btSoftBody::Node* node)
{
    return int(node - &body.m_nodes[0]);
}

// The mean rest length of the stretching links at a node (bending links left out).
float MeanRestLength(const btSoftBody& body, int node)
{
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < body.m_links.size(); ++i)
    {
        const btSoftBody::Link& link = body.m_links[i];
        if (link.m_bbending || link.m_material != body.m_materials[0])
            continue;
        if (NodeIndex(body, link.m_n[0]) == node || NodeIndex(body, link.m_n[1]) == node)
        {
            sum += float(link.m_rl);
            ++count;
        }
    }
    return count > 0 ? sum / float(count) : 0.0f;
}
}

// Anchors the nodes inside or on a convex shape and returns how many were added. A node already
// attached to this shape is skipped and keeps its earlier flags, so a repeated call adds just the
// nodes that have come inside since. An actor without a rigid body, or a shape that is not convex,
// gives 0.
int KitCloth::attachToShape(const KitShape& shape, unsigned attachmentFlags)
{
    const btCollisionShape* geometry = shape.getBulletShape();
    btRigidBody* rigid = shape.getActor().getBody();
    if (geometry == nullptr || rigid == nullptr || !geometry->isConvex())
        return 0;
    const btConvexShape& convex = static_cast<const btConvexShape&>(*geometry);
    const btTransform pose = shape.bulletGlobalTransform();
    btSoftBody& body = *m_Body;
    int attached = 0;
    for (int i = 0; i < body.m_nodes.size(); ++i)
    {
        const bool known = std::any_of(m_Attachments.begin(), m_Attachments.end(),
                                       [&](const Attachment& a) { return a.node == i && a.shape == &shape; });
        if (known)
            continue;
        btGjkEpaSolver2::sResults results;
        const btScalar distance = btGjkEpaSolver2::SignedDistance(body.m_nodes[i].m_x, 0.0f, &convex, pose, results);
        // Bullet reports a failed query as a huge positive distance, so such a node is not
        // attached.
        if (!(distance <= 0.0f))
            continue;
        // In the frame of Bullet's body, which sits at the centre of mass, not in the actor's
        // frame.
        const btVector3 local = rigid->getWorldTransform().inverse() * body.m_nodes[i].m_x;
        // The anchored nodes sit inside the shape: contacts with it would only fight the anchor.
        body.appendAnchor(i, rigid, local, true, 1.0f);
        // Shape and body are kept as plain pointers and read at later steps, so detachFromShape
        // must be called before either goes. The mean rest length is stored as the scale for
        // tearAttachments.
        m_Attachments.push_back(Attachment{i, &shape, rigid, attachmentFlags, MeanRestLength(body, i)});
        ++attached;
    }
    return attached;
}

// Removes one anchor per call, as two shapes of one body may each have anchored the same node.
// Bullet fills the gap with the last anchor, so anchor indices must not be kept.
void KitCloth::removeAnchor(const Attachment& attachment)
{
    btSoftBody& body = *m_Body;
    const btSoftBody::Node* node = &body.m_nodes[attachment.node];
    for (int i = 0; i < body.m_anchors.size(); ++i)
        if (body.m_anchors[i].m_node == node && body.m_anchors[i].m_body == attachment.body)
        {
            body.m_anchors.removeAtIndex(i);
            break;
        }
}

void KitCloth::detachFromShape(const KitShape& shape)
{
    btRigidBody* rigid = nullptr;
    // Backwards, so that an erase does not shift the entries still to be visited.
    for (size_t i = m_Attachments.size(); i-- > 0;)
        if (m_Attachments[i].shape == &shape)
        {
            rigid = m_Attachments[i].body;
            removeAnchor(m_Attachments[i]);
            m_Attachments.erase(m_Attachments.begin() + std::ptrdiff_t(i));
        }
    if (rigid == nullptr)
        return;
    // Bullet disables contacts per body, not per shape, so they return only when no other shape of
    // this body still holds a node.
    const bool stillAttached = std::any_of(m_Attachments.begin(), m_Attachments.end(), [&](const Attachment& a) { return a.body == rigid; });
    if (!stillAttached)
        m_Body->m_collisionDisabledObjects.remove(rigid);
}

void KitCloth::addDirectedForceAtPos(const Vec3& position, const Vec3& force, float radius, KitForceMode mode)
{
    // A force that is not finite would make every node it reaches NaN, and the cloth with them.
    if (!IsFinite(force))
    {
        KitReportError(kKitErrorInvalidParameter, "Cloth::addDirectedForceAtPos: force is not finite!", __FILE__, __LINE__);
        return;
    }
    // Also refuses a NaN radius. The cloth is not woken by this method.
    if (!(radius > 0.0f))
        return;
    const btVector3 centre = ToBt(position);
    const btVector3 f = ToBt(force);
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        const float d2 = float((node.m_x - centre).length2());
        if (!(d2 < radius * radius))
            continue;
        // The weight falls from 1 at the centre to 0 at the radius; halfway out it is 1 - 0.25 =
        // 0.75.
        const btScalar weight = 1.0f - d2 / (radius * radius);
        switch (mode)
        {
        case kForce:
            node.m_f += f * weight;
            break;
        case kAcceleration:
            // Multiplied by the node's mass, so heavy and light nodes gain the same speed.
            if (node.m_im > 0.0f)
                node.m_f += f * (weight / node.m_im);
            break;
        case kImpulse:
            node.m_v += f * (weight * node.m_im);
            break;
        case kVelocityChange:
            // A velocity is written directly here, so without this test a fixed node would start
            // to move.
            if (node.m_im > 0.0f)
                node.m_v += f * weight;
            break;
        }
    }
}

// Clears the old list first, even for a sleeping cloth, so no velocities of an earlier step are
// used. A body is noted once and its first entry stands: attachments go before contacts, so a body
// both held and touched takes the attachment's share. Bodies with no inverse mass are left out, as
// the cloth cannot push them.
void KitCloth::noteTouchedBodies()
{
    m_Touched.clear();
    if (!m_Body->isActive())
        return;
    const auto note = [&](btRigidBody* rigid, float share) {
        if (rigid == nullptr || rigid->getInvMass() == 0.0f)
            return;
        for (const BodyVelocity& known : m_Touched)
            if (known.body == rigid)
                return;
        m_Touched.push_back(BodyVelocity{rigid, FromBt(rigid->getLinearVelocity()), FromBt(rigid->getAngularVelocity()), share});
    };
    // An attachment's share is the attachment response when it is two-way, else none.
    for (const Attachment& attachment : m_Attachments)
        note(attachment.body, (attachment.flags & kClothAttachmentTwoWay) != 0 ? m_AttachmentResponse : 0.0f);
    const float contactShare = (m_Flags & kClothTwoWay) != 0 ? m_CollisionResponse : 0.0f;
    for (int i = 0; i < m_Body->m_rcontacts.size(); ++i)
        note(btRigidBody::upcast(const_cast<btCollisionObject*>(m_Body->m_rcontacts[i].m_cti.m_colObj)), contactShare);
}

// Must run after Bullet has solved the cloths of this step. Each body keeps only its share of the
// velocity change since it was noted: from 2 before to 5 after, a share of 0.5 leaves 3.5, and a
// share of 0 restores 2. Bodies are gathered over all the cloths first, because scaling once per
// cloth would shrink the same change repeatedly.
void KitCloth::applyResponses(const std::vector<std::unique_ptr<KitCloth>>& cloths)
{
    // A body touched by several cloths takes the largest of their shares.
    std::map<btRigidBody*, BodyVelocity> touched;
    for (const std::unique_ptr<KitCloth>& cloth : cloths)
    {
        for (const BodyVelocity& entry : cloth->m_Touched)
        {
            auto [it, inserted] = touched.emplace(entry.body, entry);
            if (!inserted)
                it->second.share = std::max(it->second.share, entry.share);
        }
        cloth->m_Touched.clear();
    }
    for (auto& [rigid, before] : touched)
    {
        const btVector3 linear = ToBt(before.linear), angular = ToBt(before.angular);
        rigid->setLinearVelocity(linear + (rigid->getLinearVelocity() - linear) * before.share);
        rigid->setAngularVelocity(angular + (rigid->getAngularVelocity() - angular) * before.share);
    }
}

// The buffers are filled last so that they show this step's cuts, and also for a sleeping cloth.
void KitCloth::postStep()
{
    if (m_Body->isActive())
    {
        tearAttachments();
        tear();
    }
    fillReceiveBuffers();
}

void KitCloth::tearAttachments()
{
    // The tear factor is a stretch ratio, so the part above 1 is the distance allowed. With factor
    // 1.5 and a mean rest length of 0.2, the node comes loose when more than 0.1 from its anchor
    // point.
    const float factor = m_AttachmentTearFactor - 1.0f;
    for (size_t i = m_Attachments.size(); i-- > 0;)
    {
        // A copy, since the entry is erased below and its body is still needed afterwards.
        const Attachment attachment = m_Attachments[i];
        if ((attachment.flags & kClothAttachmentTearable) == 0)
            continue;
        const btSoftBody::Node& node = m_Body->m_nodes[attachment.node];
        btVector3 pivot = attachment.body->getWorldTransform() * btVector3(0, 0, 0);
        for (int a = 0; a < m_Body->m_anchors.size(); ++a)
            if (m_Body->m_anchors[a].m_node == &node && m_Body->m_anchors[a].m_body == attachment.body)
                pivot = attachment.body->getWorldTransform() * m_Body->m_anchors[a].m_local;
        if (float((node.m_x - pivot).length()) > std::max(factor, 0.0f) * attachment.meanRestLength)
        {
            removeAnchor(attachment);
            m_Attachments.erase(m_Attachments.begin() + std::ptrdiff_t(i));
            const bool stillAttached =
                std::any_of(m_Attachments.begin(), m_Attachments.end(), [&](const Attachment& a) { return a.body == attachment.body; });
            if (!stillAttached)
                m_Body->m_collisionDisabledObjects.remove(attachment.body);
        }
    }
}

void KitCloth::tear()
{
    if (!m_Tearable || (m_Flags & kClothTearable) == 0)
        return;
    // Links are remembered by their two nodes, because a cut changes links and adds new ones. A
    // link that an earlier cut has given a new end is no longer found below and is passed over
    // until a later step.
    btSoftBody& body = *m_Body;
    // The most stretched links tear first; each cut may change the links after it.
    std::vector<std::pair<float, std::pair<int, int>>> stretched;
    for (int i = 0; i < body.m_links.size(); ++i)
    {
        const btSoftBody::Link& link = body.m_links[i];
        if (link.m_bbending || link.m_material != body.m_materials[0] || !(link.m_rl > 0.0f))
            continue;
        const float ratio = float((link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl);
        if (ratio > m_TearFactor)
            stretched.push_back({ratio, {NodeIndex(body, link.m_n[0]), NodeIndex(body, link.m_n[1])}});
    }
    std::sort(stretched.begin(), stretched.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [ratio, nodes] : stretched)
    {
        int link = -1;
        for (int i = 0; i < body.m_links.size() && link < 0; ++i)
        {
            const int a = NodeIndex(body, body.m_links[i].m_n[0]), b = NodeIndex(body, body.m_links[i].m_n[1]);
            if (a == nodes.first && b == nodes.second)
                link = i;
        }
        // A refused cut, such as one with no room left in the buffers, ends the tearing for this
        // step.
        if (link >= 0 && !cutLink(link))
            break;
    }
}

// Splits a link at its middle into two loose ends, along with the triangles on it, then repairs
// what Bullet's cut leaves different: rest lengths, masses, parents, triangle sources and the face
// tree. False when the cut was refused.
bool KitCloth::cutLink(int linkIndex)
{
    btSoftBody& body = *m_Body;
    const int a = NodeIndex(body, body.m_links[linkIndex].m_n[0]);
    const int b = NodeIndex(body, body.m_links[linkIndex].m_n[1]);
    int sharing = 0;
    for (int f = 0; f < body.m_faces.size(); ++f)
    {
        int found = 0;
        for (int k = 0; k < 3; ++k)
        {
            const int node = NodeIndex(body, body.m_faces[f].m_n[k]);
            found += (node == a || node == b) ? 1 : 0;
        }
        sharing += found == 2 ? 1 : 0;
    }
    // Two new nodes and one new triangle per triangle at the link must fit the receive buffers.
    const unsigned nodeCount = unsigned(body.m_nodes.size());
    const unsigned faceCount = unsigned(body.m_faces.size());
    // Tested before Bullet changes anything. With an index capacity of 3000, 1000 triangles fit:
    // at 999, a link between two triangles is refused, while one on the border, with a single
    // triangle, may be cut. The node limit comes from the 16-bit indices.
    if (nodeCount + 2 > m_Receive.positionCapacity || nodeCount + 2 > 65535u || faceCount + unsigned(sharing) > m_Receive.indexCapacity / 3)
        return false;

    std::vector<btScalar> restLengths(size_t(body.m_links.size()));
    for (int i = 0; i < body.m_links.size(); ++i)
        restLengths[size_t(i)] = body.m_links[i].m_rl;
    // Kept as node indices, since the cut may move the nodes these faces point to.
    std::vector<std::array<int, 3>> faces(faceCount);
    for (unsigned f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            faces[f][size_t(k)] = NodeIndex(body, body.m_faces[int(f)].m_n[k]);
    const unsigned linkCount = unsigned(body.m_links.size());
    const btScalar rest = body.m_links[linkIndex].m_rl;
    // A fixed node counts as mass 0, which setMass turns back into a fixed node, so both halves
    // stay fixed.
    const btScalar massA = body.m_nodes[a].m_im > 0.0f ? 1.0f / body.m_nodes[a].m_im : 0.0f;
    const btScalar massB = body.m_nodes[b].m_im > 0.0f ? 1.0f / body.m_nodes[b].m_im : 0.0f;

    // Bullet puts two nodes at the cut, the first on a's side, the second on b's.
    if (!body.cutLink(a, b, 0.5f))
        return false;
    // Its constant update would take every stretched link's length as its rest length.
    body.m_bUpdateRtCst = false;
    const int na = int(nodeCount), nb = int(nodeCount) + 1;
    // Each side's new node takes half of its old node's mass.
    body.setMass(a, massA * 0.5f);
    body.setMass(na, massA * 0.5f);
    body.setMass(b, massB * 0.5f);
    body.setMass(nb, massB * 0.5f);
    // The parent is the node that was split, which may itself have come from an earlier cut.
    m_Parents.push_back(uint16_t(a));
    m_Parents.push_back(uint16_t(b));
    for (int i = 0; i < body.m_links.size(); ++i)
    {
        btSoftBody::Link& link = body.m_links[i];
        const int n0 = NodeIndex(body, link.m_n[0]), n1 = NodeIndex(body, link.m_n[1]);
        // The two halves of the cut link get half its rest length, and older links get theirs
        // back. Links Bullet added from the new nodes to the opposite corners keep their present
        // length.
        const bool halfOfCut = ((n0 == a || n1 == a) && (n0 == na || n1 == na)) || ((n0 == b || n1 == b) && (n0 == nb || n1 == nb));
        if (halfOfCut)
            link.m_rl = rest * 0.5f;
        else if (unsigned(i) < linkCount)
            link.m_rl = restLengths[size_t(i)];
        // The solver compares squared lengths, and updateLinkConstants does not renew this square.
        link.m_c1 = link.m_rl * link.m_rl;
    }
    // Triangles that changed at the cut come first in order, their new halves follow at the end.
    std::vector<uint16_t> changedSources;
    for (unsigned f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (NodeIndex(body, body.m_faces[int(f)].m_n[k]) != faces[f][size_t(k)])
            {
                changedSources.push_back(m_TriangleSources[f]);
                break;
            }
    // Bullet adds the new halves in the order of the faces it split. If faces 4 and 9 of 12
    // changed, the new faces 12 and 13 take the sources of 4 and 9.
    for (int f = int(faceCount), k = 0; f < body.m_faces.size(); ++f, ++k)
        m_TriangleSources.push_back(size_t(k) < changedSources.size() ? changedSources[size_t(k)] : m_TriangleSources[0]);
    body.updateLinkConstants();
    body.updateArea();
    // The tree points at faces that may have moved as their array grew. Without self collision it
    // stays empty, and applyFlags builds it when needed.
    body.m_fdbvt.clear();
    if ((body.m_cfg.collisions & btSoftBody::fCollision::VF_SS) != 0)
        body.initializeFaceTree();
    return true;
}
}
