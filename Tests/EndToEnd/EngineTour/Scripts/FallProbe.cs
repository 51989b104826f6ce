using System;
using System.Globalization;
using KorvaEngine;

// On the falling ball of the level loaded after another: prints the fixed time and the ball's
// height at each fixed step, the first collision's time and speed, then loads the next level.
// Lines begin with "FallProbe: ".
public class FallProbe : MonoBehaviour
{
    int m_FramesAfterLanding = -1;

    void FixedUpdate()
    {
        if (m_FramesAfterLanding < 0)
            Report("step " + Exact(Time.fixedTime) + " y " + Exact(transform.position.y) + " dt " + Exact(Time.fixedDeltaTime));
    }

    void OnCollisionEnter(Collision collision)
    {
        if (m_FramesAfterLanding >= 0)
            return;
        Report("landed " + Exact(Time.fixedTime) + " on " + collision.gameObject.name + " speed " + Exact(collision.relativeVelocity.magnitude));
        m_FramesAfterLanding = 0;
    }

    void Update()
    {
        if (m_FramesAfterLanding >= 0 && ++m_FramesAfterLanding == 30)
        {
            Report("rest y " + Exact(transform.position.y));
            Application.LoadLevel(2);
        }
    }

    static string Exact(float value)
    {
        return ((double)value).ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Console.WriteLine("FallProbe: " + line);
    }
}
