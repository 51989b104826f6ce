using System.Collections.Generic;

// The running and waiting requests of the HTTP request queue: waiting ones by priority (higher
// first, equal ones in queueing order), at most the maximum running count running at once.
public sealed class WWWSlotQueue
{
    readonly List<WWWManager.WWWObject> m_Running = new List<WWWManager.WWWObject>();
    readonly List<WWWManager.WWWObject> m_Waiting = new List<WWWManager.WWWObject>();
    int m_MaxRunning = 1;
    int m_StartedCount;

    public int GetMaxRunning()
    {
        return m_MaxRunning;
    }

    public void SetMaxRunning(int count)
    {
        m_MaxRunning = count;
    }

    // Requests moved from waiting to running since creation.
    public int GetStartedCount()
    {
        return m_StartedCount;
    }

    public int GetWaitingCount()
    {
        return m_Waiting.Count;
    }

    public int GetRunningCount()
    {
        return m_Running.Count;
    }

    // A copy: the caller may change the queue while it walks it.
    public List<WWWManager.WWWObject> GetRunning()
    {
        return new List<WWWManager.WWWObject>(m_Running);
    }

    public bool IsFull()
    {
        return m_Running.Count >= m_MaxRunning;
    }

    public bool HasWaiting()
    {
        return m_Waiting.Count > 0;
    }

    // Before the first waiting request of lower priority.
    public void Enqueue(WWWManager.WWWObject request)
    {
        int at = m_Waiting.FindIndex(waiting => waiting.GetPriority() < request.GetPriority());
        m_Waiting.Insert(at < 0 ? m_Waiting.Count : at, request);
    }

    // At the front, with the highest priority.
    public void EnqueueFirst(WWWManager.WWWObject request)
    {
        request.SetPriority(int.MaxValue);
        m_Waiting.Insert(0, request);
    }

    // The next request to run, moved to the running list; null when full or none waits.
    public WWWManager.WWWObject Dequeue()
    {
        if (IsFull() || m_Waiting.Count == 0)
            return null;
        WWWManager.WWWObject next = m_Waiting[0];
        m_Waiting.RemoveAt(0);
        m_Running.Add(next);
        ++m_StartedCount;
        return next;
    }

    public void Remove(WWWManager.WWWObject request)
    {
        if (!m_Running.Remove(request))
            m_Waiting.Remove(request);
    }

    // The first running request of the key is marked cancelled (it keeps its slot until its
    // download ends); the first waiting one of the key leaves the queue.
    public void Cancel(string key)
    {
        WWWManager.WWWObject running = m_Running.Find(request => request.GetKey() == key);
        if (running != null)
            running.SetCancelled(true);
        int waiting = m_Waiting.FindIndex(request => request.GetKey() == key);
        if (waiting >= 0)
        {
            m_Waiting[waiting].SetWWW(null);
            m_Waiting.RemoveAt(waiting);
        }
    }

    // Empties both lists; the running requests, to be released by the caller.
    public List<WWWManager.WWWObject> ClearAll()
    {
        var running = new List<WWWManager.WWWObject>(m_Running);
        m_Running.Clear();
        m_Waiting.Clear();
        return running;
    }

    // The progress of the last running request whose engine request has this address; 1 for none.
    public float GetProgress(string url)
    {
        float progress = 1f;
        foreach (WWWManager.WWWObject request in m_Running)
        {
            KorvaEngine.WWW engineRequest = request.GetWWW();
            if (engineRequest != null && engineRequest.url == url)
                progress = engineRequest.progress;
        }
        return progress;
    }
}
