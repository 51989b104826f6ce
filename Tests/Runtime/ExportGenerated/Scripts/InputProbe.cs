using System.Text;
using KorvaEngine;

// Reads the frame's touches the ways a game script does, and asks keys, axes, buttons and mouse
// buttons by name and code, answering "True", "False" or the engine's error text.
public class InputProbe : MonoBehaviour
{
    static readonly StringBuilder s_Frames = new StringBuilder();

    // One line per frame: the count, then each touch from GetTouch; the touches array must agree.
    void Update()
    {
        int count = Input.touchCount;
        Touch[] all = Input.touches;
        s_Frames.Append(count);
        if (all == null || all.Length != count)
            s_Frames.Append(" touches-disagree");
        for (int i = 0; i < count; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (!touch.Equals(all[i]))
                s_Frames.Append(" touches-disagree");
            s_Frames.AppendFormat(" {0} {1} {2} {3} {4} {5} {6} {7}", touch.fingerId, (int)touch.phase, touch.position.x,
                                  touch.position.y, touch.deltaPosition.x, touch.deltaPosition.y, touch.deltaTime, touch.tapCount);
        }
        s_Frames.Append('\n');
    }

    public static string TakeFrames()
    {
        string frames = s_Frames.ToString();
        s_Frames.Length = 0;
        return frames;
    }

    delegate bool Query();

    static string Ask(Query query)
    {
        try
        {
            return query().ToString();
        }
        catch (KorvaException error)
        {
            return error.Message;
        }
    }

    public static string Key(string form, string name)
    {
        switch (form)
        {
        case "key": return Ask(() => Input.GetKey(name));
        case "down": return Ask(() => Input.GetKeyDown(name));
        case "up": return Ask(() => Input.GetKeyUp(name));
        }
        return "unknown form";
    }

    public static string KeyCode(string form, int code)
    {
        KeyCode key = (KeyCode)code;
        switch (form)
        {
        case "key": return Ask(() => Input.GetKey(key));
        case "down": return Ask(() => Input.GetKeyDown(key));
        case "up": return Ask(() => Input.GetKeyUp(key));
        }
        return "unknown form";
    }

    public static string Button(string form, string name)
    {
        switch (form)
        {
        case "button": return Ask(() => Input.GetButton(name));
        case "down": return Ask(() => Input.GetButtonDown(name));
        case "up": return Ask(() => Input.GetButtonUp(name));
        }
        return "unknown form";
    }

    public static string MouseButton(string form, int button)
    {
        switch (form)
        {
        case "button": return Ask(() => Input.GetMouseButton(button));
        case "down": return Ask(() => Input.GetMouseButtonDown(button));
        case "up": return Ask(() => Input.GetMouseButtonUp(button));
        }
        return "unknown form";
    }

    public static string Axes(string name)
    {
        return Input.GetAxis(name) + " " + Input.GetAxisRaw(name);
    }

    public static string TouchAt(int index)
    {
        try
        {
            return Input.GetTouch(index).fingerId.ToString();
        }
        catch (KorvaException error)
        {
            return error.Message;
        }
    }

    public static string Pointer()
    {
        Vector3 position = Input.mousePosition;
        return position.x + " " + position.y + " " + position.z + " " + Input.mousePresent + " " + Input.anyKey + " " +
               Input.anyKeyDown;
    }

    public static string Acceleration()
    {
        Vector3 acceleration = Input.acceleration;
        return acceleration.x + " " + acceleration.y + " " + acceleration.z;
    }

    // "count: x y z dt; ..." of the queued samples, then the latest sample.
    public static string AccelerationEvents()
    {
        StringBuilder text = new StringBuilder();
        AccelerationEvent[] all = Input.accelerationEvents;
        text.Append(Input.accelerationEventCount).Append(':');
        for (int i = 0; i < all.Length; ++i)
        {
            AccelerationEvent one = Input.GetAccelerationEvent(i);
            if (!one.Equals(all[i]))
                text.Append(" events-disagree");
            text.AppendFormat(" {0} {1} {2} {3};", one.acceleration.x, one.acceleration.y, one.acceleration.z, one.deltaTime);
        }
        return text.Append(" latest ").Append(Acceleration()).ToString();
    }

