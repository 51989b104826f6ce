using KorvaEngine;

// Ticks the level's timeline with the seconds since its first frame and logs what the timeline
// and the sprite cycler do, and the ground marker's alpha and place (its carrier leaves the
// tagged ground after 1.5 s).
public class HelpersProbe : MonoBehaviour
{
    public TimelineAnimator timeline;
    public UISprite sprite;
    public GameObject carrier;
    public GameObject marker;
    string alpha = "";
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
        if (Elapsed() >= 1.5f)
            carrier.transform.position = new Vector3(100f, 4f, 2f);
        string now = marker.renderer.material.color.a.ToString("0.000", System.Globalization.CultureInfo.InvariantCulture);
        if (now != alpha)
        {
            alpha = now;
            Vector3 at = marker.transform.position;
            Debug.Log("Helpers: marker alpha " + alpha + " at " + at.x.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture) + " " +
                      at.y.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture) + " " +
                      at.z.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
        }
        if (sprite.spriteName != shown)
        {
            shown = sprite.spriteName;
            Debug.Log("Helpers: sprite " + shown);
        }
    }
}
