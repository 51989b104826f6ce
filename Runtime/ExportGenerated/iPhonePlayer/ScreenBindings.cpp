// Internal calls of KorvaEngine.Screen, all on the screen manager, of KorvaEngine.Cursor and of
// KorvaEngine.Display.
#include <vector>

#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/CursorManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
// One bit for each orientation. The autorotate accessors pass a single bit at a time;
// get_orientation and set_orientation do not use these constants and pass their value on
// unconverted.
constexpr unsigned kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeLeft = 4, kLandscapeRight = 8;

ScreenManager& Screen()
{
    return GetScreenManager();
}

MonoArray* get_resolutions()
{
    // Held in a local so that the elements outlive the class lookup and the copy below.
    const std::vector<Resolution> resolutions = Screen().GetResolutions();
    MonoClass* resolutionClass = GetScriptingManager().FindClass("KorvaEngine", "Resolution");
    // The elements are written with the native size as their spacing, so the native Resolution
    // must have the same fields and size as the managed struct.
    return NewManagedArrayCopy(resolutionClass, resolutions.data(), resolutions.size());
}

// Returned by value straight to the script, which again needs the two Resolution layouts to agree.
Resolution get_currentResolution() { return Screen().GetCurrentResolution(); }

void SetResolution(int width, int height, mono_bool fullScreen, int preferredRefreshRate)
{
    // Passed on as a request: nothing here waits for it or tells the script whether it was taken.
    Screen().RequestResolution(width, height, fullScreen, preferredRefreshRate);
}

mono_bool get_showCursor() { return Screen().GetShowCursor(); }
void set_showCursor(mono_bool show) { Screen().SetShowCursor(show); }
mono_bool get_lockCursor() { return Screen().GetLockCursor(); }
void set_lockCursor(mono_bool lock) { Screen().SetLockCursor(lock); }
int get_width() { return Screen().GetWidth(); }
int get_height() { return Screen().GetHeight(); }
float get_dpi() { return Screen().GetDPI(); }
mono_bool get_fullScreen() { return Screen().IsFullScreen(); }
void set_fullScreen(mono_bool fullScreen)
{
    // Only a change makes a request, so a script that assigns the same value every frame does not
    // ask for a switch each time. The bool() matters because a mono_bool is an integer: 2 compared
    // directly with true (1) would count as a change, while bool(2) equals true.
    if (bool(fullScreen) != Screen().IsFullScreen())
        Screen().RequestSetFullscreen(fullScreen);
}
mono_bool get_autorotateToPortrait() { return Screen().IsOrientationAllowed(kPortrait); }
void set_autorotateToPortrait(mono_bool allow) { Screen().SetAllowedOrientation(kPortrait, allow); }
mono_bool get_autorotateToPortraitUpsideDown() { return Screen().IsOrientationAllowed(kPortraitUpsideDown); }
void set_autorotateToPortraitUpsideDown(mono_bool allow) { Screen().SetAllowedOrientation(kPortraitUpsideDown, allow); }
mono_bool get_autorotateToLandscapeLeft() { return Screen().IsOrientationAllowed(kLandscapeLeft); }
void set_autorotateToLandscapeLeft(mono_bool allow) { Screen().SetAllowedOrientation(kLandscapeLeft, allow); }
mono_bool get_autorotateToLandscapeRight() { return Screen().IsOrientationAllowed(kLandscapeRight); }
void set_autorotateToLandscapeRight(mono_bool allow) { Screen().SetAllowedOrientation(kLandscapeRight, allow); }
int get_orientation() { return Screen().GetScreenOrientation(); }
// The shell applies the request and reports the orientation it took.
void set_orientation(int orientation) { Screen().SetRequestedOrientation(orientation); }
int get_sleepTimeout() { return Screen().GetSleepTimeout(); }
void set_sleepTimeout(int timeout) { Screen().SetSleepTimeout(timeout); }

void Cursor_INTERNAL_CALL_SetCursor(MonoObject* texture, const Vector2f* hotspot, int cursorMode)
{
    // The hotspot arrives by pointer and is read without a test, so it must not be null.
    CursorManager::Instance().SetCursor(ManagedWrapperToNative<Texture2D>(texture), hotspot->x, hotspot->y, cursorMode);
}

