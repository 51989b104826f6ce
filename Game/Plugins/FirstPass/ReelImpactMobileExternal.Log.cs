using KorvaEngine;

public partial class ReelImpactMobileExternal
{
    public static readonly string logPrefix = "ReelImpactMobileKorva";

    // Only with the plugin's debug mode on, in a debug build.
    public static void Log(string message)
    {
        ReelImpactPlugin plugin = ReelImpactPlugin.SharedInstance;
        if (plugin != null && plugin.debugMode && Debug.isDebugBuild)
            Debug.Log(logPrefix + "/" + message);
    }
}
