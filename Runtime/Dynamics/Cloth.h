#pragma once
// The base of the simulated cloths: the mesh prepared for the kit (welded positions, triangles and
// the receive buffers the kit writes after each step), the simulation parameters pushed to the
// live kit cloth, and the external and random acceleration applied every fixed step.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class Mesh;
namespace kit
{
class KitCloth;
class KitClothMesh;
class KitScene;
struct KitClothDesc;
}

class Cloth : public Behaviour
{
    REGISTER_DERIVED_CLASS(Cloth, Behaviour, 183)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The random acceleration's xorshift-128 generator; one is shared by every cloth.
    struct Random
    {
        UInt32 x = 1, y = 0x6C078966, z = 0x714ACB3F, w = 0xDBFFE6DC;
        // In [0, 1), 23 bits.
        float Draw();
    };
    static const Random& GetRandom() { return s_Random; }
    // Back to the sequence of program start (level loads).
    static void ReseedRandom() { s_Random = Random(); }

    Cloth(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Cloth() override;

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    // Values read from a file go through their setters' checks (with their messages) before the
    // kit cloth is made of them; accelerations that are not finite become zero.
    void CheckConsistency() override;
    void Deactivate(int deactivateMode) override;
    void SetEnabled(bool enabled) override;
    void FixedUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    // Brings the render arrays up to what the kit last wrote: vertices added by tearing get the
    // attributes of the vertex they were torn from, split copies follow the simulated vertices
    // through the weld map, and the render indices follow the kit's triangles.
    virtual void ProcessMeshForRenderer();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual bool Create() = 0;
    // Releases the kit cloth and forgets every count.
    virtual void Cleanup();

    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);

    // Copies of the whole simulation position and normal buffers (world space for a cloth built
    // in the world; room for torn vertices included); empty while no cloth is built.
    std::vector<Vector3f> GetVertices() const { return m_Positions; }
    std::vector<Vector3f> GetNormals() const { return m_NormalsBuffer; }
    const std::vector<UInt16>& GetIndices() const { return m_Indices; }
    unsigned GetKitIndexCount() const { return m_KitIndexCount; }
    kit::KitCloth* GetKitCloth() const { return m_KitCloth; }
    int GetSuspendCount() const { return m_SuspendCount; }
    bool IsPaused() const { return m_Paused; }
    bool IsDirty() const { return m_Dirty; }