// Displays through the platform's display queries; without them (no shell) a display has no
// size and no buffers, and a resolution request goes nowhere.
void Display_CUSTOM_GetSystemExtImpl(void* display, int* width, int* height)
{
    *width = 0;
    *height = 0;
    // The sizes are zeroed before the hook is looked for, so the script reads 0 by 0 rather than
    // leftover values when there is no hook; an installed hook writes over them.
    if (GetScreenManager().GetHooks().queryDisplaySize != nullptr)
        GetScreenManager().GetHooks().queryDisplaySize(display, width, height);
}

void Display_CUSTOM_GetRenderingBuffersImpl(void* display, ManagedRenderBuffer* color, ManagedRenderBuffer* depth)
{
    *color = ManagedRenderBuffer{0, nullptr};
    *depth = ManagedRenderBuffer{0, nullptr};
    // The hook fills in only the surfaces. Both instance IDs stay 0, so ResolveRenderBuffer treats
    // these buffers as the screen's: it returns null with `stale` false and never asks a texture
    // about them.
    if (GetScreenManager().GetHooks().queryDisplayBuffers != nullptr)
        GetScreenManager().GetHooks().queryDisplayBuffers(display, &color->surface, &depth->surface);
}

void Display_CUSTOM_SetRenderingResolutionImpl(void* display, int width, int height)
{
    // Nothing goes back to the script, so it cannot tell a request that was sent from one that was
    // dropped.
    if (GetScreenManager().GetHooks().requestDisplayRenderSize != nullptr)
        GetScreenManager().GetHooks().requestDisplayRenderSize(display, width, height);
}

// Builds the registered name from the function's own name: SCREEN_CALL(get_dpi) registers
// "KorvaEngine.Screen::get_dpi". Renaming one of these functions therefore changes the name it is
// bound under, and the managed method would no longer find it.
#define SCREEN_CALL(name) KORVA_ICALL("KorvaEngine.Screen::" #name, name)
// The Cursor and Display rows are written out in full because their functions carry prefixes the
// managed names lack. GetSystemExtImpl and GetRenderingExtImpl share one function, so a display's
// rendering size is answered by the same query as its system size.
const InternalCall kScreenCalls[] = {
    SCREEN_CALL(get_resolutions),
    SCREEN_CALL(get_currentResolution),
    SCREEN_CALL(SetResolution),
    SCREEN_CALL(get_showCursor),
    SCREEN_CALL(set_showCursor),
    SCREEN_CALL(get_lockCursor),
    SCREEN_CALL(set_lockCursor),
    SCREEN_CALL(get_width),
    SCREEN_CALL(get_height),
    SCREEN_CALL(get_dpi),
    SCREEN_CALL(get_fullScreen),
    SCREEN_CALL(set_fullScreen),
    SCREEN_CALL(get_autorotateToPortrait),
    SCREEN_CALL(set_autorotateToPortrait),
    SCREEN_CALL(get_autorotateToPortraitUpsideDown),
    SCREEN_CALL(set_autorotateToPortraitUpsideDown),
    SCREEN_CALL(get_autorotateToLandscapeLeft),
    SCREEN_CALL(set_autorotateToLandscapeLeft),
    SCREEN_CALL(get_autorotateToLandscapeRight),
    SCREEN_CALL(set_autorotateToLandscapeRight),
    SCREEN_CALL(get_orientation),
    SCREEN_CALL(set_orientation),
    SCREEN_CALL(get_sleepTimeout),
    SCREEN_CALL(set_sleepTimeout),
    KORVA_ICALL("KorvaEngine.Cursor::INTERNAL_CALL_SetCursor", Cursor_INTERNAL_CALL_SetCursor),
    KORVA_ICALL("KorvaEngine.Display::GetSystemExtImpl", Display_CUSTOM_GetSystemExtImpl),
    KORVA_ICALL("KorvaEngine.Display::GetRenderingExtImpl", Display_CUSTOM_GetSystemExtImpl),
    KORVA_ICALL("KorvaEngine.Display::GetRenderingBuffersImpl", Display_CUSTOM_GetRenderingBuffersImpl),
    KORVA_ICALL("KorvaEngine.Display::SetRenderingResolutionImpl", Display_CUSTOM_SetRenderingResolutionImpl),
};
#undef SCREEN_CALL
}  // namespace

void RegisterScreenInternalCalls()
{
    // The table is passed whole, with no separate count, so a new call needs only its own row.
    RegisterInternalCalls(kScreenCalls);
}
