using KorvaEngine;

// The screen as a program hosted in a web page sees it, with the page's layout parameters.
public static class HostScreen
{
    public static bool FullScreen
    {
        get { return Screen.fullScreen; }
        set { Screen.fullScreen = value; }
    }

    public static int Width { get { return Screen.width; } }
    public static int Height { get { return Screen.height; } }

    public static float FixedWidth { get; set; }
    public static float FixedHeight { get; set; }
    public static bool CenterHorizontal { get; set; }
    public static bool CenterVertical { get; set; }
    public static int PreferredFullScreenWidth { get; set; }
    public static bool CanvasFullScreen { get; set; }

    public static void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
    {
        Screen.SetResolution(width, height, fullScreen, preferredRefreshRate);
    }

    // The largest whole multiple of the ratio's height that fits the screen's height, at the
    // screen's height; a ratio without height (or width) is refused.
    public static void SetAspectRatio(int width, int height)
    {
        int screenWidth;
        if (!AspectResolution(width, height, Screen.height, out screenWidth))
        {
            PzDebug.Error("An aspect ratio of " + width + " x " + height + " is refused: both sides must be positive");
            return;
        }
        Screen.SetResolution(screenWidth, Screen.height, Screen.fullScreen);
    }

    public static bool AspectResolution(int width, int height, int screenHeight, out int screenWidth)
    {
        screenWidth = 0;
        if (width <= 0 || height <= 0)
            return false;
        screenWidth = width * (screenHeight / height);
        return true;
    }
}
