#pragma once
// A cloth of the kit: a Bullet soft body over welded positions and 16-bit triangles, one link per
// triangle edge and bending links across edges, whose nodes are written back into the owner's
// receive buffers after every step.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

class btSoftBody;
struct btSoftBodyWorldInfo;

namespace kit
{
enum KitClothFlags : unsigned
{
    kClothPressure = 0x1,
    kClothStatic = 0x2,
    kClothDisableCollision = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothTwoWay = 0x200,
    kClothTearable = 0x1000
};

// Where the kit writes the simulated cloth; the arrays are the owner's and outlive the cloth.
struct KitClothReceive
{
    Vec3* positions = nullptr;
    unsigned positionCapacity = 0;
    unsigned* vertexCount = nullptr;
    Vec3* normals = nullptr;  // may be null
    uint16_t* indices = nullptr;
    unsigned indexCapacity = 0;
    unsigned* indexCount = nullptr;
    // Optional, as many as positions: for each vertex the vertex it was torn from (itself if none).
    uint16_t* parentIndices = nullptr;
    unsigned* parentIndexCount = nullptr;
    // Optional, a third as many as indices: for each triangle the description's triangle it was
    // torn from (itself if none).
    uint16_t* triangleSources = nullptr;
    unsigned* triangleSourceCount = nullptr;
};

struct KitClothDesc
{
    const Vec3* positions = nullptr;
    unsigned vertexCount = 0;
    const uint16_t* indices = nullptr;  // three per triangle
    unsigned indexCount = 0;
    KitClothReceive receive;
    float thickness = 0.01f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float density = 1.0f;  // mass per unit of area
    unsigned flags = kClothGravity;
    unsigned group = 0;
    void* userData = nullptr;
};

class KitCloth
{
public:
    // Null when the description makes no cloth (no triangles, an index out of range, no area).
    static std::unique_ptr<KitCloth> create(const KitClothDesc& desc, btSoftBodyWorldInfo& info);
    ~KitCloth();
    KitCloth(const KitCloth&) = delete;
    KitCloth& operator=(const KitCloth&) = delete;

    btSoftBody& getBody() const { return *m_Body; }
    void* getUserData() const { return m_UserData; }
    unsigned getGroup() const { return m_Group; }

    unsigned getFlags() const { return m_Flags; }
    void setFlags(unsigned flags);
    float getThickness() const;
    void setThickness(float thickness);
    float getBendingStiffness() const { return m_BendingStiffness; }
    void setBendingStiffness(float stiffness);
    float getStretchingStiffness() const;
    void setStretchingStiffness(float stiffness);
    float getDampingCoefficient() const { return m_Damping; }
    void setDampingCoefficient(float damping);
    float getFriction() const;
    void setFriction(float friction);
    float getDensity() const { return m_Density; }
    Vec3 getExternalAcceleration() const { return m_ExternalAcceleration; }
    void setExternalAcceleration(const Vec3& acceleration) { m_ExternalAcceleration = acceleration; }

    bool isSleeping() const;
    void putToSleep();
    void wakeUp();

    // Before the scene's step: the external acceleration, and gravity taken back when it is off.
    void preStep(const Vec3& gravity);
    // After the scene's step.
    void fillReceiveBuffers() const;

private:
    KitCloth() = default;
    void applyFlags();

    btSoftBody* m_Body = nullptr;
    KitClothReceive m_Receive;
    std::vector<uint16_t> m_Parents;          // per node
    std::vector<uint16_t> m_TriangleSources;  // per face
    void* m_UserData = nullptr;
    unsigned m_Group = 0;
    unsigned m_Flags = 0;
    int m_Collisions = 0;  // the body's collision mode while collision is enabled
    float m_BendingStiffness = 0.0f;
    float m_Damping = 0.0f;
    float m_Density = 1.0f;
    Vec3 m_ExternalAcceleration;
};
}
