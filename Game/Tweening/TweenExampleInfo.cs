using KorvaEngine;

// Names the tween examples and where to read more. The engine has no automatic-layout GUI yet, so
// the texts go to the log, once.
public class TweenExampleInfo : MonoBehaviour
{
    public const string Title = "Tween examples: a move and a rotation, each ping-ponging";
    public const string LinkLabel = "Read more:";
    public const string Link = "https://korva.example/tweening";

    bool m_Shown;

    void OnGUI()
    {
        if (m_Shown)
            return;
        m_Shown = true;
        Debug.Log(Title + " | " + LinkLabel + " " + Link);
    }
}
