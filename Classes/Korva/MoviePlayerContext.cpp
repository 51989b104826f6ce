/*
 * Runs one full-screen movie at a time over the paused engine. Play opens the item, puts a context
 * into the shared MovieState, pauses the player and leaves presenting to the next run-loop turn;
 * DrawCurrent then updates and draws the movie on each call. The movie's own end, a touch on the
 * cancel view and StopCurrent all meet in finish, which acts once per context. finish takes the
 * context out of the shared state at once but deletes it a turn later, because its caller may
 * still be running inside an object the context owns.
 */
#include "Classes/Korva/MoviePlayerContext.h"

#include <cstdio>

#include "Classes/Korva/DisplayManager.h"
#include "Classes/Korva/GlesHelper.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/MoviePlayer.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/MovieEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

namespace
{
struct MovieState
{
    // Outlasts current: it is set before the context is made and cleared near the end of finish,
    // after current was emptied, so a Play in between is refused.
    bool isPlaying = false;
    std::unique_ptr<MoviePlayerContext> current;
};

MovieState& State()
{
    // Never deleted, so no static destructor runs a movie's finish while the process exits.
    static MovieState* state = new MovieState();
    return *state;
}

bool HookPlay(const char* location, bool isURL, const float* color, int controlStyle, int scalingMode,
              bool cancelOnTouch)
{
    if (location == nullptr || *location == '\0' || ShellApplication::shared() == nullptr)
        return false;
    std::string url = location;
    if (!isURL)
    {
        // A path of the application bundle, '/' at its start or not.
        std::string bundle = ShellApplication::shared()->options().bundlePath;
        while (bundle.size() > 1 && bundle.back() == '/')
            bundle.pop_back();
        // With the bundle path "/opt/game/" and the location "intro.mp4", the loop has cut the
        // last slash and one is put back here, giving /opt/game/intro.mp4 behind the scheme.
        url = "file://" + bundle + (url[0] == '/' ? "" : "/") + url;
    }
    return MoviePlayerContext::Play(url, color, controlStyle, scalingMode, cancelOnTouch);
}
}

void CancelMovieView::touchesEnded()
{
    removeFromSuperview();
    // finish removes this view a second time through m_CancelView. The view outlives the call
    // because the run loop deletes its owner on a later turn.
    m_Context.stop();
}

bool MoviePlayerContext::Play(const std::string& url, const float color[4], int controlStyle, int scalingMode,
                              bool cancelOnTouch)
{
    MovieState& state = State();
    if (state.isPlaying || url.empty() || ShellApplication::shared() == nullptr)
        return false;
    // The answer is whether the movie plays: one that cannot be opened never pauses the game.
    std::string error;
    std::shared_ptr<ShellMovieItem> item = ShellMovieItem::create(url, error);
    if (!item)
    {
        printf("Cannot play the movie %s: %s\n", url.c_str(), error.c_str());
        fflush(stdout);
        return false;
    }
    // The keyboard does not stay over the movie.
    KeyboardHide();
    state.isPlaying = true;
    state.current.reset(new MoviePlayerContext(item, color, controlStyle, scalingMode, cancelOnTouch));
    PlatformSetPaused(true);
    MoviePlayerContext* context = state.current.get();
    ShellApplication::shared()->mainRunLoop().performAfterDelay(0.0, [context] {
        // A stop in the meantime has emptied current, and a newer movie may have taken its place;
        // the captured pointer is then only compared, never followed.
        if (State().current.get() == context)
            context->actuallyStartTheMovie();
    });
    return true;
}

bool MoviePlayerContext::IsPlaying()
{
    return State().isPlaying;
}

MoviePlayerContext* MoviePlayerContext::Current()
{
    return State().current.get();
}

void MoviePlayerContext::StopCurrent()
{
    if (MoviePlayerContext* context = Current())
        context->stop();
}

