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
}
