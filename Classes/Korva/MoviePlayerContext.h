#pragma once
// A full-screen movie as the engine asks for one (MovieEntryPoints.h): the player is paused at
// once, the movie view controller is presented on the next run-loop turn and draws every
// display-link frame, and the movie ends by itself, by a touch on the cancel view (control mode
// "cancel on input"), or by StopCurrentMovie. One at a time; main thread only.
#include <memory>
#include <string>

#include "Classes/UI/KorvaVideoViewController.h"
#include "Platform/Shell/View.h"

class MoviePlayerContext;

// Covers the window and takes its touches while the movie plays; one that ends stops it.
class CancelMovieView : public ShellView
{
public:
    CancelMovieView(const ShellRect& frame, MoviePlayerContext& context, double startTime)
        : ShellView(frame), m_Context(context), m_StartTime(startTime)
    {
    }
    bool catchesTouches() const override { return true; }
    void touchesEnded() override;
    double movieStartTime() const { return m_StartTime; }

private:
    MoviePlayerContext& m_Context;
    double m_StartTime;
};

class MoviePlayerContext
{
public:
    // False, with the reason printed, when the movie cannot be opened; nothing is paused then.
    static bool Play(const std::string& url, const float color[4], int controlStyle, int scalingMode,
                     bool cancelOnTouch);
    static bool IsPlaying();
    static MoviePlayerContext* Current();
    static void StopCurrent();
    // The display link's step while a movie is presented: draws it over the main surface and
    // presents. False when none is presented.
    static bool DrawCurrent();
    // Installs the engine's table of the calls above; the engine's locations that are no URL are
    // paths in the application bundle's folder.
    static void InstallMovieHooks();

    ~MoviePlayerContext();
    KorvaVideoViewController* movieController() const { return m_MovieController.get(); }
    CancelMovieView* cancelView() const { return m_CancelView.get(); }
    void stop();

private:
    MoviePlayerContext(std::shared_ptr<ShellMovieItem> item, const float color[4], int controlStyle, int scalingMode,
                       bool cancelOnTouch);
    void actuallyStartTheMovie();
    void moviePlayBackDidFinish();
    void finish();

    std::shared_ptr<ShellMovieItem> m_Item;
    std::unique_ptr<KorvaVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_CancelView;
    float m_BackgroundColor[4];
    int m_ControlStyle;
    int m_ScalingMode;
    bool m_CancelOnTouch;
    bool m_Finished = false;
};
