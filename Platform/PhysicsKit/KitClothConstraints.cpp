// The particles of a cloth held to positions given each frame (a skinned mesh's vertices): they
// may leave them by at most their maximum distance and never enter their collision spheres.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletSoftBody/btSoftBody.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitConvert.h"

namespace kit
{
namespace
{
template <class T>
void CopyStrided(std::vector<T>& out, const void* data, unsigned byteStride, unsigned count)
{
    out.resize(count);
    if (data == nullptr)
    {
        out.clear();
        return;
    }
    const unsigned stride = byteStride != 0 ? byteStride : unsigned(sizeof(T));
    const char* bytes = static_cast<const char*>(data);
    for (unsigned i = 0; i < count; ++i)
        std::memcpy(&out[i], bytes + size_t(i) * stride, sizeof(T));
}

// The offset d from the constrain position brought into the maximum-distance region around it:
// a sphere of radius r, squeezed by the bias along the unit normal n (or not at all without one).
btVector3 ClampToMaximumDistance(const btVector3& d, float r, float bias, const btVector3* n)
{
    if (n == nullptr || bias == 0.0f)
    {
        const btScalar length = d.length();
        return length > r ? (length > 0.0f ? d * (r / length) : btVector3(0, 0, 0)) : d;
    }
    bias = std::clamp(bias, -1.0f, 1.0f);
    const float alongRadius = bias < 0.0f ? r * (1.0f + bias) : r;
    const float sideRadius = bias > 0.0f ? r * (1.0f - bias) : r;
    btScalar along = d.dot(*n);
    btVector3 side = d - *n * along;
    // A radius of 0 leaves no room on its axis.
    if (alongRadius <= 0.0f)
        along = 0.0f;
    if (sideRadius <= 0.0f)
        side.setZero();
    const btScalar a = alongRadius > 0.0f ? along / alongRadius : 0.0f;
    const btScalar s = sideRadius > 0.0f ? side.length() / sideRadius : 0.0f;
    const btScalar scale = std::sqrt(a * a + s * s);
    btVector3 clamped = *n * along + side;
    if (scale > 1.0f)
        clamped /= scale;
    return clamped;
}

btVector3 PushOutOfSphere(const btVector3& x, const btVector3& centre, float radius, const btVector3& normal)
{
    const btVector3 out = x - centre;
    const btScalar length = out.length();
    if (length >= radius)
        return x;
    return centre + (length > 1e-12f ? out / length : normal) * radius;
}

// The point nearest x on the circle where the sphere (centre, radius) meets the sphere of radius r
// about target; x itself when they do not meet.
btVector3 NearestOnMeetingCircle(const btVector3& x, const btVector3& centre, float radius, const btVector3& target, float r)
{
    const btVector3 axis = target - centre;
    const btScalar l = axis.length();
    if (l <= 1e-12f)
        return x;
    const btVector3 w = axis / l;
    const btScalar h = (radius * radius - r * r + l * l) / (2.0f * l);
    const btScalar rho2 = radius * radius - h * h;
    if (rho2 < 0.0f)
        return x;
    const btVector3 fromCentre = x - centre;
    btVector3 side = fromCentre - w * fromCentre.dot(w);
    if (side.length2() <= 1e-24f)
    {
        btVector3 q;
        btPlaneSpace1(w, side, q);
    }
    return centre + w * h + side.normalized() * std::sqrt(rho2);
}
}

unsigned KitCloth::getNumberOfParticles() const
{
    return unsigned(m_Body->m_nodes.size());
}

void KitCloth::setPositions(const void* positions, unsigned byteStride)
{
    std::vector<Vec3> placed;
    CopyStrided(placed, positions, byteStride, getNumberOfParticles());
    for (size_t i = 0; i < placed.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        node.m_x = node.m_q = ToBt(placed[i]);
        node.m_v.setZero();
        node.m_f.setZero();
    }
    m_Body->updateBounds();
}

void KitCloth::setConstrainPositions(const void* positions, unsigned byteStride)
{
    CopyStrided(m_ConstrainPositions, positions, byteStride, getNumberOfParticles());
}

void KitCloth::setConstrainNormals(const void* normals, unsigned byteStride)
{
    CopyStrided(m_ConstrainNormals, normals, byteStride, getNumberOfParticles());
}

void KitCloth::setConstrainCoefficients(const KitClothConstrainCoefficients* coefficients, unsigned byteStride)
{
    CopyStrided(m_ConstrainCoefficients, coefficients, byteStride, getNumberOfParticles());
}

void KitCloth::applyConstraints(float dt)
{
    const size_t count = std::min({size_t(m_Body->m_nodes.size()), m_ConstrainPositions.size(), m_ConstrainCoefficients.size()});
    if (count == 0 || !m_Body->isActive())
        return;
    for (size_t i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        const KitClothConstrainCoefficients& c = m_ConstrainCoefficients[i];
        const btVector3 target = ToBt(m_ConstrainPositions[i]);
        btVector3 normal(0, 0, 0);
        bool hasNormal = false;
        if (i < m_ConstrainNormals.size())
        {
            normal = ToBt(m_ConstrainNormals[i]);
            const btScalar length = normal.length();
            hasNormal = length > 1e-6f;
            if (hasNormal)
                normal /= length;
        }
        const float maxDistance = std::max(c.maxDistance, 0.0f);
        const btVector3* axis = hasNormal ? &normal : nullptr;
        btVector3 x = node.m_x;
        if (hasNormal && c.collisionSphereRadius > 0.0f)
        {
            const float radius = c.collisionSphereRadius;
            const btVector3 centre = target - normal * (c.collisionSphereDistance + radius);
            x = PushOutOfSphere(x, centre, radius, normal);
            x = target + ClampToMaximumDistance(x - target, maxDistance, c.maxDistanceBias, axis);
            // Pulled back in towards its position it may cut into the sphere again: then the
            // nearest point outside the sphere and within the distance is on the sphere, or
            // where the two meet.
            if ((x - centre).length2() < radius * radius)
            {
                const btVector3 onSphere = PushOutOfSphere(x, centre, radius, normal);
                x = (onSphere - target).length() <= maxDistance ? onSphere
                                                                  : NearestOnMeetingCircle(x, centre, radius, target, maxDistance);
            }
        }
        // Where both cannot hold, the maximum distance wins.
        x = target + ClampToMaximumDistance(x - target, maxDistance, c.maxDistanceBias, axis);
        if (x == node.m_x)
            continue;
        node.m_x = x;
        if (dt > 0.0f)
            node.m_v = (x - node.m_q) / dt;
    }
}
}
