/*
 * Keeps the process's single SDK object, which owns the scenes, cooked meshes and height fields
 * through lists of raw pointers. Creation adds to a list, and release looks the object up there
 * before deleting it, so one that is not listed is ignored. Meshes and height fields share a
 * counting scheme: release marks them, and the last dropped reference deletes them. Parameters are
 * range-checked here and then pushed to the live scenes. Teardown runs scenes first, then meshes,
 * then the allocator hooks.
 */
#include "Platform/PhysicsKit/KitSDK.h"

#include <algorithm>
#include <cfloat>

#include <LinearMath/btAlignedAllocator.h>

#include "Platform/PhysicsKit/KitClothMesh.h"
#include "Platform/PhysicsKit/KitHeightField.h"
#include "Platform/PhysicsKit/KitMesh.h"
#include "Platform/PhysicsKit/KitScene.h"

namespace kit
{
namespace
{
KitSDK* gSDK = nullptr;
// Bullet's allocation hooks carry no context argument, so the user's allocator has to be reachable
// from a global. Null while no SDK with an allocator lives.
KitAllocator* gAllocator = nullptr;
// Belongs to the process, not to an SDK: it stays set across release until cleared.
bool gCreationFails = false;

void* AllocateThroughUser(size_t size, int alignment)
{
    return gAllocator->allocate(size, size_t(alignment));
}

void FreeThroughUser(void* block)
{
    gAllocator->deallocate(block);
}
}

KitSDK* KitSDK::create(KitAllocator* allocator, KitOutputStream* stream)
{
    // An existing SDK is not handed back here; callers wanting it use get().
    if (gCreationFails || gSDK != nullptr)
        return nullptr;
    gSDK = new KitSDK(allocator, stream);
    return gSDK;
}

KitSDK* KitSDK::get()
{
    return gSDK;
}

void KitSDK::setCreationFailsForTesting(bool fails)
{
    gCreationFails = fails;
}

KitSDK::KitSDK(KitAllocator* allocator, KitOutputStream* stream) : m_Allocator(allocator), m_Stream(stream)
{
    for (int i = 0; i < kParamCount; ++i)
    {
        m_Parameters[i] = 0.0f;
        // The widest finite range: infinities and NaN are refused even for parameters without
        // limits of their own.
        m_Ranges[i] = {-FLT_MAX, FLT_MAX};
    }
    const auto initial = [&](int parameter, float value, float min, float max) {
        m_Parameters[parameter] = value;
        m_Ranges[parameter] = {min, max};
    };
    initial(kParamSkinWidth, 0.025f, 0.0f, FLT_MAX);
    // Stored squared, as the parameter's name says: 0.15 gives 0.0225, and 0.14 below gives
    // 0.0196.
    initial(kParamDefaultSleepLinVelSquared, 0.15f * 0.15f, 0.0f, FLT_MAX);
    initial(kParamDefaultSleepAngVelSquared, 0.14f * 0.14f, 0.0f, FLT_MAX);
    // Kept as a negative velocity, hence a range ending at 0; KitScene::applyParameters negates
    // it, so -2 reaches Bullet's solver as a threshold of 2.
    initial(kParamBounceThreshold, -2.0f, -FLT_MAX, 0.0f);
    initial(kParamMaxAngularVelocity, 7.0f, 0.0f, FLT_MAX);
    initial(kParamContinuousCD, 0.0f, 0.0f, 1.0f);
    initial(kParamCCDEpsilon, 0.01f, 0.0f, FLT_MAX);
    initial(kParamAdaptiveForce, 1.0f, 0.0f, 1.0f);
    if (allocator != nullptr)
    {
        // Set before the hooks go in, because they use gAllocator without a null check.
        gAllocator = allocator;
        btAlignedAllocSetCustomAligned(&AllocateThroughUser, &FreeThroughUser);
    }
}

KitSDK::~KitSDK()
{
    if (m_Allocator != nullptr)
    {
        // Null puts Bullet's default allocation functions back. Blocks taken through the user's
        // allocator must be freed before this, which is why release() empties the scenes and
        // meshes first.
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
        gAllocator = nullptr;
    }
}

void KitSDK::release()
{
    // releaseScene takes the scene out of m_Scenes, which is what ends this loop. Scenes go before
    // the meshes because their shapes still refer to them, and a dropped reference may erase a
    // mesh from the lists walked below.
    while (!m_Scenes.empty())
        releaseScene(*m_Scenes.back());
    for (KitConvexMesh* mesh : m_ConvexMeshes)
        delete mesh;
    for (KitTriangleMesh* mesh : m_TriangleMeshes)
        delete mesh;
    for (KitClothMesh* mesh : m_ClothMeshes)
        delete mesh;
    for (KitHeightField* heightField : m_HeightFields)
        delete heightField;
    gSDK = nullptr;
    delete this;
}

bool KitSDK::setParameter(int parameter, float value)
{
    if (parameter <= 0 || parameter >= kParamCount)
    {
        reportError(kKitErrorInvalidParameter, "setParameter: unknown parameter.", __FILE__, __LINE__);
        return false;
    }
    // Written as a negated test so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(value >= m_Ranges[parameter].min && value <= m_Ranges[parameter].max))
    {
        reportError(kKitErrorInvalidParameter, "setParameter: parameter value out of range.", __FILE__, __LINE__);
        return false;
    }
    m_Parameters[parameter] = value;
    // Live scenes copy some parameters into their solver and actors, so they must be told of the
    // change; a new scene reads them in its constructor.
    for (KitScene* scene : m_Scenes)
        scene->applyParameters();
    return true;
}

float KitSDK::getParameter(int parameter) const
{
    // Unlike setParameter, an unknown number is answered with 0 and nothing is reported.
    if (parameter <= 0 || parameter >= kParamCount)
        return 0.0f;
    return m_Parameters[parameter];
}

KitScene* KitSDK::createScene(const KitSceneDesc& desc)
{
    KitScene* scene = new KitScene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void KitSDK::releaseScene(KitScene& scene)
{
    auto found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    if (found == m_Scenes.end())
        return;
    // Unlisted before deletion, so the scene is no longer counted or reached by setParameter while
    // its destructor runs.
    m_Scenes.erase(found);
    delete &scene;
}

int KitSDK::getNbScenes() const
{
    return int(m_Scenes.size());
}

namespace
{
// With references left, the mesh is only marked and stays listed and counted. Released at 2
// references, it survives the drop to 1; the drop to 0 calls this again through DropReference,
// which then erases and deletes it.
template <class Mesh>
void ReleaseMesh(std::vector<Mesh*>& meshes, Mesh& mesh)
{
    auto found = std::find(meshes.begin(), meshes.end(), &mesh);
    if (found == meshes.end())
        return;
    mesh.released = true;
    if (mesh.references > 0)
        return;
    meshes.erase(found);
    delete &mesh;
}

template <class Mesh>
void DropReference(std::vector<Mesh*>& meshes, Mesh& mesh)
{
    // A mesh at zero references that was not released stays, ready for further shapes.
    if (--mesh.references <= 0 && mesh.released)
        ReleaseMesh(meshes, mesh);
}

// Reads a cooked mesh from the stream and keeps it, or reports that the stream holds none.
template <class Mesh>
Mesh* KeepCooked(const KitSDK& sdk, std::vector<Mesh*>& meshes, KitStream& stream, const char* failure)
{
    // A failed read leaves the list untouched, so the lists hold no null pointers.
    Mesh* mesh = Mesh::read(stream);
    if (mesh == nullptr)
    {
        sdk.reportError(kKitErrorInvalidParameter, failure, __FILE__, __LINE__);
        return nullptr;
    }
    meshes.push_back(mesh);
    return mesh;
}
}

KitConvexMesh* KitSDK::createConvexMesh(KitStream& stream)
{
    return KeepCooked(*this, m_ConvexMeshes, stream, "createConvexMesh: the stream holds no cooked convex mesh.");
}

KitTriangleMesh* KitSDK::createTriangleMesh(KitStream& stream)
{
    return KeepCooked(*this, m_TriangleMeshes, stream, "createTriangleMesh: the stream holds no cooked triangle mesh.");
}

void KitSDK::releaseConvexMesh(KitConvexMesh& mesh)
{
    ReleaseMesh(m_ConvexMeshes, mesh);
}

void KitSDK::releaseTriangleMesh(KitTriangleMesh& mesh)
{
    ReleaseMesh(m_TriangleMeshes, mesh);
}

KitClothMesh* KitSDK::createClothMesh(KitStream& stream)
{
    return KeepCooked(*this, m_ClothMeshes, stream, "createClothMesh: the stream holds no cooked cloth mesh.");
}

void KitSDK::releaseClothMesh(KitClothMesh& mesh)
{
    ReleaseMesh(m_ClothMeshes, mesh);
}

void KitSDK::dropMeshReference(KitClothMesh& mesh)
{
    DropReference(m_ClothMeshes, mesh);
}

KitHeightField* KitSDK::createHeightField(const KitHeightFieldDesc& desc)
{
    KitHeightField* heightField = new KitHeightField();
    if (!heightField->loadFromDesc(desc))
    {
        // Not listed yet, so it is deleted directly rather than through releaseHeightField.
        delete heightField;
        reportError(kKitErrorInvalidParameter, "createHeightField: invalid height field descriptor.", __FILE__, __LINE__);
        return nullptr;
    }
    m_HeightFields.push_back(heightField);
    return heightField;
}

void KitSDK::releaseHeightField(KitHeightField& heightField)
{
    ReleaseMesh(m_HeightFields, heightField);
}

void KitSDK::dropMeshReference(KitHeightField& heightField)
{
    DropReference(m_HeightFields, heightField);
}

void KitSDK::dropMeshReference(KitConvexMesh& mesh)
{
    DropReference(m_ConvexMeshes, mesh);
}

void KitSDK::dropMeshReference(KitTriangleMesh& mesh)
{
    DropReference(m_TriangleMeshes, mesh);
}

void KitSDK::reportError(int code, const char* message, const char* file, int line) const
{
    // Without a user stream, errors and prints are dropped silently.
    if (m_Stream != nullptr)
        m_Stream->reportError(code, message, file, line);
}

void KitSDK::print(const char* message) const
{
    if (m_Stream != nullptr)
        m_Stream->print(message);
}

void KitReportError(int code, const char* message, const char* file, int line)
{
    // For kit code with no SDK at hand. While release() runs the destructor, gSDK is already null
    // and nothing is reported.
    if (gSDK != nullptr)
        gSDK->reportError(code, message, file, line);
}
}
