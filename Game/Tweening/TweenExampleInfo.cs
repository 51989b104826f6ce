using KorvaEngine;

// Names the tween examples and where to read more: a laid-out label, then a row of a second label
// and a button whose caption is the link, which opens it.
public class TweenExampleInfo : MonoBehaviour
{
    public const string Title = "Tween examples: a move and a rotation, each ping-ponging";
    public const string LinkLabel = "Read more:";
    public const string Link = "https://korva.example/tweening";

    void OnGUI()
    {
        GUILayoutControls.Label(Title);
        GUILayoutControls.BeginRow();
        GUILayoutControls.Label(LinkLabel);
        if (GUILayoutControls.Button(Link))
            Application.OpenURL(Link);
        GUILayoutControls.EndRow();
    }
}
