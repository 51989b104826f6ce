using System;
using System.Collections.Generic;
using KorvaEngine;

// Runs actions queued from any thread on the main thread, once per frame, in the order queued,
// and hands the service's two kinds of boolean results to their handlers.
public class ServiceCallbackRelay : MonoBehaviour
{
    static ServiceCallbackRelay mInstance;
    static bool mNotPlaying = false;
    static readonly List<Action> mQueue = new List<Action>();
    static volatile bool mQueueEmpty = true;
    static Action<bool> onFirstResult;
    static Action<bool> onSecondResult;

    public static void EnsureInstance()
    {
        if (mInstance != null)
            return;
        if (Application.isPlaying)
        {
            var go = new GameObject("_ServiceCallbackRelay");
            DontDestroyOnLoad(go);
            mInstance = go.AddComponent<ServiceCallbackRelay>();
        }
        else
        {
            // Nothing would ever drain it outside play.
            mInstance = new ServiceCallbackRelay();
            mNotPlaying = true;
        }
    }

    public static void Enqueue(Action action)
    {
        if (mNotPlaying)
            return;
        lock (mQueue)
        {
            mQueue.Add(action);
            mQueueEmpty = false;
        }
    }

    public static void SetFirstResultHandler(Action<bool> handler)
    {
        onFirstResult = handler;
    }

    public static void SetSecondResultHandler(Action<bool> handler)
    {
        onSecondResult = handler;
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }

    // Actions queued while these run wait for the next frame. One that throws is logged and the
    // rest of the frame's still run: none is lost.
    void Update()
    {
        if (mNotPlaying || mQueueEmpty)
            return;
        List<Action> pending;
        lock (mQueue)
        {
            pending = new List<Action>(mQueue);
            mQueue.Clear();
            mQueueEmpty = true;
        }
        for (int i = 0; i < pending.Count; ++i)
        {
            try
            {
                pending[i]();
            }
            catch (Exception exception)
            {
                Debug.LogError("ServiceCallbackRelay: a queued action failed: " + exception);
            }
        }
    }

    // Reached only by name, through the engine's message dispatch.
    void ReportFirstResult(bool result)
    {
        ServiceLog.Log("service first result: " + result);
        if (onFirstResult != null)
            onFirstResult(result);
    }

    void ReportSecondResult(bool result)
    {
        ServiceLog.Log("service second result: " + result);
        if (onSecondResult != null)
            onSecondResult(result);
    }
}
