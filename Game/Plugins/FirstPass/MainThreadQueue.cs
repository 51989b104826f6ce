using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using KorvaEngine;

// Runs actions queued from any thread on the main thread, in the order queued, in the update
// after they were queued. Idle, it disables itself; the next action wakes it through the plugin
// message queue, the one channel from other threads to the main thread.
public class MainThreadQueue : MonoBehaviour
{
    [DllImport("__Internal")]
    static extern void PlatformSendMessage(string objectName, string methodName, string text);

    readonly List<Action> m_Pending = new List<Action>();
    bool m_Sleeping;           // guarded by m_Pending
    string m_ObjectName;       // engine objects are read on the main thread only

    void Awake()
    {
        m_ObjectName = gameObject.name;
    }

    public void Enqueue(Action action)
    {
        bool wake;
        lock (m_Pending)
        {
            m_Pending.Add(action);
            wake = m_Sleeping;
            m_Sleeping = false;
        }
        if (wake)
            PlatformSendMessage(m_ObjectName, "WakeMainThreadQueue", "");
    }

    void WakeMainThreadQueue(string unused)
    {
        enabled = true;
    }

    // Each action leaves the queue before it runs, so a failing one is logged and neither it nor
    // the ones before it run again.
    void Update()
    {
        Action[] batch;
        lock (m_Pending)
        {
            batch = m_Pending.ToArray();
            m_Pending.Clear();
        }
        foreach (Action action in batch)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                Debug.LogException(e);
            }
        }
    }

    void LateUpdate()
    {
        lock (m_Pending)
        {
            if (m_Pending.Count > 0)
                return;
            m_Sleeping = true;
        }
        enabled = false;
    }
}
