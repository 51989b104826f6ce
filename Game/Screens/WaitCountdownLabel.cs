using KorvaEngine;

// The time left on the player's timer as hours, minutes and seconds, redrawn when the whole
// seconds change; with no time left there is nothing to count and the label is empty.
public class WaitCountdownLabel : MonoBehaviour
{
    public const string PatternKey = "WaitCountdown";

    public UILabel label;

    int lastShown = -1;

    void Update()
    {
        int seconds = (int)PlayerData.GetInstance().GetTimerRemaining();
        if (seconds == lastShown)
            return;
        bool first = lastShown < 0;
        lastShown = seconds;
        if (label == null)
            return;
        label.text = seconds > 0 ? Localization.instance.Format(PatternKey, seconds / 3600, (seconds % 3600) / 60, seconds % 60) : "";
        if (first)
            Debug.Log("wait countdown: " + label.text);
    }
}
