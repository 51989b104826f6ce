using System;
using System.Collections.Generic;
using KorvaEngine;

// Runs actions queued from any thread in the next update of the one runner, and hands the
// application's focus and pause changes to listeners.
public class GameThreadRunner : MonoBehaviour
{
    const string RunnerObjectName = "KorvaGameThreadRunner";

    static GameThreadRunner sInstance;
    // Outside play there is no frame to run in: what is queued is dropped.
    static bool sDummy;
    static readonly List<Action> sQueue = new List<Action>();
    static volatile bool sQueueEmpty = true;
    static Action<bool> sFocusListener;
    static Action<bool> sPauseListener;

    public static void EnsureInstance()
    {
        if (sInstance != null || sDummy)
            return;
        if (!Application.isPlaying)
        {
            sDummy = true;
            return;
        }
        var runner = new GameObject(RunnerObjectName);
        DontDestroyOnLoad(runner);
        sInstance = runner.AddComponent<GameThreadRunner>();
    }

    public static void Enqueue(Action action)
    {
        if (sDummy)
            return;
        lock (sQueue)
        {
            sQueue.Add(action);
            sQueueEmpty = false;
        }
    }

    public static void SetFocusHandler(Action<bool> listener)
    {
        sFocusListener = listener;
    }

    public static void SetPauseHandler(Action<bool> listener)
    {
        sPauseListener = listener;
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    // A failing action is logged; the rest of the batch still runs.
    void Update()
    {
        if (sDummy || sQueueEmpty)
            return;
        Action[] batch;
        lock (sQueue)
        {
            batch = sQueue.ToArray();
            sQueue.Clear();
            sQueueEmpty = true;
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

    void OnApplicationFocus(bool focused)
    {
        PluginLogger.LogDebug("GameThreadRunner: application focus " + focused);
        if (sFocusListener != null)
            sFocusListener(focused);
    }

    void OnApplicationPause(bool paused)
    {
        PluginLogger.LogDebug("GameThreadRunner: application pause " + paused);
        if (sPauseListener != null)
            sPauseListener(paused);
    }
}
