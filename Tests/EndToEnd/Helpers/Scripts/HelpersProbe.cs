using KorvaEngine;

// Ticks the level's timeline with the seconds since its first frame and logs what the timeline
// and the sprite cycler do.
public class HelpersProbe : MonoBehaviour
{
    public TimelineAnimator timeline;
    public UISprite sprite;
    float start = -1f;
    string shown = "";

    void Start()
    {
        timeline.AddEvent("a", 0f, 1f);
        timeline.AddEvent("b", 2f, 3f);
        timeline.SetStartCallback(clip => Debug.Log("Helpers: start " + clip + " at " + Elapsed().ToString("0.00", System.Globalization.CultureInfo.InvariantCulture)));
        timeline.SetEndCallback(clip => Debug.Log("Helpers: end " + clip + " at " + Elapsed().ToString("0.00", System.Globalization.CultureInfo.InvariantCulture)));
    }

    float Elapsed() { return Time.time - start; }

    void Update()
    {
        if (start < 0f)
            start = Time.time;
        timeline.Tick(Elapsed());
        if (sprite.spriteName != shown)
        {
            shown = sprite.spriteName;
            Debug.Log("Helpers: sprite " + shown);
        }
    }
}
