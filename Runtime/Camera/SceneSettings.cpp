/*
 * Loads a level's occlusion bytes into the occlusion kit, owns the result, and tells the culling
 * scene whenever that data changes. The class set-up creates the scene, so loading and SetPVSData
 * can rely on it.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/Scene.h"

IMPLEMENT_CLASS(SceneSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings* GetSceneSettingsIfExists()
{
    return static_cast<SceneSettings*>(GetManagerByIndexIfExists(kSceneSettingsSlot));
}

void SceneSettings::InitializeClass()
{
    CreateScene();
}

void SceneSettings::CleanupClass()
{
    DestroyScene();
}

SceneSettings::~SceneSettings()
{
    // The scene may already be gone when the last settings object dies, so its existence is tested
    // first.
    Scene* scene = GetSceneIfExists();
    if (scene != nullptr && m_OcclusionData != nullptr)
        scene->SetOcclusionDataChanged();
    ReleaseOcclusionData();
}

void SceneSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    LoadOcclusionData();
    GetScene().SetOcclusionDataChanged();
}

void SceneSettings::SetPVSData(const UInt8* bytes, size_t size)
{
    m_PVSData.assign(bytes, bytes + size);
    LoadOcclusionData();
    GetScene().SetOcclusionDataChanged();
}

void SceneSettings::LoadOcclusionData()
{
    // Releasing first keeps at most one loaded copy; empty bytes leave the pointer null.
    ReleaseOcclusionData();
    if (!m_PVSData.empty())
        m_OcclusionData = GetOcclusionKit().Load(m_PVSData.data(), m_PVSData.size());
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData != nullptr)
        GetOcclusionKit().Release(m_OcclusionData);
    m_OcclusionData = nullptr;
}
