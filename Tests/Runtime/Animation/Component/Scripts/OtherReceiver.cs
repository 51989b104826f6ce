using KorvaEngine;

// A second script on the same object: gets the events the first cannot take.
public class OtherReceiver : MonoBehaviour
{
    void Bad() { EventReceiver_Log("Other.Bad();"); }

    static void EventReceiver_Log(string text) { s_Log += text; }
    static string s_Log = "";

    public static string TakeCalls()
    {
        string log = s_Log;
        s_Log = "";
        return log;
    }
}
