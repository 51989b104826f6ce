/*
 * Plays a movie by drawing decoded frames over the bound framebuffer. Each draw asks the player
 * for its time, steps the reader to the newest frame due, uploads that frame if it changed, and
 * draws it as a scaled quad over the background. The reader works one frame ahead, because a frame
 * may only replace the current one once its own time has come. Presenting and dismissing move the
 * view in and out of a window, and leaving it unpauses the engine.
 */
#include "Classes/UI/KorvaVideoViewController.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/Korva/GlesHelper.h"
#include "Classes/UI/OverlayDrawing.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

KorvaVideoViewController::KorvaVideoViewController(std::shared_ptr<ShellMovieItem> item)
    : m_MovieView(ShellScreen::mainScreen().bounds()), m_Player(item)
{
    setView(&m_MovieView);
    wantsFullScreenLayout = true;
    std::string error;
    if (item && item->hasVideo())
    {
        // Without video, or when the reader cannot be made, m_Reader stays null and draw shows
        // only the background.
        m_Reader = item->makeReader(error);
        if (!m_Reader)
            printf("Movie view: %s\n", error.c_str());
    }
}

KorvaVideoViewController::~KorvaVideoViewController()
{
    // Does nothing if the view was already dismissed, so the engine is not unpaused a second time.
    dismiss();
    ReleaseVideoSampling(m_Sampling);
    if (m_Program != 0)
        glDeleteProgram(m_Program);
}

void KorvaVideoViewController::setBackgroundColor(const float rgba[4])
{
    std::copy(rgba, rgba + 4, m_Background);
}

void KorvaVideoViewController::presentInWindow(ShellWindow& window)
{
    m_MovieView.setFrame(window.bounds());
    window.addSubview(m_MovieView);
    m_Presented = true;
}

void KorvaVideoViewController::dismiss()
{
    if (!m_Presented)
        return;
    m_Presented = false;
    m_MovieView.removeFromSuperview();
    viewDidDisappear();
}

void KorvaVideoViewController::viewDidDisappear()
{
    PlatformSetPaused(false);
}

void KorvaVideoViewController::didRotateFromInterfaceOrientation(int)
{
    SetPendingOrientation(PlatformToEngineOrientation(interfaceOrientation()));
}

bool KorvaVideoViewController::advanceFrames(double time)
{
    if (!m_Reader)
        return false;
    std::string error;
    // The first call reads two frames: the one to show and the one whose time is compared below.
    if (!m_HaveCurrent)
    {
        m_HaveCurrent = m_Reader->ReadFrame(m_Current, error);
        if (m_HaveCurrent)
            m_HaveNext = m_Reader->ReadFrame(m_Next, error);
    }
    // Stays true until draw has uploaded once, so the first frame reaches the texture even when no
    // later one is due.
    bool changed = m_HaveCurrent && !m_Uploaded;
    // Frames whose time has come replace the one shown; the newest of them stays.
    constexpr double kTolerance = 1e-6;
    // With frames at 0, 0.04, 0.08 and 0.12 and a time of 0.09, the loop steps twice and stops
    // with 0.08 current and 0.12 waiting. The tolerance lets a frame through when rounding puts
    // its time just above the clock's.
    while (m_HaveNext && m_Next.time <= time + kTolerance)
    {
        std::swap(m_Current, m_Next);
        m_HaveNext = m_Reader->ReadFrame(m_Next, error);
        changed = true;
    }
    if (!error.empty())
        printf("Movie view: %s\n", error.c_str());
    return changed;
}

bool KorvaVideoViewController::ensureProgram()
{
    if (m_Program == 0)
        m_Program = LinkOverlayProgram("Movie view", m_PositionAttribute, m_TexCoordAttribute);
    return m_Program != 0;
}

void KorvaVideoViewController::draw(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || !ensureProgram())
        return;
    SavedGLState saved;
    // Needs the attribute locations, which are only known once ensureProgram has linked the
    // program.
    saved.Save(m_PositionAttribute, m_TexCoordAttribute);

    if (advanceFrames(m_Player.currentTime()))
    {
        if (!VideoSamplingReady(m_Sampling))
            InitVideoSampling(m_Sampling);
        m_Texture = UploadVideoSample(m_Sampling, m_Current);
        m_Uploaded = true;
    }
    ClearForOverlay(pixelWidth, pixelHeight, m_Background);
    if (m_Texture != 0 && m_Current.width > 0 && m_Current.height > 0)
    {
        // The frame's rectangle in pixels, centred.
        const float scale = ShellScreen::mainScreen().scale();
        float width = m_Current.width * scale;
        float height = m_Current.height * scale;
        // A 1280 by 720 frame on a 960 by 640 surface has ratios 0.75 and about 0.89. Fit takes
        // the smaller and gives 960 by 540; fill takes the larger and gives about 1138 by 640.
        const float fit = std::min(pixelWidth / float(m_Current.width), pixelHeight / float(m_Current.height));
        const float fill = std::max(pixelWidth / float(m_Current.width), pixelHeight / float(m_Current.height));
        if (m_ScalingMode == 1 || m_ScalingMode == 2)
        {
            const float factor = m_ScalingMode == 1 ? fit : fill;
            width = m_Current.width * factor;
            height = m_Current.height * factor;
        }
        else if (m_ScalingMode == 3)
        {
            width = float(pixelWidth);
            height = float(pixelHeight);
        }
        // Sizes become shares of the surface: the fitted 540 of 640 pixels gives 0.84375, and fill
        // can exceed 1.
        const float x = width / pixelWidth;
        const float y = height / pixelHeight;
        DrawOverlayQuad(m_Program, m_PositionAttribute, m_TexCoordAttribute, m_Texture, x, y);
    }
    ReportGLESError(__FILE__, __LINE__);
    saved.Restore(m_PositionAttribute, m_TexCoordAttribute);
}
