using System;
using KorvaEngine;

// Prints the screen the game is given and every touch it sees, and quits once a touch has ended;
// every line it prints begins with "ScreenProbe: ".
public class ScreenProbe : MonoBehaviour
{
    void Start()
    {
        Report("screen " + Screen.width + " x " + Screen.height + " orientation " + (int)Screen.orientation);
    }

    void Update()
    {
        foreach (Touch touch in Input.touches)
        {
            Report("touch " + touch.fingerId + " " + touch.phase + " at " + touch.position.x + " " + touch.position.y);
            if (touch.phase == TouchPhase.Ended)
            {
                Report("quit");
                Application.Quit();
            }
        }
    }

    void OnApplicationPause(bool paused)
    {
        Report("OnApplicationPause " + paused);
    }

    void OnApplicationQuit()
    {
        Report("OnApplicationQuit");
    }

    void OnDestroy()
    {
        Report("OnDestroy");
    }

    static void Report(string line)
    {
        Console.WriteLine("ScreenProbe: " + line);
    }
}
