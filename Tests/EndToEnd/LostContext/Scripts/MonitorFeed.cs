using KorvaEngine;

// Renders the checker cube into a render texture that the monitor cube shows, under a plain
// ambient light, and says so in the log once the picture stands.
public class MonitorFeed : MonoBehaviour
{
    int m_Frames;

    void Start()
    {
        RenderSettings.ambientLight = new Color(1, 1, 1, 1);
        RenderTexture feed = new RenderTexture(64, 64, 16);
        camera.targetTexture = feed;
        GameObject.Find("Monitor").renderer.material.mainTexture = feed;
    }

    void Update()
    {
        if (++m_Frames == 10)
            Debug.Log("MonitorFeed: picture stands");
    }
}
