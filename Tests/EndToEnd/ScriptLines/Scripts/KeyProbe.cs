using System;
using KorvaEngine;

// Prints, with the frame, the keys the input manager and the GUI see (the GUI's with their
// character and modifiers), the pause and resume and
// the quit, and logs that it is ready at frame 40; every line it prints begins with "KeyProbe: ".
public class KeyProbe : MonoBehaviour
{
    static readonly KeyCode[] Watched = { KeyCode.Escape, KeyCode.A, KeyCode.LeftArrow };

    void Update()
    {
        foreach (KeyCode key in Watched)
        {
            if (Input.GetKeyDown(key))
                Report("down " + key);
            if (Input.GetKeyUp(key))
                Report("up " + key);
        }
        if (Input.GetKey(KeyCode.A))
            Report("held A");
        // What the script's wait line holds for, through the engine's log.
        if (Time.frameCount == 40)
            Debug.Log("KeyProbe: frame " + Time.frameCount + " ready for keys");
    }

    void OnGUI()
    {
        Event current = Event.current;
        if (current.type == EventType.KeyDown || current.type == EventType.KeyUp)
        {
            string typed = current.character != '\0'
                ? " char " + (int)current.character + " modifiers " + (int)current.modifiers : "";
            Report("gui " + current.type + " " + current.keyCode + typed);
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

    static void Report(string line)
    {
        Console.WriteLine("KeyProbe: frame " + Time.frameCount + " " + line);
    }
}
