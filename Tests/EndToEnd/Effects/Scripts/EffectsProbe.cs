using System;
using System.Globalization;
using KorvaEngine;

// Drives the effects level by touches and prints what its particle systems hold; every line it
// prints begins with "Effects: ". The first touch that begins plays the burst, the first that
// ends stops the sparks, the second that begins clears them and plays them again. At quitFrame
// it prints the positions of the smoke's, the sparkle's, the wisp's and the sparks' particles and
// quits. The wisp is a child of the smoke without a renderer: the smoke's renderer draws it.
public class EffectsProbe : MonoBehaviour
{
    public ParticleSystem smoke;
    public ParticleSystem burst;
    public ParticleSystem sparkle;
    public ParticleSystem sparks;
    public ParticleSystem wisp;
    public int quitFrame = 90;

    int m_Began;
    int m_Ended;
    int m_Frame;

    void Start()
    {
        // Set here: the load of the first level resets the time after the objects' Awake.
        Time.captureFramerate = 30;
        Report("start smoke " + smoke.isPlaying + " burst " + burst.isPlaying + " sparks " + sparks.isPlaying);
    }

    void Update()
    {
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase == TouchPhase.Began)
            {
                ++m_Began;
                if (m_Began == 1)
                {
                    burst.Play();
                    Report("touch play burst at frame " + m_Frame);
                }
                else if (m_Began == 2)
                {
                    sparks.Clear();
                    sparks.Play();
                    Report("touch clear sparks at frame " + m_Frame);
                }
            }
            else if (touch.phase == TouchPhase.Ended)
            {
                ++m_Ended;
                if (m_Ended == 1)
                {
                    sparks.Stop();
                    Report("touch stop sparks at frame " + m_Frame);
                }
            }
        }
    }

    void LateUpdate()
    {
        ++m_Frame;
        Report("frame " + m_Frame + " dt " + Time.deltaTime.ToString("R", CultureInfo.InvariantCulture) + " smokeTime " + smoke.time.ToString("R", CultureInfo.InvariantCulture) + " smoke " + smoke.particleCount + " burst " + burst.particleCount + " sparkle " +
               sparkle.particleCount + " sparks " + sparks.particleCount + " sparksPlaying " + sparks.isPlaying + " wisp " +
               wisp.particleCount);
        if (m_Frame == quitFrame)
        {
            PrintPositions("smoke", smoke);
            PrintPositions("sparkle", sparkle);
            PrintPositions("wisp", wisp);
            PrintPositions("sparks", sparks);
            Report("quit");
            Application.Quit();
        }
    }

    static void PrintPositions(string name, ParticleSystem system)
    {
        ParticleSystem.Particle[] particles = new ParticleSystem.Particle[system.particleCount];
        int count = system.GetParticles(particles);
        for (int i = 0; i < count; ++i)
        {
            Vector3 p = particles[i].position;
            Report("position " + name + " " + p.x.ToString("R", CultureInfo.InvariantCulture) + " " +
                   p.y.ToString("R", CultureInfo.InvariantCulture) + " " + p.z.ToString("R", CultureInfo.InvariantCulture) + " size " +
                   particles[i].size.ToString("R", CultureInfo.InvariantCulture) + " velocity " + Text(particles[i].velocity));
        }
    }

    static string Text(Vector3 v)
    {
        return v.x.ToString("R", CultureInfo.InvariantCulture) + " " + v.y.ToString("R", CultureInfo.InvariantCulture) + " " +
               v.z.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Console.WriteLine("Effects: " + line);
    }
}
