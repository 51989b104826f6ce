using System.Globalization;
using KorvaEngine;

// The networked match's opening announcement. The connection manager's match-ready sequence
// waits for it: once its clip has played the intro is marked finished (once per opening) and the
// panel closes.
public class PanelMatchIntro : PanelBase
{
    public const string PatternKey = "MatchIntroPattern";

    public Animation introAnimation;
    public string introClip;
    public UILabel textLabel;
    bool playing;

    public override void OnOpen(bool firstTime)
    {
        playing = false;
        InGameItemController items = InGameItemController.GetInstance();
        int value = items != null ? items.introValue : 0;
        if (textLabel != null)
            textLabel.text = Localization.instance.Format(PatternKey, value.ToString(CultureInfo.InvariantCulture));
        if (introAnimation == null || string.IsNullOrEmpty(introClip) || !introAnimation.Play(introClip))
            Debug.LogError(name + ": the match intro has no clip to play; it ends at once");
        playing = true;
        Debug.Log("match intro: " + value + " frames");
    }

    public override void OnUpdate()
    {
        if (!playing || (introAnimation != null && introAnimation.isPlaying))
            return;
        playing = false;
        ServerConnectionManager.GetInstance().SetIntroFinished();
        Debug.Log("match intro: finished");
        Close();
    }

    // Closed before its end (the match given up): nothing is announced as finished.
    public override void OnClose()
    {
        playing = false;
    }
}
