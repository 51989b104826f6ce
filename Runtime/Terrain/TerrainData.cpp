#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(TerrainData, false)
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

TerrainData::TerrainData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(*this), m_TreeDatabase(*this), m_DetailDatabase(*this, m_TreeDatabase), m_Heightmap(this)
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

void TerrainData::ValidateLoaded()
{
    // Sizes read from a file are checked before anything allocates or indexes by them.
    m_DetailDatabase.ValidateLoaded();
    SplatDatabase& splats = m_SplatDatabase;
    if (splats.m_AlphamapResolution < 16 || splats.m_AlphamapResolution > 2048 || splats.m_BaseMapResolution < 16 ||
        splats.m_BaseMapResolution > 2048)
    {
        ErrorStringObject(FormatString("The terrain data's alphamap or base map resolution (%d, %d) is out of range; "
                                       "it is clamped to 16..2048.",
                                       splats.m_AlphamapResolution, splats.m_BaseMapResolution),
                          GetInstanceID());
        splats.m_AlphamapResolution = std::clamp(splats.m_AlphamapResolution, 16, 2048);
        splats.m_BaseMapResolution = std::clamp(splats.m_BaseMapResolution, 16, 2048);
    }
    // A tile size of 0 or one not finite tiles without end (the base map and the splat materials
    // would take one texel's colour): that axis takes a new splat's tile size.
    const Vector2f defaultTileSize = SplatPrototype().tileSize;
    for (size_t i = 0; i < splats.m_Splats.size(); ++i)
    {
        Vector2f& tileSize = splats.m_Splats[i].tileSize;
        if (std::isfinite(tileSize.x) && std::isfinite(tileSize.y) && tileSize.x != 0.0f && tileSize.y != 0.0f)
            continue;
        ErrorStringObject(FormatString("The terrain data's splat %d has a tile size (%g, %g) that is 0 or not finite; "
                                       "that axis takes %g.",
                                       int(i), double(tileSize.x), double(tileSize.y), double(defaultTileSize.x)),
                          GetInstanceID());
        for (int axis = 0; axis < 2; ++axis)
            if (!std::isfinite(tileSize[axis]) || tileSize[axis] == 0.0f)
                tileSize[axis] = defaultTileSize[axis];
    }
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::AwakeOnLoadingThread()
{
    Super::AwakeOnLoadingThread();
    ValidateLoaded();
    // The base map is baked here from the height map's size: the map is checked first, not only
    // at its own awake on the main thread.
    m_Heightmap.ValidateLoaded();
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.CreateAtlasFromPreload();
}

void TerrainData::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if ((awakeMode & kDidLoadFromDisk) != 0)
        ValidateLoaded();
    m_SplatDatabase.AwakeFromLoad(awakeMode);
    m_DetailDatabase.SetDirty();
    const bool loadedThreaded = (awakeMode & 2) != 0;
    // Otherwise the detail prototypes stay dirty until the detail renderer's next draw.
    if (loadedThreaded)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kRebuildAll);
    m_Heightmap.AwakeFromLoad();
    // Read on the loading thread, the base map was computed there and only needs its upload.
    if (loadedThreaded)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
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
