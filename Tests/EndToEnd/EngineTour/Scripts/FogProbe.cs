using KorvaEngine;

// Turns the scene's fog on, linear then exponential squared, under a plain ambient light, and
// says so in the log (the touch script takes a screenshot of each), then loads the next level.
public class FogProbe : MonoBehaviour
{
    int m_Frames;

    void Start()
    {
        RenderSettings.ambientLight = new Color(0.5f, 0.5f, 0.5f, 1);
        RenderSettings.fogColor = new Color(0.2f, 0.9f, 0.3f, 1);
        RenderSettings.fog = true;
        RenderSettings.fogMode = FogMode.Linear;
        RenderSettings.fogStartDistance = 2;
        RenderSettings.fogEndDistance = 20;
    }

    void Update()
    {
        ++m_Frames;
        if (m_Frames == 5)
            Debug.Log("FogProbe: linear fog shown");
        else if (m_Frames == 20)
        {
            RenderSettings.fogMode = FogMode.ExponentialSquared;
            RenderSettings.fogDensity = 0.08f;
        }
        else if (m_Frames == 25)
            Debug.Log("FogProbe: exp2 fog shown");
        else if (m_Frames == 40)
        {
            RenderSettings.fog = false;
            Application.LoadLevel(3);
        }
    }
}
