using KorvaEngine;

// The test panels send server requests and drive the ads: they act only in development data
// (a debug build's settings) and switch themselves off anywhere else.
public static class DevelopmentOnly
{
    public static bool Allows(MonoBehaviour panel)
    {
        if (Debug.isDebugBuild)
            return true;
        Debug.LogWarning(panel.GetType().Name + " on " + panel.gameObject.name + " is a development panel: off outside development data");
        panel.enabled = false;
        return false;
    }
}
