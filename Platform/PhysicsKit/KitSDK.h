#pragma once
// The kit's SDK object: one per process. It routes Bullet's allocations into the user's
// allocator, reports through the user's output stream, keeps the numbered global parameters and
// creates scenes.
#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
class KitScene;
class KitConvexMesh;
class KitTriangleMesh;
class KitClothMesh;
class KitHeightField;
struct KitHeightFieldDesc;

struct KitSceneDesc
{
    Vec3 gravity;
    // A scene of cloths alone: it takes no actors (so no rigid shapes), its cloths meet nothing,
    // and it installs none of Bullet's process-wide hooks, so it may step on a worker thread
    // beside other cloth-only scenes.
    bool clothOnly = false;
    // False for a scene nothing steps (one that only parks actors). It and a cloth-only scene,
    // whose bodies never meet, keep no pools of contacts and collision pairs: the several
    // megabytes those take would be held and never used (contacts still work without them).
    bool simulated = true;
};

class KitSDK
{
public:
    // Null when the SDK cannot start (or a test asked creation to fail). Only one SDK lives at a
    // time: a second create while one exists fails.
    static KitSDK* create(KitAllocator* allocator, KitOutputStream* stream);
    // Scenes still alive are released first.
    void release();
    // The live SDK, or null.
    static KitSDK* get();
    // Tests: makes the following creates fail (until cleared).
    static void setCreationFailsForTesting(bool fails);

    // False (with "setParameter: parameter value out of range." reported) when the value lies
    // outside the parameter's range; the old value stays.
    bool setParameter(int parameter, float value);
    float getParameter(int parameter) const;

    KitScene* createScene(const KitSceneDesc& desc);
    void releaseScene(KitScene& scene);
    int getNbScenes() const;

    // Meshes from a cooked stream (KitCook...), or null (with an error reported) when the stream
    // does not hold one whole. A mesh released while shapes use it goes with the last of them.
    KitConvexMesh* createConvexMesh(KitStream& stream);
    KitTriangleMesh* createTriangleMesh(KitStream& stream);
    void releaseConvexMesh(KitConvexMesh& mesh);
    void releaseTriangleMesh(KitTriangleMesh& mesh);
    int getNbConvexMeshes() const { return int(m_ConvexMeshes.size()); }
    int getNbTriangleMeshes() const { return int(m_TriangleMeshes.size()); }
    // A cloth mesh from a stream of KitCookClothMesh, or null (with an error reported).
    KitClothMesh* createClothMesh(KitStream& stream);
    void releaseClothMesh(KitClothMesh& mesh);
    int getNbClothMeshes() const { return int(m_ClothMeshes.size()); }
    // Null (with an error reported) for an invalid descriptor.
    KitHeightField* createHeightField(const KitHeightFieldDesc& desc);
    void releaseHeightField(KitHeightField& heightField);
    int getNbHeightFields() const { return int(m_HeightFields.size()); }
    // Kit internals: shapes take and drop their meshes.
    void dropMeshReference(KitConvexMesh& mesh);
    void dropMeshReference(KitTriangleMesh& mesh);
    void dropMeshReference(KitClothMesh& mesh);
    void dropMeshReference(KitHeightField& heightField);

    // Reports through the user's stream (code kKitDebugWarning included: the stream decides).
    void reportError(int code, const char* message, const char* file, int line) const;
    void print(const char* message) const;

private:
    KitSDK(KitAllocator* allocator, KitOutputStream* stream);
    ~KitSDK();

    KitAllocator* m_Allocator;
    KitOutputStream* m_Stream;
    float m_Parameters[kParamCount];
    struct Range
    {
        float min, max;
    };
    Range m_Ranges[kParamCount];
    std::vector<KitScene*> m_Scenes;
    std::vector<KitConvexMesh*> m_ConvexMeshes;
    std::vector<KitTriangleMesh*> m_TriangleMeshes;
    std::vector<KitClothMesh*> m_ClothMeshes;
    std::vector<KitHeightField*> m_HeightFields;
};

// Reports an error of the kit through the live SDK (nothing without one).
void KitReportError(int code, const char* message, const char* file, int line);
}
