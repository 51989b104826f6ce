#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageHandler.h"

IMPLEMENT_CLASS(TerrainData, false)
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Heightmap, "m_Heightmap");
}

void TerrainData::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Heightmap.SetResolution(0);
}

void TerrainData::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_Heightmap.AwakeFromLoad();
}

void TerrainData::AddUser(GameObject& user)
{
    if (std::find(m_Users.begin(), m_Users.end(), user.GetInstanceID()) == m_Users.end())
        m_Users.push_back(user.GetInstanceID());
}

void TerrainData::RemoveUser(GameObject& user)
{
    std::erase(m_Users, user.GetInstanceID());
}

void TerrainData::NotifyUsers(int flags)
{
    const std::vector<int> users = m_Users;
    for (int id : users)
        if (GameObject* user = PPtr<GameObject>::FromInstanceID(id).Get())
        {
            MessageData data = MessageData::FromInt(flags);
            user->SendMessageToComponents(kOnTerrainChanged, data);
        }
}
