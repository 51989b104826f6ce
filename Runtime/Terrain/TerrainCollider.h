#pragma once
// A terrain's collision: one height-field shape over its terrain data's height map, placed at
// the Transform's world position without rotation, and a static capsule per tree instance sized
// from the CapsuleCollider of the tree's prefab.
#include <vector>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Terrain/TerrainData.h"

class TerrainCollider : public Collider
{
    REGISTER_DERIVED_CLASS(TerrainCollider, Collider, 154)
    DECLARE_OBJECT_SERIALIZE()

public:
    TerrainCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~TerrainCollider() override;
    static void InitializeClass();

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const std::vector<kit::KitShape*>& GetTreeShapes() const { return m_TreeShapes; }
    // 1 / size of the terrain at the last shape creation, for texture coordinates of ray hits.
    const Vector3f& GetInverseSize() const { return m_InverseSize; }

    void SetMaterial(PPtr<PhysicMaterial> material) override;
    void ReleaseShape() override;
    void TransformChanged(int changeMask) override;
    // The height map's changes rebuild the shape.
    void CreateShapeForHeightmap() { CreateShape(nullptr); }

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override {}
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;

private:
    static void TerrainChangedMessage(Object* receiver, int messageIndex, struct MessageData& data);
    void CreateTreeColliders(const Heightmap& heightmap);
    void ReleaseTrees();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    std::vector<kit::KitShape*> m_TreeShapes;
    Heightmap* m_LinkedHeightmap = nullptr;
    Vector3f m_InverseSize = Vector3f(1.0f, 1.0f, 1.0f);
};
