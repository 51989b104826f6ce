#pragma once
// The movie view controller: a full-screen movie player over the engine's view. Its player runs
// on the media clock; each display-link frame it draws the movie's frame for the player's time
// (the last one whose time has come), scaled by the scaling mode over the background colour,
// across the whole main surface. When its view leaves the window the engine's player resumes.
#include <memory>

#include "Classes/Korva/CMVideoSampling.h"
#include "Platform/MovieKit/MovieReader.h"
#include "Platform/Shell/MoviePlayer.h"
#include "Platform/Shell/View.h"

class KorvaVideoViewController : public ShellViewController
{
public:
    explicit KorvaVideoViewController(std::shared_ptr<ShellMovieItem> item);
    ~KorvaVideoViewController() override;

    ShellMoviePlayer& moviePlayer() { return m_Player; }
    void setBackgroundColor(const float rgba[4]);
    // 0 none, 1 embedded, 2 full screen; no controls are drawn here for any of them.
    void setControlStyle(int style) { m_ControlStyle = style; }
    int controlStyle() const { return m_ControlStyle; }
    // 0 none, 1 aspect fit, 2 aspect fill, 3 fill.
    void setScalingMode(int mode) { m_ScalingMode = mode; }
    int scalingMode() const { return m_ScalingMode; }

    // Its view goes over everything in the window / leaves it again (viewDidDisappear).
    void presentInWindow(ShellWindow& window);
    void dismiss();
    void viewDidDisappear();
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    // Draws into the bound framebuffer of the given size in pixels; the GL state the engine's
    // device keeps is put back afterwards.
    void draw(int pixelWidth, int pixelHeight);
    // The time of the frame drawn last; negative before the first.
    double shownFrameTime() const { return m_HaveCurrent ? m_Current.time : -1.0; }

private:
    // The frame for the player's time: true when it is another than the one uploaded.
    bool advanceFrames(double time);
    bool ensureProgram();

    ShellView m_MovieView;
    ShellMoviePlayer m_Player;
    std::unique_ptr<MovieReader> m_Reader;
    MovieFrame m_Current;
    MovieFrame m_Next;
    bool m_HaveCurrent = false;
    bool m_HaveNext = false;
    bool m_Uploaded = false;
    CMVideoSampling m_Sampling;
    unsigned m_Texture = 0;
    unsigned m_Program = 0;
    int m_PositionAttribute = -1;
    int m_TexCoordAttribute = -1;
    float m_Background[4] = {0, 0, 0, 1};
    int m_ControlStyle = 2;
    int m_ScalingMode = 1;
    bool m_Presented = false;
};
