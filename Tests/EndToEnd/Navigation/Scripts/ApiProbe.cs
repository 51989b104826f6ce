using System;
using KorvaEngine;

// Asks the navigation API what a script sees of the scene's mesh and of an agent that starts off
// the mesh and is then warped onto it; every line it prints begins with "ApiProbe: ".
public class ApiProbe : MonoBehaviour
{
    void Start()
    {
        Report("layer Jump " + NavMesh.GetNavMeshLayerFromName("Jump") + " Nowhere " + NavMesh.GetNavMeshLayerFromName("Nowhere"));
        Report("layercost 32 " + NavMesh.GetLayerCost(32) + " 2 " + NavMesh.GetLayerCost(2));

        NavMeshPath path = new NavMeshPath();
        Vector3[] first = path.corners;
        Report("newpath " + path.status + " " + first.Length + " " + ReferenceEquals(first, path.corners));

        NavMeshHit hit = new NavMeshHit();
        hit.hit = true;
        Report("hitflag " + hit.hit);

        bool sampled = NavMesh.SamplePosition(new Vector3(100, 0, 100), out hit, 1.0f, -1);
        Report("farsample " + sampled + " " + hit.position.x + " " + hit.distance);

        bool blocked = NavMesh.Raycast(new Vector3(1.5f, 0, 9), new Vector3(10, 0, 9), out hit, -1);
        Report("raycast " + blocked + " " + Format(hit.position) + " " + hit.distance.ToString("F4") + " " + Format(hit.normal));

        Vector3[] vertices;
        int[] indices;
        NavMesh.Triangulate(out vertices, out indices);
        string line = "triangles " + indices.Length / 3;
        for (int i = 0; i + 2 < indices.Length; i += 3)
            line += " " + Format2(vertices[indices[i]]) + " " + Format2(vertices[indices[i + 1]]) + " " + Format2(vertices[indices[i + 2]]);
        Report(line);

        NavMeshAgent agent = (NavMeshAgent)GetComponent(typeof(NavMeshAgent));
        Report("offmesh " + agent.pathStatus + " " + agent.hasPath + " " + float.IsPositiveInfinity(agent.remainingDistance) + " " +
               float.IsPositiveInfinity(agent.destination.x));
        Report("mask " + agent.walkableMask);
        agent.speed = -3;
        float low = agent.speed;
        agent.speed = 1e20f;
        Report("speed " + low + " " + agent.speed);
        agent.radius = 0;
        Report("radius " + agent.radius.ToString("E1"));
        agent.avoidancePriority = 150;
        Report("priority " + agent.avoidancePriority);
        agent.speed = 3.5f;
        agent.radius = 0.5f;
        bool warped = agent.Warp(new Vector3(10, 0, 0.6f));
        Report("warp " + warped + " " + Format(agent.destination) + " " + agent.pathStatus);
        agent.Stop(true);
        agent.Resume();
        Report("resumed " + agent.updatePosition);

        // A path planned by the mesh is handed to the agent; its corners exist after a crowd step.
        m_Agent = agent;
        NavMeshPath planned = new NavMeshPath();
        bool found = NavMesh.CalculatePath(new Vector3(10, 0, 0.6f), new Vector3(1.5f, 0, 6), -1, planned);
        Report("setpath " + found + " " + agent.SetPath(planned) + " " + agent.hasPath + " " + agent.pathStatus);
    }

    NavMeshAgent m_Agent;
    bool m_Sampled;

    void Update()
    {
        if (m_Sampled || m_Agent == null || !m_Agent.hasPath || m_Agent.pathPending)
            return;
        m_Sampled = true;
        NavMeshPath copied = m_Agent.path;
        string line = "copypath " + copied.status + " " + copied.corners.Length;
        foreach (Vector3 corner in copied.corners)
            line += " " + Format2(corner);
        Report(line);
        Report("pathpos " + Format2(m_Agent.nextPosition) + " " + Format2(m_Agent.steeringTarget));
        NavMeshHit hit;
        foreach (float distance in new float[] {0, 3, 8.5f})
        {
            bool result = m_Agent.SamplePathPosition(-1, distance, out hit);
            Report("pathsample " + distance + " " + result + " " + hit.hit + " " + Format2(hit.position) + " " + hit.distance.ToString("F4"));
        }
        bool excluded = m_Agent.SamplePathPosition(0, 3, out hit);
        Report("pathexcluded " + excluded + " " + hit.hit + " " + Format2(hit.position) + " " + hit.distance.ToString("F4"));
        // An invalid path is refused after the current one was dropped.
        Report("invalidpath " + m_Agent.SetPath(new NavMeshPath()) + " " + m_Agent.hasPath + " " + m_Agent.path.corners.Length);

        // The scene's link to the island starts deactivated; switching it opens and closes the way.
        OffMeshLink link = (OffMeshLink)GetComponent(typeof(OffMeshLink));
        Vector3 island = new Vector3(13, 0, 8);
        Report("linkstate " + link.activated + " " + link.costOverride + " " + link.occupied + " " + PathTo(island, null));
        link.activated = true;
        NavMeshPath across = new NavMeshPath();
        Report("linkopen " + link.activated + " " + PathTo(island, across));
        OffMeshLinkData none = m_Agent.nextOffMeshLinkData;
        bool handed = m_Agent.SetPath(across);
        OffMeshLinkData next = m_Agent.nextOffMeshLinkData;
        Report("nextlink " + none.valid + " " + handed + " " + next.valid + " " + next.activated + " " + next.linkType + " " +
               ReferenceEquals(next.offMeshLink, link) + " " + Format2(next.startPosition) + " " + Format2(next.endPosition) + " " +
               m_Agent.isOnOffMeshLink + " " + m_Agent.currentOffMeshLinkData.valid);
        m_Agent.ResetPath();
        link.activated = false;
        Report("linkclosed " + link.activated + " " + PathTo(island, null));
    }

    string PathTo(Vector3 target, NavMeshPath path)
    {
        if (path == null)
            path = new NavMeshPath();
        bool found = NavMesh.CalculatePath(new Vector3(10, 0, 0.6f), target, -1, path);
        string line = found + " " + path.status + " " + path.corners.Length;
        foreach (Vector3 corner in path.corners)
            line += " " + Format2(corner);
        return line;
    }

    string Format(Vector3 v)
    {
        return v.x.ToString("F4") + " " + v.y.ToString("F4") + " " + v.z.ToString("F4");
    }

    string Format2(Vector3 v)
    {
        return v.x.ToString("F3") + " " + v.z.ToString("F3");
    }

    void Report(string line)
    {
        Console.WriteLine("ApiProbe: " + line);
    }
}
