#pragma once
// The splash screen: the application's launch image from launch until the engine has started,
// drawn over the main surface; and its view controller, which decides the orientations it may
// take. The images are "Default" files in the data folder, named for the device kind, the
// screen and the orientation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Shell/View.h"

// The orientations the information property list supports.
struct SplashOrientationSupport
{
    bool autorotates = false; // more than one listed
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
};

// The launch image's name without its "png" type for an engine orientation.
std::string LaunchImageName(bool tablet, const SplashOrientationSupport& support, int orientation,
                            float screenHeightPoints, float screenScale);

class SplashScreen : public ShellView
{
public:
    explicit SplashScreen(const ShellRect& frame);
    ~SplashScreen() override;

    void unloadImage();
    // Loads the launch image for an engine orientation; a missing file leaves no image.
    void updateOrientation(int orientation);
    int splashImageOrient() const { return m_ImageOrient; }
    const std::string& imagePath() const { return m_ImagePath; }
    int imageWidth() const { return m_Width; }
    int imageHeight() const { return m_Height; }
    bool hasImage() const { return !m_Pixels.empty(); }

    // Draws the image stretched over the bound framebuffer of the given size in pixels (black
    // without one); the GL state is put back afterwards.
    void draw(int pixelWidth, int pixelHeight);

    static SplashScreen* Instance();

private:
    int m_ImageOrient = 0;
    std::string m_ImagePath;
    std::vector<uint8_t> m_Pixels; // RGBA, top row first
    int m_Width = 0;
    int m_Height = 0;
    unsigned m_Texture = 0;
    bool m_Uploaded = false;
    unsigned m_Program = 0;
    int m_PositionAttribute = -1;
    int m_TexCoordAttribute = -1;
};

class SplashScreenController : public ShellViewController
{
public:
    SplashScreenController();
    ~SplashScreenController() override;

    void create(ShellWindow& window);
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    bool shouldAutorotate() override;
    unsigned supportedInterfaceOrientations() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;

    static SplashScreenController* Instance();
    // "UISupportedInterfaceOrientations" of the application's property list: create reads it
    // from the shell settings file.
    static void SetSupportedOrientations(const std::vector<std::string>& names);
    static const SplashOrientationSupport& Support();
    // A tablet: the device model is an "iPad".
    static bool IsTablet();

private:
    std::unique_ptr<SplashScreen> m_Splash;
};

// Used by the application controller: over the window at launch, and at the engine's start.
void CreateSplashScreen(ShellWindow& window);
void RemoveSplashScreen();
// Draws the splash over the main surface and presents it, when there is one with an image.
bool DrawSplashScreen();