bool MoviePlayerContext::DrawCurrent()
{
    MoviePlayerContext* context = Current();
    if (context == nullptr || !context->m_MovieController || DisplayManager::Instance().mainDisplay() == nullptr)
        return false;
    // The player's end is noticed before the frame is drawn; finishing lets the context go.
    context->m_MovieController->moviePlayer().update();
    // The update may have run didPlayToEnd and with it finish, which empties current, so the
    // pointer is fetched again before use.
    context = Current();
    if (context == nullptr || !context->m_MovieController)
        return false;
    const KorvaRenderingSurface& surface = MainDisplaySurface();
    BindSurfaceDrawFramebuffer(surface);
    // The size must match the framebuffer just bound: with a 1920x1080 layer and a 1280x720
    // rendering size, targetFB is set and the movie is drawn at 1280x720.
    const bool offscreen = surface.targetFB != 0;
    context->m_MovieController->draw(int(offscreen ? surface.targetW : surface.systemW),
                                     int(offscreen ? surface.targetH : surface.systemH));
    PresentMainDisplayIfActive();
    return true;
}

void MoviePlayerContext::InstallMovieHooks()
{
    static const MovieHooks hooks{&HookPlay, &MoviePlayerContext::StopCurrent, &MoviePlayerContext::IsPlaying};
    SetMovieHooks(&hooks);
}

MoviePlayerContext::MoviePlayerContext(std::shared_ptr<ShellMovieItem> item, const float color[4], int controlStyle,
                                       int scalingMode, bool cancelOnTouch)
    : m_Item(std::move(item)), m_ControlStyle(controlStyle), m_ScalingMode(scalingMode), m_CancelOnTouch(cancelOnTouch)
{
    // A null color gives opaque black: 0, 0, 0 with an alpha of 1.
    for (int i = 0; i < 4; ++i)
        m_BackgroundColor[i] = color != nullptr ? color[i] : (i == 3 ? 1.0f : 0.0f);
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (!m_Finished)
        finish();
}

void MoviePlayerContext::actuallyStartTheMovie()
{
    m_MovieController = std::make_unique<KorvaVideoViewController>(m_Item);
    m_MovieController->setBackgroundColor(m_BackgroundColor);
    m_MovieController->setControlStyle(1);
    m_MovieController->setControlStyle(m_ControlStyle);
    m_MovieController->setScalingMode(m_ScalingMode);
    // The callback holds a bare this, so finish has to clear it before the context goes.
    m_MovieController->moviePlayer().didPlayToEnd = [this] { moviePlayBackDidFinish(); };
    ShellWindow* window = ShellWindow::keyWindow();
    if (window != nullptr)
        m_MovieController->presentInWindow(*window);
    if (m_CancelOnTouch && window != nullptr)
    {
        m_CancelView = std::make_unique<CancelMovieView>(window->bounds(), *this, ShellRunLoop::now());
        window->addSubview(*m_CancelView);
    }
    m_MovieController->moviePlayer().play();
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
}

void MoviePlayerContext::stop()
{
    finish();
}

void MoviePlayerContext::finish()
{
    if (m_Finished)
        return;
    // Set before anything else, so a call that comes back in here from the steps below, and the
    // later destructor, do nothing more.
    m_Finished = true;
    MovieState& state = State();
    // Let go on the next turn: finishing is reached from the player's and the view's own calls.
    std::unique_ptr<MoviePlayerContext> self;
    if (state.current.get() == this)
        self = std::move(state.current);
    if (m_CancelView)
        m_CancelView->removeFromSuperview();
    if (m_MovieController)
    {
        m_MovieController->moviePlayer().didPlayToEnd = nullptr;
        m_MovieController->moviePlayer().pause();
        m_MovieController->dismiss();
    }
    else
    {
        // Stopped before it was shown: the player resumes all the same.
        PlatformSetPaused(false);
    }
    state.isPlaying = false;
    // Without an application there is no run loop to wait for: self then deletes the context as
    // this method returns, so no member may be used from here on.
    if (self && ShellApplication::shared() != nullptr)
    {
        MoviePlayerContext* retired = self.release();
        ShellApplication::shared()->mainRunLoop().performAfterDelay(0.0, [retired] { delete retired; });
    }
}
