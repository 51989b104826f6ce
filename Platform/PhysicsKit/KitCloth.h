#pragma once
// A cloth of the kit: a Bullet soft body over a cooked cloth mesh (welded positions and 16-bit
// triangles), one link per triangle edge and bending links across edges, whose nodes are written
// back into the owner's receive buffers after every step. A tearable cloth cuts links stretched
// past its tear factor while its receive buffers have room; attachments anchor the nodes inside a
// shape to the shape's actor.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

class btSoftBody;
class btRigidBody;
class btActionInterface;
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

enum KitClothAttachmentFlags : unsigned
{
    kClothAttachmentTwoWay = 0x1,
    kClothAttachmentTearable = 0x2
};

class KitClothMesh;
class KitShape;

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

// How far a particle may leave the position it is constrained to, and a sphere it may not enter.
// The sphere lies behind the constrain position, against its normal: its surface passes
// collisionSphereDistance behind the position and its radius is collisionSphereRadius (no sphere
// without a normal or with a radius of 0). maxDistanceBias (-1..1) squeezes the maximum-distance
// sphere: above 0 sideways, towards a segment along the normal; below 0 along the normal,
// towards a disc.
struct KitClothConstrainCoefficients
{
    float maxDistance = 0.0f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.0f;
    float collisionSphereDistance = 0.0f;
};

struct KitClothDesc
{
    KitClothMesh* clothMesh = nullptr;  // its vertices are the cloth's starting positions
    KitClothReceive receive;
    float thickness = 0.01f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float density = 1.0f;  // mass per unit of area
    float pressure = 1.0f;
    float tearFactor = 1.5f;  // a link tears stretched past this ratio of its rest length
    // Shares of the cloth's impulses that rigid bodies take from contacts (with kClothTwoWay) and
    // from two-way attachments.
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    // A tearable attachment tears when its node is pulled (factor - 1) times its links' mean rest
    // length away from its anchor.
    float attachmentTearFactor = 1.5f;
    unsigned flags = kClothGravity;
    unsigned group = 0;
    void* userData = nullptr;
};

class KitCloth
{
public:
    // Null when the description makes no cloth (no mesh, no triangle of any area, a density not
    // above 0 or not finite).
    static std::unique_ptr<KitCloth> create(const KitClothDesc& desc, btSoftBodyWorldInfo& info);
    ~KitCloth();
    KitCloth(const KitCloth&) = delete;
    KitCloth& operator=(const KitCloth&) = delete;

    btSoftBody& getBody() const { return *m_Body; }
    KitClothMesh* getClothMesh() const { return m_Mesh; }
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
    float getPressure() const { return m_Pressure; }
    void setPressure(float pressure);
    float getTearFactor() const { return m_TearFactor; }
    void setTearFactor(float factor) { m_TearFactor = factor; }
    float getCollisionResponseCoefficient() const { return m_CollisionResponse; }
    void setCollisionResponseCoefficient(float coefficient) { m_CollisionResponse = coefficient; }
    float getAttachmentResponseCoefficient() const { return m_AttachmentResponse; }
    void setAttachmentResponseCoefficient(float coefficient) { m_AttachmentResponse = coefficient; }
    float getAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void setAttachmentTearFactor(float factor) { m_AttachmentTearFactor = factor; }
    Vec3 getExternalAcceleration() const { return m_ExternalAcceleration; }
    void setExternalAcceleration(const Vec3& acceleration) { m_ExternalAcceleration = acceleration; }

    // Anchors every node inside the shape (a convex one) to the shape's actor at the node's place;
    // returns how many were anchored. Attaching to the same shape again adds only the new nodes.
    int attachToShape(const KitShape& shape, unsigned attachmentFlags);
    void detachFromShape(const KitShape& shape);
    int getNbAttachments() const { return int(m_Attachments.size()); }
    // A force on the nodes within the radius of the position, falling off as 1 - (d / radius)^2;
    // taken in the next step.
    void addDirectedForceAtPos(const Vec3& position, const Vec3& force, float radius, KitForceMode mode);

    bool isSleeping() const;
    void putToSleep();
    void wakeUp();

    // Before the scene's step: the external acceleration, and gravity taken back when it is off.
    void preStep(const Vec3& gravity);
    // After the scene's step: tearing, then the receive buffers.
    void postStep();
    void fillReceiveBuffers() const;
    // Registered with the world: during each step, after the rigid bodies moved and before the
    // cloth's constraints push them, it notes the velocities of the bodies the cloth touches.
    btActionInterface& getAction() const;
    // After the scene's step: each body the cloths touched keeps only its response share of what
    // they did to its velocity.
    static void applyResponses(const std::vector<std::unique_ptr<KitCloth>>& cloths);

    // Particles held to given positions (KitClothConstraints.cpp). Each array has one entry per
    // particle, byteStride apart; the kit keeps a copy.
    unsigned getNumberOfParticles() const;
    // Places the particles at once, at rest.
    void setPositions(const void* positions, unsigned byteStride);
    void setConstrainPositions(const void* positions, unsigned byteStride);
    void setConstrainNormals(const void* normals, unsigned byteStride);
    void setConstrainCoefficients(const KitClothConstrainCoefficients* coefficients, unsigned byteStride);
    const std::vector<KitClothConstrainCoefficients>& getConstrainCoefficients() const { return m_ConstrainCoefficients; }
    // After the scene's step of dt: every awake particle that has a constrain position and
    // coefficients is moved out of its collision sphere, then into its maximum distance, and its
    // velocity made to match the step.
    void applyConstraints(float dt);

private:
    class ResponseAction;
    struct Attachment
    {
        int node;
        const KitShape* shape;
        btRigidBody* body;
        unsigned flags;
        float meanRestLength;
    };
    struct BodyVelocity
    {
        btRigidBody* body;
        Vec3 linear, angular;
        float share;
    };

    KitCloth();
    void applyFlags();
    void noteTouchedBodies();
    void tear();
    bool cutLink(int link);
    void tearAttachments();
    void removeAnchor(const Attachment& attachment);

    btSoftBody* m_Body = nullptr;
    KitClothMesh* m_Mesh = nullptr;
    std::unique_ptr<ResponseAction> m_Action;
    std::vector<Attachment> m_Attachments;
    std::vector<BodyVelocity> m_Touched;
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
    float m_Pressure = 1.0f;
    float m_TearFactor = 1.5f;
    float m_CollisionResponse = 0.2f;
    float m_AttachmentResponse = 0.2f;
    float m_AttachmentTearFactor = 1.5f;
    bool m_Tearable = false;  // the flag and a tearable mesh
    float m_RestVolume = 0.0f;  // enclosed at creation; 0 for an open cloth
    Vec3 m_ExternalAcceleration;
    std::vector<Vec3> m_ConstrainPositions;
    std::vector<Vec3> m_ConstrainNormals;
    std::vector<KitClothConstrainCoefficients> m_ConstrainCoefficients;
};
}
