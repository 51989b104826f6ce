using System.Globalization;
using KorvaEngine;

// Watches the legacy fire: every frame the particle count and the collision messages both sides
// got in the frame before; at quitFrame every particle. Every line begins with "Legacy: ".
public class LegacyProbe : MonoBehaviour
{
    public ParticleEmitter fire;
    public LegacyCollisionCounter fireCounter;
    public LegacyCollisionCounter floorCounter;
    public int quitFrame = 60;

    int m_Frame;

    void Start()
    {
        Time.captureFramerate = 30;
    }

    void LateUpdate()
    {
        ++m_Frame;
        Report("frame " + m_Frame + " count " + fire.particleCount + " fireMessages " + fireCounter.messages +
               " floorMessages " + floorCounter.messages);
        if (m_Frame != quitFrame)
            return;
        Report("others " + fireCounter.lastOther + " " + floorCounter.lastOther);
        foreach (Particle p in fire.particles)
        {
            Report("particle " + F(p.position.x) + " " + F(p.position.y) + " " + F(p.position.z) + " velocity " +
                   F(p.velocity.y) + " energy " + F(p.energy) + " colour " + F(p.color.r) + " " + F(p.color.g) + " " +
                   F(p.color.b));
        }
        Report("quit");
        Application.Quit();
    }

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        System.Console.WriteLine("Legacy: " + line);
    }
}
