using System.Globalization;
using KorvaEngine;

// A window in the built-in skin, draggable by its title bar, holding a laid-out column with a
// text entry (at most 12 characters), a password entry and a slider; prints the window's place,
// the entries' texts (with GUI.changed) and the slider's value when they change and the three
// rectangles in the window once, each line beginning with "WindowProbe: ", and quits at frame 60. The R key asks for the
// microphone; the probe reports when the request completes and whether it was granted.
public class WindowProbe : MonoBehaviour
{
    Rect window = new Rect(20, 20, 200, 120);
    Rect reportedWindow;
    float volume;
    string bowler = "";
    string password = "";
    bool placesReported;
    AsyncOperation request;

    void OnGUI()
    {
        window = GUI.Window(1, window, DrawWindow, "Settings");
        if (Event.current.type == EventType.Repaint && window != reportedWindow)
        {
            reportedWindow = window;
            Report("window at " + Place(window));
        }
    }

    void DrawWindow(int id)
    {
        GUILayoutControls.BeginColumn();
        GUI.changed = false;
        string typed = GUILayoutControls.TextEntry(bowler, 12);
        Rect entry = GUILayoutUtility.GetLastRect();
        if (typed != bowler || GUI.changed)
        {
            bowler = typed;
            Report("entry '" + bowler + "' changed " + GUI.changed + " on " + Event.current.type);
        }
        GUI.changed = false;
        string secret = GUILayoutControls.PasswordEntry(password, '*');
        Rect hidden = GUILayoutUtility.GetLastRect();
        if (secret != password || GUI.changed)
        {
            password = secret;
            Report("password '" + password + "' changed " + GUI.changed + " on " + Event.current.type);
        }
        float slid = GUILayoutControls.HSlider(volume, 0, 100);
        Rect slider = GUILayoutUtility.GetLastRect();
        GUILayoutControls.EndColumn();
        if (slid != volume)
        {
            volume = slid;
            Report("slider " + volume.ToString("0.###", CultureInfo.InvariantCulture) + " on " + Event.current.type);
        }
        if (Event.current.type == EventType.Repaint && !placesReported)
        {
            placesReported = true;
            Report("entry at " + Place(entry) + " password at " + Place(hidden) + " slider at " + Place(slider) + " in window " + id);
        }
        GUI.DragWindow(new Rect(0, 0, 10000, 20));
    }

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.R))
        {
            request = Application.RequestUserAuthorization(UserAuthorization.Microphone);
            Report("requested the microphone");
        }
        if (request != null && request.isDone)
        {
            Report("request done, granted " + Application.HasUserAuthorization(UserAuthorization.Microphone));
            request = null;
        }
        if (Time.frameCount == 60)
            Application.Quit();
    }

    static string Place(Rect rect)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0} {1} {2} {3}", rect.x, rect.y, rect.width, rect.height);
    }

    static void Report(string line)
    {
        System.Console.WriteLine("WindowProbe: " + line);
    }
}
