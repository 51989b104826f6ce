#include "Platform/PhysicsKit/KitCloth.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <BulletSoftBody/btSoftBody.h>

#include "Platform/PhysicsKit/KitConvert.h"

namespace kit
{
namespace
{
// A stiffness of 0 would divide by zero in Bullet's link constants; this one has no visible effect.
constexpr float kNoStiffness = 1e-6f;
}

std::unique_ptr<KitCloth> KitCloth::create(const KitClothDesc& desc, btSoftBodyWorldInfo& info)
{
    const unsigned n = desc.vertexCount;
    if (n == 0 || desc.indexCount < 3 || desc.positions == nullptr || desc.indices == nullptr)
        return nullptr;
    for (unsigned i = 0; i < desc.indexCount; ++i)
        if (desc.indices[i] >= n)
            return nullptr;

    // A node's mass is a third of its triangles' area times the density.
    std::vector<btScalar> masses(n, 0.0f);
    float totalArea = 0.0f;
    for (unsigned t = 0; t + 2 < desc.indexCount; t += 3)
    {
        const btVector3 a = ToBt(desc.positions[desc.indices[t]]);
        const btVector3 b = ToBt(desc.positions[desc.indices[t + 1]]);
        const btVector3 c = ToBt(desc.positions[desc.indices[t + 2]]);
        const float area = 0.5f * float((b - a).cross(c - a).length());
        totalArea += area;
        for (int k = 0; k < 3; ++k)
            masses[desc.indices[t + k]] += desc.density * area / 3.0f;
    }
    if (!(totalArea > 0.0f))
        return nullptr;
    // Vertices in no triangle of area still need a finite mass.
    float smallest = FLT_MAX;
    for (btScalar m : masses)
        if (m > 0.0f)
            smallest = std::min(smallest, float(m));
    for (btScalar& m : masses)
        if (!(m > 0.0f))
            m = smallest;

    std::vector<btVector3> x(n);
    for (unsigned i = 0; i < n; ++i)
        x[i] = ToBt(desc.positions[i]);

    std::unique_ptr<KitCloth> cloth(new KitCloth());
    cloth->m_Body = new btSoftBody(&info, int(n), x.data(), masses.data());
    btSoftBody& body = *cloth->m_Body;
    std::set<std::pair<int, int>> edges;
    for (unsigned t = 0; t + 2 < desc.indexCount; t += 3)
    {
        const int v[3] = {desc.indices[t], desc.indices[t + 1], desc.indices[t + 2]};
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
    cloth->m_Parents.resize(n);
    for (unsigned i = 0; i < n; ++i)
        cloth->m_Parents[i] = uint16_t(i);
    btSoftBody::Material* bending = body.appendMaterial();
    bending->m_kLST = kNoStiffness;
    body.generateBendingConstraints(2, bending);
    body.m_cfg.kDP = 0.0f;
    body.setSelfCollision(false);
    body.updateConstants();

    cloth->m_Receive = desc.receive;
    cloth->m_UserData = desc.userData;
    cloth->m_Group = desc.group;
    cloth->m_Collisions = body.m_cfg.collisions;
    cloth->m_Density = desc.density;
    cloth->m_BendingStiffness = desc.bendingStiffness;
    cloth->m_Damping = desc.dampingCoefficient;
    cloth->setThickness(desc.thickness);
    cloth->setStretchingStiffness(desc.stretchingStiffness);
    cloth->setFriction(desc.friction);
    cloth->setFlags(desc.flags);
    return cloth;
}

KitCloth::~KitCloth()
{
    delete m_Body;
}

void KitCloth::setFlags(unsigned flags)
{
    m_Flags = flags;
    applyFlags();
}

void KitCloth::applyFlags()
{
    btSoftBody& body = *m_Body;
    body.m_materials[1]->m_kLST = (m_Flags & kClothBending) != 0 ? std::max(m_BendingStiffness, kNoStiffness) : kNoStiffness;
    body.m_cfg.kDP = (m_Flags & kClothDamping) != 0 ? m_Damping : 0.0f;
    int collisions = m_Collisions;
    if ((m_Flags & kClothSelfCollision) != 0)
        collisions |= btSoftBody::fCollision::VF_SS;
    body.setSelfCollision((m_Flags & kClothSelfCollision) != 0);
    body.m_cfg.collisions = (m_Flags & kClothDisableCollision) != 0 ? 0 : collisions;
    body.updateLinkConstants();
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

bool KitCloth::isSleeping() const
{
    return !m_Body->isActive();
}

void KitCloth::putToSleep()
{
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

void KitCloth::wakeUp()
{
    if ((m_Flags & kClothStatic) == 0)
        m_Body->forceActivationState(ACTIVE_TAG);
}

void KitCloth::preStep(const Vec3& gravity)
{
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
        if (node.m_im > 0.0f)
            node.m_f += acceleration / node.m_im;
    }
}

void KitCloth::fillReceiveBuffers() const
{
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
