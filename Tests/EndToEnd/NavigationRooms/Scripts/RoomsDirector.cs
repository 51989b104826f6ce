using System;
using KorvaEngine;

// Sends two agents between the rooms: the walker at the first touch, through the door, and the
// jumper, over the jump link, once the walker has come through the door into the jumper's room.
// Logs both agents every frame at 10 frames per second and quits once both have arrived. Before
// that it asks the mesh how the link's cost override changes a way between the rooms, and moves
// its own agent, which stands off the mesh, and copies the scene's NavMesh asset. Every line it prints begins with "Rooms: ".
public class RoomsDirector : MonoBehaviour
{
    public Vector3 jumperTarget;
    public Vector3 walkerTarget;
    // The scene's NavMesh asset, copied while the agents walk.
    public KorvaEngine.Object sceneMesh;

    NavMeshAgent m_Jumper;
    NavMeshAgent m_Walker;
    bool m_WalkerSent;
    bool m_JumperSent;
    bool m_JumperArrived;
    bool m_WalkerArrived;
    int m_Frame;

    void Start()
    {
        Time.captureFramerate = 10;
        m_Jumper = (NavMeshAgent)GameObject.Find("Jumper").GetComponent(typeof(NavMeshAgent));
        m_Walker = (NavMeshAgent)GameObject.Find("Walker").GetComponent(typeof(NavMeshAgent));
        Report("start Jumper " + Format(m_Jumper.transform.position) + " Walker " + Format(m_Walker.transform.position));

        // The jump is the cheaper way from room to room until its cost override makes the door cheaper;
        // a negative override is no override.
        OffMeshLink link = (OffMeshLink)GameObject.Find("Jump").GetComponent(typeof(OffMeshLink));
        Vector3 from = m_Jumper.transform.position;
        Report("cost default " + link.costOverride + " " + PathLine(from, jumperTarget));
        link.costOverride = 100;
        Report("cost 100 " + link.costOverride + " " + PathLine(from, jumperTarget));
        link.costOverride = -5;
        Report("cost -5 " + link.costOverride + " " + PathLine(from, jumperTarget));
        Report("plan Walker " + PathLine(m_Walker.transform.position, walkerTarget));

        NavMeshAgent own = (NavMeshAgent)GetComponent(typeof(NavMeshAgent));
        own.Move(new Vector3(1, 0, 0));
        Report("moved " + Format(transform.position));
    }

    void Update()
    {
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase == TouchPhase.Began && !m_WalkerSent)
            {
                m_WalkerSent = true;
                Report("send Walker " + m_Walker.SetDestination(walkerTarget));
            }
        }
        if (!m_WalkerSent)
            return;
        ++m_Frame;
        if (!m_JumperSent && m_Walker.transform.position.x < 9)
        {
            m_JumperSent = true;
            Report("send Jumper " + m_JumperSent + " " + m_Frame + " " + m_Jumper.SetDestination(jumperTarget));
            // A copy of the mesh asset builds its own mesh and leaves the scene's crowd alone.
            KorvaEngine.Object copy = KorvaEngine.Object.Instantiate(sceneMesh);
            Report("copy " + (copy != null) + " " + m_Walker.hasPath + " " + m_Walker.pathPending);
            KorvaEngine.Object.Destroy(copy);
        }
        m_WalkerArrived = Track("Walker", m_Walker, m_WalkerArrived);
        if (m_JumperSent)
            m_JumperArrived = Track("Jumper", m_Jumper, m_JumperArrived);
        if (m_WalkerArrived && m_JumperArrived)
        {
            Report("quit " + m_Frame);
            Application.Quit();
            m_WalkerSent = false;
        }
    }

    bool Track(string name, NavMeshAgent agent, bool arrived)
    {
        Vector3 p = agent.transform.position;
        Vector3 v = agent.velocity;
        Report("at " + name + " " + m_Frame + " " + Format(p) + " " + v.x.ToString("F5") + " " + v.z.ToString("F5") + " " +
               agent.transform.eulerAngles.y.ToString("F4") + " " + agent.isOnOffMeshLink);
        if (!arrived && !agent.pathPending && !agent.isOnOffMeshLink && agent.remainingDistance < 0.05f)
        {
            Report("arrived " + name + " " + m_Frame + " " + Format(p));
            return true;
        }
        return arrived;
    }

    string PathLine(Vector3 from, Vector3 to)
    {
        NavMeshPath path = new NavMeshPath();
        bool found = NavMesh.CalculatePath(from, to, -1, path);
        string line = found + " " + path.status + " " + path.corners.Length;
        foreach (Vector3 corner in path.corners)
            line += " " + corner.x.ToString("F4") + " " + corner.z.ToString("F4");
        return line;
    }

    string Format(Vector3 v)
    {
        return v.x.ToString("F4") + " " + v.y.ToString("F4") + " " + v.z.ToString("F4");
    }

    void Report(string line)
    {
        Console.WriteLine("Rooms: " + line);
    }
}
