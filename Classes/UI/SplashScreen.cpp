/*
 * Shows the launch image over the main surface until it is removed. CreateSplashScreen makes the
 * controller, whose create reads the supported orientations, builds the view and loads an image;
 * DrawSplashScreen uploads the pixels when first needed, draws and presents them;
 * RemoveSplashScreen takes everything down. Controller and view are found through file-level
 * pointers that their constructors set and their destructors clear. Drawing, and unloading once a
 * texture exists, make GL calls and need the context current.
 */
#include "Classes/UI/SplashScreen.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "Classes/Korva/DisplayManager.h"
#include "Classes/Korva/GlesHelper.h"
#include "Classes/UI/OverlayDrawing.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

namespace
{
SplashScreen* gSplash = nullptr;
SplashScreenController* gController = nullptr;
// Kept outside the controller because the view reads it too, through Support(), when it picks an
// image name.
SplashOrientationSupport gSupport;

// Supported-orientation bits as the platform's masks have them.
constexpr unsigned kPortraitBit = 2, kUpsideDownBit = 4, kLandscapeRightBit = 8, kLandscapeLeftBit = 16;

// Launch images this large are not images a screen shows; the limit keeps a damaged header
// from asking for gigabytes.
constexpr png_uint_32 kMaxImageSide = 8192;

// Works in two steps: the header is read first, so the size can be checked before memory is taken,
// then the pixels are decoded. width and height are written only on success.
bool ReadPNG(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // At the limit the buffer takes 8192 * 8192 * 4 bytes, which is 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide)
    {
        printf("Splash screen: %s is %ux%u, which is not a launch image\n", path.c_str(), image.width, image.height);
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which takes the bytes per pixel from it: a 640x960 image
    // needs 640 * 960 * 4 = 2457600 bytes.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        printf("Splash screen: %s cannot be read: %s\n", path.c_str(), image.message);
        pixels.clear();
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}
}

// A tablet supporting both kinds, held at orientation 3 with scale 2, gets "Default-Landscape@2x".
// A phone 568 points high at scale 2 gets "Default-568h@2x" whatever its orientation.
std::string LaunchImageName(bool tablet, const SplashOrientationSupport& support, int orientation,
                            float screenHeightPoints, float screenScale)
{
    const char* suffix = "";
    if (tablet)
    {
        const bool portrait = support.portrait || support.portraitUpsideDown;
        const bool landscape = support.landscapeLeft || support.landscapeRight;
        const bool landscapeHeld = orientation == 3 || orientation == 4;
        // The held orientation decides only when both kinds are supported. With portrait alone,
        // orientation 3 still gives "-Portrait"; without any portrait support the result is
        // "-Landscape".
        suffix = portrait && (!landscapeHeld || !landscape) ? "-Portrait" : "-Landscape";
    }
    else if (screenHeightPoints == 568.0f)
        suffix = "-568h";
    return std::string("Default") + suffix + (screenScale > 1.0f ? "@2x" : "");
}

SplashScreen::SplashScreen(const ShellRect& frame) : ShellView(frame)
{
    gSplash = this;
}

SplashScreen::~SplashScreen()
{
    unloadImage();
    if (m_Program != 0)
        glDeleteProgram(m_Program);
    // A view made later has already replaced the pointer, and its registration must survive this
    // one's end.
    if (gSplash == this)
        gSplash = nullptr;
}

SplashScreen* SplashScreen::Instance()
{
    return gSplash;
}

void SplashScreen::unloadImage()
{
    m_Pixels.clear();
    // clear alone keeps the capacity, and a launch image can hold megabytes.
    m_Pixels.shrink_to_fit();
    m_Width = m_Height = 0;
    m_ImagePath.clear();
    if (m_Texture != 0)
        glDeleteTextures(1, &m_Texture);
    // Zero marks the texture as gone, so a second call deletes nothing, and with m_Uploaded reset
    // the next draw uploads whatever pixels are loaded by then.
    m_Texture = 0;
    m_Uploaded = false;
}

void SplashScreen::updateOrientation(int orientation)
{
    const ShellScreen& screen = ShellScreen::mainScreen();
    const std::string name = LaunchImageName(SplashScreenController::IsTablet(), SplashScreenController::Support(),
                                             orientation, screen.bounds().height, screen.scale());
    const ShellApplication* application = ShellApplication::shared();
    const std::string path = (application != nullptr ? application->options().dataPath : std::string(".")) + "/" +
                             name + ".png";
    // The old image goes first, so a failed load leaves hasImage false instead of showing the
    // previous orientation's picture. m_ImageOrient is updated in both cases.
    unloadImage();
    if (ReadPNG(path, m_Pixels, m_Width, m_Height))
        m_ImagePath = path;
    else
        printf("Splash screen: no launch image %s\n", path.c_str());
    m_ImageOrient = orientation;
}

void SplashScreen::draw(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return;
    // Linked at the first draw, as it needs a GL context. A failed link leaves 0 and is tried
    // again at the next draw.
    if (m_Program == 0)
        m_Program = LinkOverlayProgram("Splash screen", m_PositionAttribute, m_TexCoordAttribute);
    if (m_Program == 0)
        return;
    SavedGLState saved;
    // Comes after linking, because the attribute locations are needed, and before the upload,
    // which already changes the texture binding.
    saved.Save(m_PositionAttribute, m_TexCoordAttribute);
    // The pixels stay in memory after the upload: hasImage looks at them, not at the texture.
    if (!m_Uploaded && !m_Pixels.empty())
    {
        glGenTextures(1, &m_Texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // OpenGL ES 2 needs edge clamping, and a filter without mipmaps, for sizes that are not
        // powers of two; otherwise the texture would sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_Uploaded = true;
    }
    constexpr float kBlack[4] = {0, 0, 0, 1};
    ClearForOverlay(pixelWidth, pixelHeight, kBlack);
    if (m_Texture != 0)
        DrawOverlayQuad(m_Program, m_PositionAttribute, m_TexCoordAttribute, m_Texture, 1.0f, 1.0f);
    ReportGLESError(__FILE__, __LINE__);
    saved.Restore(m_PositionAttribute, m_TexCoordAttribute);
}

SplashScreenController::SplashScreenController()
{
    gController = this;
}

SplashScreenController::~SplashScreenController()
{
    // The view leaves its superview before it is destroyed, so that the superview does not keep a
    // dead child.
    if (m_Splash)
        m_Splash->removeFromSuperview();
    m_Splash.reset();
    if (gController == this)
        gController = nullptr;
}

SplashScreenController* SplashScreenController::Instance()
{
    return gController;
}

void SplashScreenController::SetSupportedOrientations(const std::vector<std::string>& names)
{
    // Starting from an empty set makes a repeated call replace the earlier list. A list with the
    // portrait name alone sets portrait and leaves autorotates false.
    gSupport = SplashOrientationSupport{};
    gSupport.autorotates = names.size() > 1;
    for (const std::string& name : names)
    {
        gSupport.portrait |= name == "UIInterfaceOrientationPortrait";
        gSupport.portraitUpsideDown |= name == "UIInterfaceOrientationPortraitUpsideDown";
        gSupport.landscapeRight |= name == "UIInterfaceOrientationLandscapeRight";
        gSupport.landscapeLeft |= name == "UIInterfaceOrientationLandscapeLeft";
    }
}

const SplashOrientationSupport& SplashScreenController::Support()
{
    return gSupport;
}

bool SplashScreenController::IsTablet()
{
    const ShellApplication* application = ShellApplication::shared();
    // rfind from position 0 can match only at the very start, so this is a prefix test: "iPad2,1"
    // passes.
    return application != nullptr && application->options().deviceModel.rfind("iPad", 0) == 0;
}

// The supported orientations are read first because updateOrientation uses them to name the image.
// The view is owned by m_Splash; the window and the base class are only handed it.
void SplashScreenController::create(ShellWindow& window)
{
    // The application's property list is the shell settings file's.
    if (const ShellApplication* application = ShellApplication::shared())
        SetSupportedOrientations(application->options().supportedOrientations);
    const ShellScreen& screen = ShellScreen::mainScreen();
    m_Splash = std::make_unique<SplashScreen>(screen.bounds());
    m_Splash->setContentScaleFactor(screen.scale());
    if (IsTablet())
        m_Splash->setAutoresizingMask(kShellAutoresizingFlexibleWidth | kShellAutoresizingFlexibleHeight);
    setView(m_Splash.get());
    wantsFullScreenLayout = true;
    window.addSubview(*m_Splash);
    window.setRootViewController(this);
    window.bringSubviewToFront(*m_Splash);
    const int orientation = PlatformToEngineOrientation(interfaceOrientation());
    m_Splash->updateOrientation(orientation);
    // Tablets are laid out for the orientation they are held in, phones always for orientation 1.
    const int layout = IsTablet() ? orientation : 1;
    m_Splash->setRotation(RootViewRotation(layout));
    m_Splash->setFrame(BoundsForOrientation(layout));
}

void SplashScreenController::willRotateToInterfaceOrientation(int orientation, double)
{
    // Only a tablet's image name depends on the orientation, so a phone keeps the image it has.
    if (IsTablet() && m_Splash)
        m_Splash->updateOrientation(PlatformToEngineOrientation(orientation));
}

void SplashScreenController::didRotateFromInterfaceOrientation(int)
{
    // After a rotation a phone's view gets the same orientation 1 layout that create gave it.
    if (!IsTablet() && m_Splash)
    {
        m_Splash->setRotation(RootViewRotation(1));
        m_Splash->setFrame(BoundsForOrientation(1));
    }
}

bool SplashScreenController::shouldAutorotate()
{
    return gSupport.autorotates;
}

unsigned SplashScreenController::supportedInterfaceOrientations()
{
    // Each bit is 1 shifted by the orientation's number in the switch below: portrait (1) and
    // landscape left (4) together give 2 + 16 = 18.
    return (gSupport.portrait ? kPortraitBit : 0u) | (gSupport.portraitUpsideDown ? kUpsideDownBit : 0u) |
           (gSupport.landscapeRight ? kLandscapeRightBit : 0u) | (gSupport.landscapeLeft ? kLandscapeLeftBit : 0u);
}

bool SplashScreenController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    switch (orientation)
    {
    case 1: return gSupport.portrait;
    case 2: return gSupport.portraitUpsideDown;
    case 3: return gSupport.landscapeRight;
    case 4: return gSupport.landscapeLeft;
    // Values outside 1 to 4 are refused.
    default: return false;
    }
}

void CreateSplashScreen(ShellWindow& window)
{
    // There is one splash at a time: while a controller is registered, a further call does
    // nothing.
    if (gController != nullptr)
        return;
    // Released by RemoveSplashScreen.
    (new SplashScreenController())->create(window);
}

void RemoveSplashScreen()
{
    SplashScreenController* controller = gController;
    if (controller == nullptr)
        return;
    if (ShellView* splash = controller->view())
        splash->removeFromSuperview();
    if (SplashScreen* splash = SplashScreen::Instance())
        splash->unloadImage();
    ShellWindow* window = ShellWindow::keyWindow();
    // The window must stop referring to the controller before it is deleted. A root controller
    // that has already taken its place is left alone.
    if (window != nullptr && window->rootViewController() == controller)
        window->setRootViewController(nullptr);
    // Destroys the view as well, and clears gController, after which a new splash can be created.
    delete controller;
}

bool DrawSplashScreen()
{
    // Without a launch image there is nothing to show and the first frame is the first present.
    SplashScreen* splash = SplashScreen::Instance();
    // The display is checked before MainDisplaySurface is asked for its surface.
    if (splash == nullptr || !splash->hasImage() || DisplayManager::Instance().mainDisplay() == nullptr)
        return false;
    const KorvaRenderingSurface& surface = MainDisplaySurface();
    BindSurfaceDrawFramebuffer(surface);
    // A nonzero targetFB means the surface draws into its own target, whose size may differ from
    // the system framebuffer's; the viewport has to follow the one that is bound.
    const bool offscreen = surface.targetFB != 0;
    splash->draw(int(offscreen ? surface.targetW : surface.systemW), int(offscreen ? surface.targetH : surface.systemH));
    PresentMainDisplayIfActive();
    return true;
}
