/*
 * Moves the project's settings in and out of storage through one Transfer template and hands a few
 * of them on to the rest of the engine. The order of the calls in Transfer is the stored layout,
 * so fields cannot be reordered freely. CheckConsistency brings two numbers back into range, and
 * the first AwakeFromLoad passes the colour space on. GetActiveColorSpace and ApplyDefaultCursor
 * read the stored fields without changing them; the latter is static and so finds the settings
 * through their manager slot.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include <algorithm>

#include "Runtime/BaseClasses/CursorManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(PlayerSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

namespace
{
constexpr int kTexture2DClassID = 28;

// The four channels go straight into the caller's level of the layout, with no nested value around
// them, so their names must not clash with other fields there.
template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBAf& color)
{
    transfer.Transfer(color.r, "r");
    transfer.Transfer(color.g, "g");
    transfer.Transfer(color.b, "b");
    transfer.Transfer(color.a, "a");
}

// Stored codes of resolutions that no longer exist, as the shell knows them now.
int ConvertTargetResolution(int stored)
{
    // The results 6 and 0 pass through unchanged, so a second conversion alters nothing: 1 gives 6
    // and stays 6, 2 gives 0 and stays 0. Transfer depends on this, as it converts on each run.
    if (stored == 1)
        return 6;
    if (stored == 2)
        return 0;
    return stored;
}
}

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // Pads after the lone bool so that the int behind it starts aligned; without the call
    // everything that follows would shift.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetResolution, "targetResolution");
    // Converted after the transfer: on reading, the field ends up with the new code; on writing,
    // the value has already gone out before this line.
    targetResolution = ConvertTargetResolution(targetResolution);
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    // The member points to a plain Object, so the type name the layout should carry is given by
    // hand.
    transfer.TransferWithTypeString(defaultCursor, "defaultCursor", "PPtr<Texture2D>");
    transfer.Transfer(cursorHotspot, "cursorHotspot");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    // Seven bools stand between the last int and this call, and the next run of bools starts on a
    // fresh aligned position. Joining the two runs would move the fields after them.
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The stored names of this field and the next contain spaces and differ from the member names.
    // Existing data is matched by them, so a change would need a registered rename.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(reserved, "reserved");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(wiiHio2Usage, "wiiHio2Usage");
    transfer.Transfer(wiiLoadingScreenRectPlacement, "wiiLoadingScreenRectPlacement");
    TransferColor(transfer, wiiLoadingScreenBackground);
    transfer.Transfer(wiiLoadingScreenPeriod, "wiiLoadingScreenPeriod");
    transfer.Transfer(wiiLoadingScreenFileName, "wiiLoadingScreenFileName");
    // Like the colour above, the rectangle is spread over four plain values at this level.
    transfer.Transfer(wiiLoadingScreenRect.x, "x");
    transfer.Transfer(wiiLoadingScreenRect.y, "y");
    transfer.Transfer(wiiLoadingScreenRect.width, "width");
    transfer.Transfer(wiiLoadingScreenRect.height, "height");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Align();
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
}

void PlayerSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The first awake fixes the colour space, so the graphics capabilities must be known by then:
    // GetActiveColorSpace reads them, and its gamma fallback would stay cached.
    if (m_CachedColorSpace == -1)
    {
        m_CachedColorSpace = GetActiveColorSpace();
        SetActiveColorSpace(m_CachedColorSpace);
    }
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored rendering path of 7 becomes 2 and one of -1 becomes 0.
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAutorotationAllowed(int index) const
{
    switch (index)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetActiveColorSpace() const
{
    // The fallback leaves m_ActiveColorSpace alone, so a linear setting is still stored as linear
    // after running on a device without the capability.
    return gGraphicsCaps.hasSRGBReadWrite ? m_ActiveColorSpace : int(kGammaColorSpace);
}

void PlayerSettings::RegisterFieldRenames()
{
    // The old name comes first, then the name Transfer uses now.
    RegisterFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::ApplyDefaultCursor()
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    if (settings == nullptr)
        return;
    Object* cursor = settings->defaultCursor.Get();
    // The pointer can refer to an object of another class, so the class is tested before the
    // cursor manager gets it. An unset or unsuitable cursor leaves the current one in place.
    if (cursor != nullptr && Object::IsDerivedFromClassID(cursor->GetClassID(), kTexture2DClassID))
        CursorManager::Instance().SetDefaultCursor(cursor, settings->cursorHotspot.x, settings->cursorHotspot.y);
}

PlayerSettings& GetPlayerSettings()
{
    // Returns a reference, so the slot must be filled. Code that may run earlier uses
    // GetPlayerSettingsIfExists and tests for null, as ApplyDefaultCursor does.
    return static_cast<PlayerSettings&>(*GetManagerByIndex(kPlayerSettingsSlot));
}

PlayerSettings* GetPlayerSettingsIfExists()
{
    return static_cast<PlayerSettings*>(GetManagerByIndexIfExists(kPlayerSettingsSlot));
}
