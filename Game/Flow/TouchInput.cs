using KorvaEngine;

// The game's one entry to raw touch, key and sensor input, read from the engine's input state of
// the current frame. Gestures are its callers' business.
public static class TouchInput
{
    public static bool AnyTouchBegan()
    {
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase == TouchPhase.Began)
                return true;
        }
        return false;
    }

    public static bool IsTouching()
    {
        return Input.touchCount > 0;
    }

    // Escape, which the platform reports for the device's back key; true in the frame it went down.
    public static bool IsBackKeyDown()
    {
        return Input.GetKeyDown(KeyCode.Escape);
    }

    // The first touch's screen position as (x, y, 0); (0, 0, 0) with no finger down.
    public static Vector3 GetTouchPosition()
    {
        if (Input.touchCount == 0)
            return Vector3.zero;
        Vector2 position = Input.GetTouch(0).position;
        return new Vector3(position.x, position.y, 0f);
    }

    public static Vector3 GetMousePosition()
    {
        return Input.mousePosition;
    }

    public static Vector3 GetTouchViewportPosition()
    {
        return ToViewport(GetTouchPosition());
    }

    public static Vector3 GetMouseViewportPosition()
    {
        return ToViewport(GetMousePosition());
    }

    public static Vector3[] GetTouchPositions()
    {
        Touch[] touches = Input.touches;
        var positions = new Vector3[touches.Length];
        for (int i = 0; i < touches.Length; ++i)
            positions[i] = new Vector3(touches[i].position.x, touches[i].position.y, 0f);
        return positions;
    }

    public static Vector3 GetAcceleration()
    {
        return Input.acceleration;
    }

    static Vector3 ToViewport(Vector3 position)
    {
        position.x /= (float)Screen.width;
        position.y /= (float)Screen.height;
        return position;
    }
}
