using KorvaEngine;

// The screen's shape against the 640 x 960 portrait layout the screens are made for.
public static class ScreenShape
{
    public const float LayoutRatio = 1.5f;
    public const float LayoutHeight = 960f;

    public static bool HasSize()
    {
        return Screen.width > 0 && Screen.height > 0;
    }

    // A pixel offset as fractions of the screen (z kept). An axis the screen has no size along
    // gives 0: there is no fraction of nothing, and a NaN or infinite fraction would reach
    // whatever the stroke drives (a throw's force, the ball's pose).
    public static Vector3 Fraction(Vector3 pixels)
    {
        return new Vector3(Screen.width > 0 ? pixels.x / Screen.width : 0f,
                           Screen.height > 0 ? pixels.y / Screen.height : 0f, pixels.z);
    }

    // For the adapters that fit once: true on the first call that finds the screen sized (a
    // screen with no size yet has no shape to fit); the component then stops its frame calls.
    public static bool FirstSizedCall(ref bool done, Behaviour component)
    {
        if (done || !HasSize())
            return false;
        done = true;
        component.enabled = false;
        return true;
    }

    // Height-to-width ratio over the layout's: 1 on a 2:3 screen, above 1 on taller ones.
    public static float RelativeRatio()
    {
        return (float)Screen.height / Screen.width / LayoutRatio;
    }

    // The height the layout gains on this screen, in the widget kit's virtual pixels.
    public static float ExtraHeight()
    {
        return LayoutHeight * RelativeRatio() - LayoutHeight;
    }
}
