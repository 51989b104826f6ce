using System;
using KorvaEngine;

// Walks its agent to the target once the screen is touched, printing its position every frame
// from then on; when every walker has arrived the game quits. Every line it prints begins with
// "Walker: ".
public class Walker : MonoBehaviour
{
    public Vector3 target;

    static int s_Walkers;
    static int s_Arrived;
    NavMeshAgent m_Agent;
    bool m_Walking;
    bool m_Arrived;
    int m_Frame;

    void Start()
    {
        Time.captureFramerate = 30;
        m_Agent = (NavMeshAgent)GetComponent(typeof(NavMeshAgent));
        ++s_Walkers;
        Vector3 p = transform.position;
        Report("start " + Format(p) + " destination " + Format(m_Agent.destination));
        NavMeshHit hit;
        bool found = NavMesh.SamplePosition(target, out hit, 1.0f, -1);
        Report("sample " + found + " " + Format(hit.position));
        NavMeshPath path = new NavMeshPath();
        bool planned = NavMesh.CalculatePath(p, target, -1, path);
        Vector3[] corners = path.corners;
        string line = "plan " + planned + " " + path.status + " " + corners.Length;
        foreach (Vector3 corner in corners)
            line += " " + Format(corner);
        Report(line);
    }

    void Update()
    {
        foreach (Touch touch in Input.touches)
        {
            if (touch.phase == TouchPhase.Began && !m_Walking)
            {
                m_Walking = true;
                Report("go " + m_Agent.SetDestination(target));
            }
        }
        if (!m_Walking || m_Arrived)
            return;
        ++m_Frame;
        Vector3 p = transform.position;
        Report("at " + m_Frame + " " + Format(p) + " yaw " + transform.eulerAngles.y.ToString("F1"));
        if (!m_Agent.pathPending && m_Agent.remainingDistance < 0.05f)
        {
            m_Arrived = true;
            Report("arrived " + m_Frame + " " + Format(p));
            if (++s_Arrived == s_Walkers)
            {
                Report("quit");
                Application.Quit();
            }
        }
    }

    string Format(Vector3 v)
    {
        return v.x.ToString("F4") + " " + v.y.ToString("F4") + " " + v.z.ToString("F4");
    }

    void Report(string line)
    {
        Console.WriteLine("Walker: " + name + " " + line);
    }
}
