#pragma once

#include <map>

#include "Runtime/BaseClasses/BaseTypes.h"

// A cursor image and its hotspot. There is no pointer to draw here, so the handle stays 0.
struct CursorRecord
{
    UInt32 hardwareCursor = 0;
    SInt32 textureInstanceID = 0;
    float hotspotX = 0;
    float hotspotY = 0;
};

// The cursor state: the default cursor, the current one and a cache of records per texture
// (keyed by the texture's device texture identifier). A singleton created on first use.
class CursorManager
{
public:
    static CursorManager& Instance();
    // Frees the cache and the singleton (engine shutdown).
    static void Cleanup();

    // A null texture changes nothing; otherwise default and current cursor become the texture's.
    template <class Texture>
    void SetDefaultCursor(const Texture* texture, float hotspotX, float hotspotY)
    {
        if (texture != nullptr)
            SetDefaultCursorRecord(CursorRecord{0, texture->GetInstanceID(), hotspotX, hotspotY});
    }
    // A null texture restores the default cursor. A cached record of the texture is reused when
    // its hotspot matches within 0.000001, else replaced. The cursor mode is ignored here.
    template <class Texture>
    void SetCursor(const Texture* texture, float hotspotX, float hotspotY, int cursorMode)
    {
        if (texture == nullptr)
            m_CurrentCursor = m_DefaultCursor;
        else
            SetCursorForTexture(static_cast<UInt32>(texture->GetTextureID()), texture->GetInstanceID(), hotspotX, hotspotY);
    }

    const CursorRecord& GetDefaultCursor() const { return m_DefaultCursor; }
    const CursorRecord& GetCurrentCursor() const { return m_CurrentCursor; }
    bool IsDefaultSet() const { return m_DefaultSet; }

private:
    void SetDefaultCursorRecord(const CursorRecord& record);
    void SetCursorForTexture(UInt32 textureID, SInt32 textureInstanceID, float hotspotX, float hotspotY);

    CursorRecord m_DefaultCursor;
    CursorRecord m_CurrentCursor;
    bool m_DefaultSet = false;
    std::map<UInt32, CursorRecord> m_CursorCache;
};
