using System.IO;
using KorvaEngine;

// Sets the level's mirror from MirrorBench.txt in the data folder: "off" disables it, a number is
// its framesBetweenRenders. Without the file the mirror keeps the scene's setting.
public class MirrorBenchSetting : MonoBehaviour
{
    public MirrorReflection mirror;

    void Awake()
    {
        string path = Path.Combine(Application.dataPath, "MirrorBench.txt");
        if (!File.Exists(path))
            return;
        string setting = File.ReadAllText(path).Trim();
        int frames;
        if (setting == "off")
            mirror.enabled = false;
        else if (int.TryParse(setting, out frames))
            mirror.framesBetweenRenders = frames;
        else
            Debug.LogError("MirrorBenchSetting: unreadable setting \"" + setting + "\" in " + path);
        Debug.Log("MirrorBench: mirror " + (mirror.enabled ? "every " + (mirror.framesBetweenRenders + 1) + " frames" : "off"));
    }
}
