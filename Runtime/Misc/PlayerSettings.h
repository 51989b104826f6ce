#pragma once
// The project's settings the player needs from its first moment (manager slot 0): names and
// bundle identifier, screen orientations, drawing-surface and graphics choices, accelerometer
// frequency, colour space, default cursor, background running. Many fields belong to other
// platforms: they are kept so that stored data keeps its layout.
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class PlayerSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PlayerSettings, GlobalGameManager, 129)
    DECLARE_OBJECT_SERIALIZE()

public:
    struct CursorHotspot
    {
        DECLARE_SERIALIZE_NO_PPTR(Vector2f)
        float x = 0.0f;
        float y = 0.0f;
    };
    struct AspectRatios
    {
        DECLARE_SERIALIZE_NO_PPTR(AspectRatios)
        bool aspect4by3 = true;
        bool aspect5by4 = true;
        bool aspect16by10 = true;
        bool aspect16by9 = true;
        bool others = true;
    };

    PlayerSettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Computes the active colour space once (a cached value other than -1 stays).
    void AwakeFromLoad(int awakeMode) override;
    // Clamps the rendering path to 0..2 and the colour space to 0..1.
    void CheckConsistency() override;

    // index 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left.
    bool GetAutorotationAllowed(int index) const;
    // m_ActiveColorSpace when the device can light in linear space, else gamma.
    int GetActiveColorSpace() const;

    // Class callbacks: the old names of the web screen size; the default cursor.
    static void RegisterFieldRenames();
    static void ApplyDefaultCursor();

    bool AndroidProfiler = false;
    int defaultScreenOrientation = 0;
    int targetDevice = 2;
    int targetGlesGraphics = 1;           // 1 allows OpenGL ES 2.0, 0 allows 1.x
    int targetResolution = 0;             // drawing-surface size code for the shell
    int accelerometerFrequency = 60;      // updates per second; 0 or less: off
    std::string companyName;
    std::string productName;
    PPtr<Object> defaultCursor;           // a Texture2D
    CursorHotspot cursorHotspot;
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_ActiveColorSpace = 0;           // 0 gamma, 1 linear
    bool m_MTRendering = true;
    bool m_UseDX11 = false;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool reserved = false;
    bool gpuSkinning = true;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    int macFullscreenMode = 2;
    UInt32 xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    int wiiHio2Usage = -1;
    int wiiLoadingScreenRectPlacement = 0;
    ColorRGBAf wiiLoadingScreenBackground{1.0f, 1.0f, 1.0f, 1.0f};
    int wiiLoadingScreenPeriod = 1000;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";

private:
    int m_CachedColorSpace = -1;  // for the renderer; -1 until computed
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsIfExists();

template <class TransferFunction>
void PlayerSettings::CursorHotspot::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

template <class TransferFunction>
void PlayerSettings::AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(aspect4by3, "4:3");
    transfer.Transfer(aspect5by4, "5:4");
    transfer.Transfer(aspect16by10, "16:10");
    transfer.Transfer(aspect16by9, "16:9");
    transfer.Transfer(others, "Others");
}
