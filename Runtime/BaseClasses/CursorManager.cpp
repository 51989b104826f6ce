/*
 * Keeps the default and current cursor as records behind an instance created on demand. A
 * texture's record is found by its texture ID and replaced when either hotspot coordinate differs,
 * so each ID has at most one record.
 */
#include "Runtime/BaseClasses/CursorManager.h"

#include <cmath>


namespace
{
CursorManager* gCursorManager = nullptr;

const float kHotspotTolerance = 0.000001f;
}

CursorManager& CursorManager::Instance()
{
    if (gCursorManager == nullptr)
        gCursorManager = new CursorManager();
    return *gCursorManager;
}

void CursorManager::Cleanup()
{
    delete gCursorManager;
    // Null lets a later Instance() build a fresh manager.
    gCursorManager = nullptr;
}

void CursorManager::SetDefaultCursorRecord(const CursorRecord& record)
{
    m_DefaultCursor = record;
    m_CurrentCursor = record;
    m_DefaultSet = true;
}

void CursorManager::SetCursorForTexture(UInt32 textureID, SInt32 textureInstanceID, float hotspotX, float hotspotY)
{
    auto cached = m_CursorCache.find(textureID);
    // Hotspot x cached as 8 and requested as 8.5 differs by 0.5, so the record is rebuilt.
    if (cached != m_CursorCache.end() && std::fabs(cached->second.hotspotX - hotspotX) < kHotspotTolerance &&
        std::fabs(cached->second.hotspotY - hotspotY) < kHotspotTolerance)
    {
        m_CurrentCursor = cached->second;
        return;
    }
    const CursorRecord record{0, textureInstanceID, hotspotX, hotspotY};
    m_CursorCache[textureID] = record;
    m_CurrentCursor = record;
}
