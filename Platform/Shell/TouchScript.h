#pragma once
// Scripted touches, sensor readings and on-screen keyboard input for runs without a pointer;
// the format is in the README ("Touch scripts"). Each display-link frame the shell calls
// ReplayFrame, which hands the frame's touches to the engine (PlatformReceiveTouches), its
// sensor readings to the platform's motion and location services (MotionServices.h), its
// keyboard input to the keyboard handler and its keys, screenshots and quit to the command handler.
#include <functional>
#include <string>
#include <vector>

enum class TouchScriptEventKind
{
    kTouch,
    kAcceleration,
    kRotationRate,   // gyroscope: the host has one from the script's start
    kLocation,
    kLocationFailure,
    kHeading,
    kKeyboardText,   // the user typed: text replaces the input's text
    kKeyboardDone,
    kKeyboardCancel,
    kKey,            // a KeyCode pressed (down) or released
    kScreenshot,     // text: the PNG file the frame is written to
    kQuit,
    kWait,           // text: what a log line must contain before later lines replay
    kBackground,     // count: frames in the background
    kContextLoss,    // the GL context is taken away and a new one made
};

struct TouchScriptEvent
{
    int frame;
    TouchScriptEventKind kind;
    int finger;         // 0 .. 15
    int phase;          // 0 began, 1 moved, 2 stationary, 3 ended, 4 canceled
    // Touches: x, y in view points, origin top-left. Accelerometer: x, y, z in g. Gyroscope:
    // radians per second. Location: latitude, longitude (degrees), altitude, horizontal and
    // vertical accuracy (metres). Heading: magnetic and true heading (degrees), raw x, y, z.
    float x, y, z, u, v;
    std::string text;   // keyboard text, screenshot path
    int key;            // KeyCode value
    bool down;
    int character;      // a key's UTF-16 character, 0 for none
    int modifiers;      // a key's modifier bits
    int count;          // background frames
};

// The KeyCode value of a keyboard key's enumeration name ("Escape", "A", "LeftArrow"; "Back",
// the device's back button, is Escape); 0 when the name is not one.
int KeyCodeFromName(const std::string& name);

// The longest touch script read.
inline constexpr size_t kMaxTouchScriptLength = size_t(64) << 20;

class TouchScript
{
public:
    // Every bad line is reported with its number; false when any was (the good lines stay).
    bool Parse(const std::string& text);
    bool Load(const std::string& path);
    // viewWidth / viewHeight: the view's size in points; frameTime: seconds of this frame.
    // Nothing replays while a wait line holds the script.
    void ReplayFrame(int frame, float viewWidth, float viewHeight, double frameTime);
    // A wait line was reached: the rest of the script, that frame's later lines included, replays
    // from the frame after endWait.
    bool isWaiting() const { return m_Waiting; }
    const std::string& waitText() const { return m_WaitText; }
    void endWait() { m_Waiting = false; }
    const std::vector<TouchScriptEvent>& events() const { return m_Events; }
    // With a window the pointer gives the touches: the script's touch lines are then skipped
    // and only its sensor and keyboard lines replay.
    void setReplaysTouches(bool replaysTouches) { m_ReplaysTouches = replaysTouches; }
    // Receives the keyboard events in script order; without one they are dropped.
    using KeyboardHandler = std::function<void(const TouchScriptEvent& event)>;
    void setKeyboardHandler(KeyboardHandler handler) { m_KeyboardHandler = std::move(handler); }
    // Receives the key, screenshot, quit and background lines in script order; without one they are dropped.
    using CommandHandler = std::function<void(const TouchScriptEvent& event)>;
    void setCommandHandler(CommandHandler handler) { m_CommandHandler = std::move(handler); }
    // Sees each frame's touches first (told whether one ended or was cancelled); true keeps them
    // from the engine, as a view over the engine's view takes them.
    using TouchInterceptor = std::function<bool(bool touchEnded)>;
    void setTouchInterceptor(TouchInterceptor interceptor) { m_TouchInterceptor = std::move(interceptor); }

private:
    struct Finger
    {
        bool down = false;
        float x = 0, y = 0;
    };
    std::vector<TouchScriptEvent> m_Events;  // in frame order
    TouchInterceptor m_TouchInterceptor;
    size_t m_Next = 0;
    bool m_ReplaysTouches = true;
    bool m_Waiting = false;
    std::string m_WaitText;
    KeyboardHandler m_KeyboardHandler;
    CommandHandler m_CommandHandler;
    Finger m_Fingers[16];
};