    public static string AccelerationEventAt(int index)
    {
        try
        {
            return Input.GetAccelerationEvent(index).acceleration.x.ToString();
        }
        catch (KorvaException error)
        {
            return error.Message;
        }
    }

    public static string Compensate(bool on)
    {
        Input.compensateSensors = on;
        return Input.compensateSensors.ToString();
    }

    static string Format(Vector3 v) { return v.x + " " + v.y + " " + v.z; }

    // The gyroscope as a script sees it, after asking for the interval.
    public static string Gyro(float interval)
    {
        Gyroscope gyro = Input.gyro;
        gyro.enabled = true;
        gyro.updateInterval = interval;
        Quaternion attitude = gyro.attitude;
        return (object.ReferenceEquals(gyro, Input.gyro) ? "same" : "new") + " available " + Input.isGyroAvailable +
               " enabled " + gyro.enabled + " interval " + gyro.updateInterval.ToString("R") + " rate " +
               Format(gyro.rotationRate) + " unbiased " + Format(gyro.rotationRateUnbiased) + " gravity " +
               Format(gyro.gravity) + " user " + Format(gyro.userAcceleration) + " attitude " + attitude.x + " " +
               attitude.y + " " + attitude.z.ToString("R") + " " + attitude.w.ToString("R");
    }

    public static string StartLocation(int arguments)
    {
        LocationService location = Input.location;
        if (arguments == 0)
            location.Start();
        else if (arguments == 1)
            location.Start(5f);
        else
            location.Start(25f, 50f);
        return (object.ReferenceEquals(location, Input.location) ? "same " : "new ") + location.status;
    }

    public static string Location()
    {
        LocationService location = Input.location;
        LocationInfo fix = location.lastData;
        return location.isEnabledByUser + " " + location.status + " " + fix.latitude + " " + fix.longitude + " " +
               fix.altitude + " " + fix.horizontalAccuracy + " " + fix.verticalAccuracy + " " + (fix.timestamp > 1.5e9);
    }

    public static string StopLocation()
    {
        Input.location.Stop();
        return Input.location.status.ToString();
    }

    public static string Compass(bool enable)
    {
        Compass compass = Input.compass;
        compass.enabled = enable;
        return (object.ReferenceEquals(compass, Input.compass) ? "same " : "new ") + compass.enabled + " " +
               compass.magneticHeading + " " + compass.trueHeading + " " + Format(compass.rawVector) + " " +
               (compass.timestamp > 1.5e9);
    }

    // The members that only store or answer a fixed value.
    public static string Settings()
    {
        Input.imeCompositionMode = IMECompositionMode.On;
        Input.compositionCursorPos = new Vector2(3.5f, -2f);
        Input.eatKeyPressOnTextFieldFocus = false;
        Input.simulateMouseWithTouches = false;
        Input.ResetInputAxes();
        Quaternion rotation = Input.GetRotation(3);
        string answer = Input.imeCompositionMode + " " + Input.compositionCursorPos.x + " " +
                        Input.compositionCursorPos.y + " " + Input.eatKeyPressOnTextFieldFocus + " " +
                        Input.simulateMouseWithTouches + " " + Input.GetJoystickNames().Length + " '" +
                        Input.compositionString + "' " + Input.imeIsSelected + " " + rotation.x + " " + rotation.w +
                        " " + Format(Input.GetPosition(-1)) + " " + Input.deviceOrientation;
        Input.imeCompositionMode = IMECompositionMode.Auto;
        Input.eatKeyPressOnTextFieldFocus = true;
        Input.simulateMouseWithTouches = true;
        return answer;
    }
}
