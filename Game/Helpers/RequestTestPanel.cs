using KorvaEngine;

// A development column of five buttons, each sending one friend request of the game server's
// protocol with fixed test values.
public class RequestTestPanel : MonoBehaviour
{
    const float Size = 100f;
    const string FirstTestText = "testfrnd1";
    const string SecondTestText = "testfrnd2";
    static readonly string[] Labels = { "Request3026", "Request3027", "Request3028", "Request3029", "Request3030" };
    // The calls' names are wider than a 100-pixel button at the skin's own size.
    const int LabelSize = 13;

    GUIStyle style;

    void Awake()
    {
        DevelopmentOnly.Allows(this);
    }

    void OnGUI()
    {
        if (style == null)
        {
            style = new GUIStyle(GUI.skin.buttonStyle);
            style.fontSize = LabelSize;
        }
        for (int row = 0; row < Labels.Length; ++row)
        {
            if (GUI.Button(new Rect(0f, row * Size, Size, Size), Labels[row], style))
                Send(row);
        }
    }

    // Row 0 to 4 of the column: requests 3026 to 3030.
    public void Send(int row)
    {
        if (!enabled)
            return;
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        if (server == null)
        {
            Debug.LogWarning("RequestTestPanel: no server connection: " + Labels[row] + " is not sent");
            return;
        }
        switch (row)
        {
            case 0:
                server.Request3026(1);
                break;
            case 1:
                server.Request3027(FirstTestText, 220);
                break;
            case 2:
                server.Request3028(FirstTestText, 220);
                break;
            case 3:
                server.Request3029(SecondTestText);
                break;
            case 4:
                server.Request3030(SecondTestText);
                break;
        }
    }
}
