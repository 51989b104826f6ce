using System.Reflection;
using System.Text;
using KorvaEngine;

// The device, handheld and keyboard classes as scripts use them, new and old.
public class DeviceProbe : MonoBehaviour
{
    static TouchScreenKeyboard s_Keyboard;
    static TouchScreenKeyboard s_Second;
    static iPhoneKeyboard s_OldKeyboard;

    static string Describe(TouchScreenKeyboard keyboard)
    {
        Rect area = TouchScreenKeyboard.area;
        return "'" + keyboard.text + "' active " + keyboard.active + " done " + keyboard.done + " canceled " +
               keyboard.wasCanceled + " visible " + TouchScreenKeyboard.visible + " area " + area.x + " " + area.y +
               " " + area.width + " " + area.height;
    }

    // Opens with the given overload (number of arguments).
    public static string Open(int arguments, string text)
    {
        switch (arguments)
        {
        case 1: s_Keyboard = TouchScreenKeyboard.Open(text); break;
        case 2: s_Keyboard = TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.NumberPad); break;
        case 7:
            s_Keyboard = TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.EmailAddress, false, false, true, true, "Mail");
            break;
        }
        return Describe(s_Keyboard);
    }

    public static string Keyboard()
    {
        return Describe(s_Keyboard);
    }

    public static string SetText(string text)
    {
        s_Keyboard.text = text;
        return Describe(s_Keyboard);
    }

    public static string SetActive(bool active)
    {
        s_Keyboard.active = active;
        return Describe(s_Keyboard);
    }

    public static string HideInput(bool hidden)
    {
        TouchScreenKeyboard.hideInput = hidden;
        return TouchScreenKeyboard.hideInput.ToString();
    }

    // A second keyboard object reads the one platform keyboard.
    public static string Second()
    {
        s_Second = TouchScreenKeyboard.Open("second");
        s_Second.text = "shared";
        return s_Keyboard.text + " " + s_Second.text;
    }

    // Destroy twice, as the finalizer after an explicit call would; the object then answers
    // "" and false.
    public static string Destroyed()
    {
        MethodInfo destroy = typeof(TouchScreenKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic);
        destroy.Invoke(s_Keyboard, null);
        destroy.Invoke(s_Keyboard, null);
        s_Keyboard.text = "ignored";
        s_Keyboard.active = true;
        return Describe(s_Keyboard);
    }

    public static string OldKeyboard(string text)
    {
        s_OldKeyboard = iPhoneKeyboard.Open(text, iPhoneKeyboardType.URL, true, false, false, false, "Where");
        Rect area = iPhoneKeyboard.area;
        return "'" + s_OldKeyboard.text + "' active " + s_OldKeyboard.active + " done " + s_OldKeyboard.done +
               " visible " + iPhoneKeyboard.visible + " hide " + iPhoneKeyboard.hideInput + " area " + area.width;
    }

    public static string OldKeyboardState()
    {
        return "'" + s_OldKeyboard.text + "' active " + s_OldKeyboard.active + " done " + s_OldKeyboard.done;
    }

    public static string Handheld_()
    {
        Color background = new Color(1.5f, -0.2f, 0.5f, 1f);
        bool played = Handheld.PlayFullScreenMovie("intro.mp4", background, FullScreenMovieControlMode.CancelOnInput,
                                                   FullScreenMovieScalingMode.Fill);
        bool playedEmpty = Handheld.PlayFullScreenMovie("");
        iPhoneUtils.PlayMovie("intro.mp4", Color.black);
        iPhoneUtils.PlayMovieURL("http://127.0.0.1/intro.mp4", Color.black, 1);
        Handheld.Vibrate();
        iPhoneUtils.Vibrate();
        Handheld.ClearShaderCache();
        Handheld.StartActivityIndicator();
        Handheld.StopActivityIndicator();
        bool buffer = Handheld.use32BitDisplayBuffer;
        Handheld.use32BitDisplayBuffer = !buffer;
        bool changed = Handheld.use32BitDisplayBuffer;
        Handheld.use32BitDisplayBuffer = buffer;
        int style = Handheld.GetActivityIndicatorStyle();
        Handheld.SetActivityIndicatorStyle(iOSActivityIndicatorStyle.Gray);
        int gray = Handheld.GetActivityIndicatorStyle();
        Handheld.SetActivityIndicatorStyle((iOSActivityIndicatorStyle)style);
        return played + " " + playedEmpty + " " + buffer + " " + changed + " " + style + " " + gray;
    }

    public static string Device()
    {
        return (int)iPhone.generation + " " + (int)iPhoneSettings.generation + " " + (iPhone.vendorIdentifier ?? "null") +
               " " + (iPhone.advertisingIdentifier ?? "null") + " " + iPhone.advertisingTrackingEnabled + " " +
               iPhoneSettings.uniqueIdentifier + " " + (iPhoneSettings.uniqueIdentifier == SystemInfo.deviceUniqueIdentifier);
    }

    public static string Orientation()
    {
        return iPhoneSettings.screenOrientation + " " + iPhoneSettings.verticalOrientation;
    }

    public static void SetVertical(bool vertical)
    {
        iPhoneSettings.verticalOrientation = vertical;
    }

    public static void SetScreenOrientation(int orientation)
    {
        iPhoneSettings.screenOrientation = (iPhoneScreenOrientation)orientation;
    }

    public static string Settings()
    {
        StringBuilder text = new StringBuilder();
        bool darken = iPhoneSettings.screenCanDarken;
        iPhoneSettings.screenCanDarken = !darken;
        text.Append(darken).Append(' ').Append(iPhoneSettings.screenCanDarken);
        iPhoneSettings.screenCanDarken = darken;
        text.Append(' ').Append(iPhoneSettings.name == SystemInfo.deviceName);
        text.Append(' ').Append(iPhoneSettings.systemName + " " + iPhoneSettings.systemVersion == SystemInfo.operatingSystem);
        text.Append(' ').Append(iPhoneSettings.model == SystemInfo.deviceModel);
        text.Append(' ').Append((int)iPhoneSettings.internetReachability);
        return text.ToString();
    }

    public static string OldLocation(int arguments)
    {
        if (arguments == 0)
            iPhoneSettings.StartLocationServiceUpdates();
        else if (arguments == 1)
            iPhoneSettings.StartLocationServiceUpdates(5f);
        string status = iPhoneSettings.locationServiceStatus + " " + iPhoneSettings.locationServiceEnabledByUser;
        LocationInfo fix = iPhoneInput.lastLocation;
        return status + " " + fix.latitude;
    }

    public static string StopOldLocation()
    {
        iPhoneSettings.StopLocationServiceUpdates();
        return iPhoneSettings.locationServiceStatus.ToString();
    }

    // The older input class against the newer.
    public static string OldInput()
    {
        StringBuilder text = new StringBuilder();
        iPhoneTouch[] touches = iPhoneInput.touches;
        text.Append(iPhoneInput.touchCount).Append(' ').Append(touches.Length == Input.touchCount);
        for (int i = 0; i < touches.Length; ++i)
        {
            Touch touch = Input.GetTouch(i);
            iPhoneTouch old = iPhoneInput.GetTouch(i);
            bool same = old.fingerId == touch.fingerId && old.position == touch.position &&
                        old.deltaPosition == touch.deltaPosition && old.positionDelta == touch.deltaPosition &&
                        old.deltaTime == touch.deltaTime && old.timeDelta == touch.deltaTime &&
                        old.tapCount == touch.tapCount && old.phase == (int)touch.phase;
            text.Append(' ').Append(same);
        }
        try
        {
            iPhoneInput.GetTouch(iPhoneInput.touchCount);
            text.Append(" no error");
        }
        catch (KorvaException error)
        {
            text.Append(' ').Append(error.Message);
        }
        iPhoneAccelerationEvent[] events = iPhoneInput.accelerationEvents;
        text.Append(' ').Append(events.Length).Append(' ').Append(iPhoneInput.accelerationEventCount);
        if (events.Length > 0)
            text.Append(' ').Append(events[0].acceleration.y).Append(' ').Append(events[0].timeDelta == events[0].deltaTime);
        text.Append(' ').Append(iPhoneInput.acceleration.y).Append(' ').Append(iPhoneInput.orientation)
            .Append(' ').Append(iPhoneInput.multiTouchEnabled == Input.multiTouchEnabled);
        return text.ToString();
    }
}
