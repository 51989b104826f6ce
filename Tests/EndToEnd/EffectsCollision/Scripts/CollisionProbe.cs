using System;
using System.Globalization;
using KorvaEngine;

// Drives the collision level: sets the line through the script API, moves the trail along x and
// prints, every frame, the sparks' completed collision events and the messages both sides got, and
// the legacy fire's count and messages. Every line it prints begins with "Collision: ". At
// quitFrame it prints the particles and quits.
public class CollisionProbe : MonoBehaviour
{
    public ParticleSystem sparks;
    public ParticleSystem fountain;
    public ParticleSystem debris;
    public CollisionCounter sparksCounter;
    public CollisionCounter floorCounter;
    public CollisionCounter floorBCounter;
    public GameObject floor;
    public GameObject floorB;
    public LineRenderer line;
    public Transform trail;
    public ParticleEmitter fire;
    public CollisionCounter fireCounter;
    public CollisionCounter fireFloorCounter;
    public int quitFrame = 75;

    int m_Frame;
    int m_SparksSeen;
    int m_FloorSeen;
    int m_FloorBSeen;

    void Start()
    {
        Time.captureFramerate = 30;
        // Refused or stored as the messages say.
        line.SetVertexCount(-1);
        line.SetVertexCount(2);
        line.SetPosition(2, new Vector3(9, 9, 9));
        line.SetPosition(0, new Vector3(-3, 2.5f, 8));
        line.SetPosition(1, new Vector3(3, 2.5f, 8));
        line.SetWidth(0.2f, 0.2f);
        line.SetColors(new Color(0, 1, 0, 1), new Color(0, 2, -1, 1));
        trail.position = new Vector3(-2, 1, 8);
    }

    void Update()
    {
        // The trail crosses from x -2 to 2 at 2 a second, then stands.
        Vector3 p = trail.position;
        if (p.x < 2)
            trail.position = new Vector3(Math.Min(2, p.x + 2 * Time.deltaTime), 1, 8);
    }

    void LateUpdate()
    {
        ++m_Frame;
        // The events of the frame before, completed; the messages for them came at its end.
        int size = sparks.safeCollisionEventSize;
        ParticleSystem.CollisionEvent[] events = new ParticleSystem.CollisionEvent[size + 1];
        int floorBEvents = sparks.GetCollisionEvents(floorB, events);
        int floorEvents = sparks.GetCollisionEvents(floor, events);
        float lowest = 0, highest = 0, normalY = 1;
        string collider = "none";
        for (int i = 0; i < floorEvents; ++i)
        {
            float y = events[i].intersection.y;
            lowest = i == 0 ? y : Math.Min(lowest, y);
            highest = i == 0 ? y : Math.Max(highest, y);
            normalY = Math.Min(normalY, events[i].normal.y);
            collider = events[i].collider != null ? events[i].collider.name : "null";
        }
        Report("frame " + m_Frame + " events " + size + " floorEvents " + floorEvents + " sparksMessages " +
               (sparksCounter.messages - m_SparksSeen) + " floorMessages " + (floorCounter.messages - m_FloorSeen) +
               " floorBEvents " + floorBEvents + " floorBMessages " + (floorBCounter.messages - m_FloorBSeen) +
               " lowest " + F(lowest) + " highest " + F(highest) + " normalY " + F(normalY) + " collider " + collider +
               " sparks " + sparks.particleCount + " fountain " + fountain.particleCount + " fire " + fire.particleCount +
               " fireMessages " + fireCounter.messages + " fireFloorMessages " + fireFloorCounter.messages);
        m_SparksSeen = sparksCounter.messages;
        m_FloorSeen = floorCounter.messages;
        m_FloorBSeen = floorBCounter.messages;
        if (m_Frame == quitFrame)
        {
            Report("others " + floorCounter.lastOther + " " + floorBCounter.lastOther);
            Report("fireOthers " + fireCounter.lastOther + " " + fireFloorCounter.lastOther);
            Print("sparks", sparks);
            Print("fountain", fountain);
            Print("debris", debris);
            foreach (Particle p in fire.particles)
            {
                Report("fire " + F(p.position.x) + " " + F(p.position.y) + " " + F(p.position.z) + " velocity " +
                       F(p.velocity.y) + " energy " + F(p.energy) + " colour " + F(p.color.r) + " " + F(p.color.g) +
                       " " + F(p.color.b));
            }
            Report("trail " + F(trail.position.x) + " " + F(trail.position.y) + " " + F(trail.position.z));
            Report("quit");
            Application.Quit();
        }
    }

    static void Print(string name, ParticleSystem system)
    {
        ParticleSystem.Particle[] particles = new ParticleSystem.Particle[system.particleCount];
        int count = system.GetParticles(particles);
        for (int i = 0; i < count; ++i)
        {
            Vector3 p = particles[i].position;
            Report("position " + name + " " + F(p.x) + " " + F(p.y) + " " + F(p.z) + " size " + F(particles[i].size));
        }
    }

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string line)
    {
        Console.WriteLine("Collision: " + line);
    }
}
