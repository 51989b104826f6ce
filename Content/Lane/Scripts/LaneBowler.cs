using System;
using KorvaEngine;

// Bowls one frame on the lane: the first throw at a frame the scene gives, a count of the pins
// down once every body sleeps (or the wait runs out), then the fallen pins cleared and a second
// throw, counted the same way. Prints "pins down: N" after each throw, with the frame.
public class LaneBowler : MonoBehaviour
{
    public Rigidbody ball;
    public float ballRadius = 0.109f;
    // Every frame advances the clock by 1 / captureFramerate, so that runs repeat exactly.
    public int captureFramerate = 60;
    public int throwFrame = 30;
    // The first throw: speed in m/s, angle in degrees from straight down the lane (positive to
    // the right), release point across the lane in m from its centre.
    public float speed = 8.0f;
    public float angle = 0.0f;
    public float releaseX = 0.0f;
    public float secondSpeed = 8.0f;
    public float secondAngle = 0.0f;
    public float secondReleaseX = 0.0f;
    // Frames between the first count and the second throw.
    public int secondThrowDelay = 30;
    // A pin is down when its up axis tilts more than this many degrees, or it left the deck.
    public float tiltThreshold = 45.0f;
    public float maxWait = 10.0f;

    Rigidbody[] m_Pins;
    bool[] m_Down;
    Vector3 m_ReleasePoint;
    int m_Throw;            // 0 before the first throw, then 1 or 2; 3 when the frame is over
    bool m_Rolling;         // a throw is under way and not yet counted
    int m_NextThrowFrame;
    float m_ThrowTime;
    int m_TotalDown;

    void Start()
    {
        // Here and not in Awake: the level load resets the clocks after the level's Awake calls.
        Time.captureFramerate = captureFramerate;
        GameObject[] pins = GameObject.FindGameObjectsWithTag("Pin");
        // In name order ("Pin 1" ... "Pin 10"), so that reports list them the same way each run.
        Array.Sort(pins, (a, b) => PinNumber(a.name).CompareTo(PinNumber(b.name)));
        m_Pins = new Rigidbody[pins.Length];
        m_Down = new bool[pins.Length];
        for (int i = 0; i < pins.Length; ++i)
            m_Pins[i] = pins[i].GetComponent<Rigidbody>();
        m_ReleasePoint = ball.position;
        m_NextThrowFrame = throwFrame;
        Console.WriteLine("LaneBowler: " + m_Pins.Length + " pins, first throw at frame " + throwFrame);
    }

    static int PinNumber(string name)
    {
        int number;
        return int.TryParse(name.Substring(name.LastIndexOf(' ') + 1), out number) ? number : 0;
    }

    void FixedUpdate()
    {
        if (m_Rolling)
        {
            // Once one body is awake the rest are not asked (the ball rolls on in the pit).
            bool allAsleep = ball.IsSleeping();
            for (int i = 0; allAsleep && i < m_Pins.Length; ++i)
                allAsleep = !m_Pins[i].gameObject.activeSelf || m_Pins[i].IsSleeping();
            if (allAsleep || Time.time - m_ThrowTime >= maxWait)
                Count(allAsleep);
        }
    }

    void Update()
    {
        // The clock is asked only while a throw waits for its frame: most frames none does.
        if (m_Throw == 3 || m_NextThrowFrame < 0 || Time.frameCount < m_NextThrowFrame)
            return;
        m_NextThrowFrame = -1;
        ++m_Throw;
        if (m_Throw == 1)
            Throw(speed, angle, releaseX);
        else
            Throw(secondSpeed, secondAngle, secondReleaseX);
    }

    void Throw(float throwSpeed, float throwAngle, float x)
    {
        // A rolling ball spins at speed / radius, far above the default cap on spin.
        ball.maxAngularVelocity = 2 * throwSpeed / ballRadius;
        ball.position = new Vector3(x, m_ReleasePoint.y, m_ReleasePoint.z);
        ball.rotation = Quaternion.identity;
        float radians = throwAngle * Mathf.Deg2Rad;
        Vector3 direction = new Vector3(Mathf.Sin(radians), 0, Mathf.Cos(radians));
        ball.velocity = direction * throwSpeed;
        // Rolling without slipping: about the axis across the direction of travel.
        ball.angularVelocity = new Vector3(direction.z, 0, -direction.x) * (throwSpeed / ballRadius);
        ball.WakeUp();
        m_ThrowTime = Time.time;
        m_Rolling = true;
        Console.WriteLine("LaneBowler: throw " + m_Throw + " at frame " + Time.frameCount + ", speed " + throwSpeed +
                          ", angle " + throwAngle + ", from x " + x);
    }

    void Count(bool allAsleep)
    {
        m_Rolling = false;
        int down = 0;
        for (int i = 0; i < m_Pins.Length; ++i)
        {
            if (m_Down[i])
                continue;
            Transform pin = m_Pins[i].transform;
            if (Vector3.Angle(pin.up, Vector3.up) > tiltThreshold || pin.position.y < -0.1f)
            {
                m_Down[i] = true;
                ++down;
            }
        }
        m_TotalDown += down;
        // The count and the pins' lines in one write: the console flushes at every write, each a
        // system call that wakes whatever reads the output. (Joined by a concatenation the lines
        // have run by now: a method called here for the first time would be compiled in this frame.)
        string[] lines = new string[2 * m_Pins.Length + 1];
        lines[0] = "pins down: " + down + " (throw " + m_Throw + ", frame " + Time.frameCount + ", " +
                   (allAsleep ? "all asleep" : "waited " + maxWait + " s") + ")";
        for (int i = 0; i < m_Pins.Length; ++i)
        {
            Vector3 p = m_Pins[i].transform.position;
            lines[2 * i + 1] = "\n";
            lines[2 * i + 2] = "LaneBowler: " + m_Pins[i].name + (m_Down[i] ? " down" : " standing") + " at " +
                               FourDecimals.Format(p.x) + " " + FourDecimals.Format(p.y) + " " + FourDecimals.Format(p.z);
        }
        Console.WriteLine(string.Concat(lines));
        if (m_Throw == 1)
        {
            // Clear the fallen pins for the second throw.
            for (int i = 0; i < m_Pins.Length; ++i)
            {
                if (m_Down[i])
                    m_Pins[i].gameObject.SetActive(false);
            }
            m_NextThrowFrame = Time.frameCount + secondThrowDelay;
        }
        else
        {
            m_Throw = 3;
            Console.WriteLine("LaneBowler: frame over, " + m_TotalDown + " pins down in two throws");
        }
    }
}