    // What the cloth renderer draws, valid after ProcessMeshForRenderer: the current arrays are
    // the split render copies when the mesh's seams differ in their attributes, else the
    // simulation buffers themselves.
    bool IsSplit() const { return !m_WeldMap.empty(); }
    const Vector3f* GetCurrentPositions() const { return IsSplit() ? m_RenderPositions.data() : m_Positions.data(); }
    const Vector3f* GetCurrentNormals() const { return IsSplit() ? m_RenderNormals.data() : m_NormalsBuffer.data(); }
    const UInt16* GetCurrentIndices() const { return IsSplit() ? m_RenderIndices.data() : m_Indices.data(); }
    int GetRenderVertexCount() const { return m_RenderVertexCount; }
    int GetRenderIndexCount() const { return m_RenderIndexCount; }
    // Per render vertex; empty when the mesh has no such channel.
    const std::vector<Vector2f>& GetUV() const { return m_UV; }
    const std::vector<Vector2f>& GetUV2() const { return m_UV2; }
    const std::vector<ColorRGBA32>& GetColors() const { return m_Colors; }
    const std::vector<Vector4f>& GetTangents() const { return m_Tangents; }
    unsigned GetSimulatedVertexCount() const { return m_SimulatedVertexCount; }
    // Written by the kit after each step; above 0 means data the renderer has not taken yet.
    unsigned GetKitVertexCount() const { return m_KitVertexCount; }
    void ResetKitVertexCount() { m_KitVertexCount = 0; }
    // For each mesh vertex (then each torn vertex) its simulated vertex; empty unless split.
    const std::vector<UInt16>& GetWeldMap() const { return m_WeldMap; }
    // For each simulated vertex the vertex it was torn from; empty unless the cloth can tear.
    const std::vector<UInt16>& GetParentIndices() const { return m_ParentIndices; }
    unsigned GetKitParentIndexCount() const { return m_KitParentIndexCount; }
    // The renderer's own pause (an invisible cloth), counted beside the suspend count: the kit
    // cloth sleeps while either count is not zero.
    void SetPausedByRenderer(bool paused);
    int GetRendererPauseCount() const { return m_RendererPauseCount; }

protected:
    // Welds the mesh's positions, takes its triangles and normals, sizes the receive buffers for
    // the tear multiplier, decides whether drawing needs split copies (always with keepSplit),
    // copies the drawing attributes and, when asked, moves everything to world space.
    bool SetupMeshData(Mesh& mesh, bool toWorld, bool keepSplit, unsigned multiplier);
    // The welded vertices and triangles cooked into a kit cloth mesh; null (with "Failed cooking
    // cloth") when they make none.
    kit::KitClothMesh* CookClothMesh(bool tearable);
    // Receive buffers, the cooked mesh, parameters and flags shared by every cloth; false when
    // cooking failed.
    bool SetupClothDesc(kit::KitClothDesc& desc, bool tearable = false);
    // Creates the kit cloth in the scene; without one the cooked mesh is released again.
    bool CreateKitCloth(kit::KitScene& scene, kit::KitClothDesc& desc);
    void WakeUp();
    void SetSuspended(bool suspend);
    void SetDirty(bool changed) { m_Dirty = m_Dirty || changed; }
    // Pauses or resumes the kit cloth by the two pause counts.
    void UpdatePause();
    // A draw from the generator every cloth shares.
    static float DrawRandom() { return s_Random.Draw(); }

    kit::KitCloth* m_KitCloth = nullptr;
    kit::KitScene* m_KitScene = nullptr;
    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);

    // Simulation buffers the kit writes (its receive buffers), sized by SetupMeshData.
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_NormalsBuffer;
    std::vector<UInt16> m_Indices;
    std::vector<UInt16> m_ParentIndices;
    // Per kit triangle the mesh triangle it comes from (torn triangles keep their source).
    std::vector<UInt16> m_TriangleSources;

private:
    // Render vertex of a simulated vertex for attributes: its first mesh vertex, or the render
    // vertex tearing added for it.
    std::vector<int> FirstRenderVertices() const;
    void CopyAttributes(int from, int to);
    void RebuildSplitIndices();

    static Random s_Random;

    int m_SuspendCount = 0;
    int m_RendererPauseCount = 0;
    bool m_Paused = false;
    bool m_Dirty = false;
    unsigned m_SimulatedVertexCount = 0;
    unsigned m_KitVertexCount = 0;
    int m_RenderVertexCount = 0;
    unsigned m_IndexCount = 0;
    unsigned m_KitIndexCount = 0;
    int m_RenderIndexCount = 0;
    unsigned m_KitParentIndexCount = 0;
    unsigned m_KitTriangleSourceCount = 0;
    unsigned m_WeldedCount = 0;     // simulated vertices before any tearing
    int m_MeshVertexCount = 0;      // render vertices before any tearing (split)
    std::vector<Vector3f> m_RenderPositions;
    std::vector<Vector3f> m_RenderNormals;
    std::vector<UInt16> m_RenderIndices;
    std::vector<UInt16> m_MeshTriangles;  // the mesh's own triangles (split), as first drawn
    std::vector<Vector4f> m_Tangents;
    std::vector<Vector2f> m_UV;
    std::vector<Vector2f> m_UV2;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<UInt16> m_WeldMap;
    BehaviourListNode m_FixedUpdateNode{this};
};

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}
