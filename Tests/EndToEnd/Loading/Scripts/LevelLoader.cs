using System;
using KorvaEngine;

// Loads resources and levels the way the game's start-up does, and quits in the second level;
// every line it prints begins with "LevelLoader: ".
public class LevelLoader : MonoBehaviour
{
    public int step;
    int m_Frames;

    void Start()
    {
        Report("start level " + Application.loadedLevel + " " + Application.loadedLevelName + " of " + Application.levelCount);
        if (step != 0)
        {
            // Refused: the name must stay in the documents folder.
            Application.CaptureScreenshot("../escaped.png");
            Application.CaptureScreenshot("shot.png", 2);
            return;
        }
        KorvaEngine.Object material = Resources.Load("PINS/heavy", typeof(PhysicMaterial));
        Report("resource " + (material != null ? material.name : "null"));
        Collider collider = (Collider)Resources.Load("prefabs/Pin", typeof(Collider));
        Report("prefab component " + (collider != null ? collider.gameObject.name + " " + collider.GetType().Name : "null"));
        Report("folder " + Resources.LoadAll("pins").Length + " all " + Resources.LoadAll("").Length);
        Report("missing level " + (Application.LoadLevelAsync("Missing") == null ? "null" : "operation"));
        Application.LoadLevel("Second");
        Report("after LoadLevel still " + Application.loadedLevel);
    }

    void Update()
    {
        if (step == 1 && ++m_Frames == 2)
        {
            Report("quit");
            Application.Quit();
        }
        else if (step == 1 && m_Frames > 2)
        {
            Report("frame after quit");
        }
    }

    void OnApplicationQuit()
    {
        Report("OnApplicationQuit");
    }

    static void Report(string text)
    {
        Console.WriteLine("LevelLoader: " + text);
    }
}
