#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Graphics/Texture2D.h"

IMPLEMENT_CLASS(TerrainData, false)
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

TerrainData::TerrainData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TreeDatabase(*this), m_DetailDatabase(m_TreeDatabase), m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    NotifyUsers(kDataDestroyed);
    m_Users.clear();
}

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kHideInEditorMask);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kHideInEditorMask);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kHideInEditorMask);
}

void TerrainData::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Heightmap.SetResolution(0);
}

void TerrainData::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NotifyUsers(kRebuildAll);
    m_Heightmap.AwakeFromLoad();
}

void TerrainData::AddUser(GameObject* user)
{
    m_Users.insert(user != nullptr ? user->GetInstanceID() : 0);
}

void TerrainData::RemoveUser(GameObject* user)
{
    m_Users.erase(user != nullptr ? user->GetInstanceID() : 0);
}

bool TerrainData::HasUser(GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::NotifyUsers(int flags)
{
    // A receiver may change the set.
    const std::set<int> users = m_Users;
    for (int id : users)
        if (GameObject* user = PPtr<GameObject>::FromInstanceID(id).Get())
        {
            MessageData data = MessageData::FromInt(flags);
            user->SendMessageToComponents(kOnTerrainChanged, data);
        }
}
