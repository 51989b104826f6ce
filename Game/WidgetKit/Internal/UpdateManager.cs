using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using Object = KorvaEngine.Object;

// Calls registered functions in a caller-chosen order once per frame, after the frame's updates
// and in real time (on while the game is paused), and destroys objects after a real-time delay.
// It makes itself on the first registration and goes once it has nothing left to do.
public class UpdateManager : MonoBehaviour
{
    public delegate void OnUpdate(float delta);

    public class UpdateEntry
    {
        public int index = 0;
        public OnUpdate func;
        public MonoBehaviour mb;
        public bool isMonoBehaviour = false;
    }

    public class DestroyEntry
    {
        public Object obj;
        public float time;
    }

    static UpdateManager mInstance;

    List<UpdateEntry> mUpdateList = new List<UpdateEntry>();
    List<UpdateEntry> mLateUpdateList = new List<UpdateEntry>();
    List<UpdateEntry> mRealTimeList = new List<UpdateEntry>();
    BetterList<DestroyEntry> mDestroyList = new BetterList<DestroyEntry>();
    float mLastRealTime = 0f;

    static int CompareOrder(UpdateEntry a, UpdateEntry b)
    {
        if (a.index < b.index)
            return 1;
        if (a.index > b.index)
            return -1;
        return 0;
    }

    static void EnsureInstance()
    {
        if (mInstance != null)
            return;
        mInstance = FindObjectOfType(typeof(UpdateManager)) as UpdateManager;
        if (mInstance == null && Application.isPlaying)
        {
            var go = new GameObject(UILiterals.UpdateManagerObject);
            DontDestroyOnLoad(go);
            mInstance = go.AddComponent<UpdateManager>();
        }
    }

    public static void AddUpdate(MonoBehaviour mb, int updateOrder, OnUpdate func)
    {
        EnsureInstance();
        if (mInstance != null)
            mInstance.Register(mb, updateOrder, func, mInstance.mUpdateList);
    }

    public static void AddLateUpdate(MonoBehaviour mb, int updateOrder, OnUpdate func)
    {
        EnsureInstance();
        if (mInstance != null)
            mInstance.Register(mb, updateOrder, func, mInstance.mLateUpdateList);
    }

    public static void AddRealTimeUpdate(MonoBehaviour mb, int updateOrder, OnUpdate func)
    {
        EnsureInstance();
        if (mInstance != null)
            mInstance.Register(mb, updateOrder, func, mInstance.mRealTimeList);
    }

    public static void DestroyLater(Object obj, float delay)
    {
        if (obj == null)
            return;
        if (!Application.isPlaying)
        {
            DestroyImmediate(obj);
        }
        else if (delay > 0f)
        {
            EnsureInstance();
            var entry = new DestroyEntry();
            entry.obj = obj;
            entry.time = Time.realtimeSinceStartup + delay;
            mInstance.mDestroyList.Add(entry);
        }
        else
        {
            Destroy(obj);
        }
    }

    void Register(MonoBehaviour mb, int order, OnUpdate func, List<UpdateEntry> list)
    {
        for (int i = 0; i < list.Count; ++i)
            if (list[i].func == func)
                return;
        var entry = new UpdateEntry();
        entry.index = order;
        entry.func = func;
        entry.mb = mb;
        entry.isMonoBehaviour = mb != null;
        list.Add(entry);
        if (order != 0)
            list.Sort(CompareOrder);
    }

    // From the end, so the lowest orders run first. A throwing entry is logged and the rest of
    // the list still runs: one faulty component must not stop the others (or, in the real-time
    // loop, the delayed destroys for good).
    void RunList(List<UpdateEntry> list, float delta)
    {
        for (int i = list.Count; i > 0;)
        {
            if (--i >= list.Count)
                continue;
            UpdateEntry entry = list[i];
            if (entry.isMonoBehaviour)
            {
                if (entry.mb == null)
                {
                    list.RemoveAt(i);
                    continue;
                }
                if (!entry.mb.enabled || !UITools.IsActiveInScene(entry.mb.gameObject))
                    continue;
            }
            try
            {
                entry.func(delta);
            }
            catch (Exception exception)
            {
                Debug.LogError("UpdateManager: an update of " + (entry.mb != null ? entry.mb.name : "a function") + " failed: " + exception);
            }
        }
    }

    void Start()
    {
        if (Application.isPlaying)
        {
            mLastRealTime = Time.realtimeSinceStartup;
            StartCoroutine(CoroutineFunction());
        }
    }

    IEnumerator CoroutineFunction()
    {
        while (Application.isPlaying)
        {
            if (!CoroutineUpdate())
                break;
            yield return null;
        }
    }

    bool CoroutineUpdate()
    {
        float now = Time.realtimeSinceStartup;
        float delta = now - mLastRealTime;
        if (delta < 0.001f)
            return true;
        mLastRealTime = now;
        RunList(mRealTimeList, delta);
        for (int i = mDestroyList.size; i > 0;)
        {
            DestroyEntry entry = mDestroyList[--i];
            if (!Application.isPlaying || entry.time < mLastRealTime)
            {
                if (entry.obj != null)
                {
                    UITools.DestroyObject(entry.obj);
                    entry.obj = null;
                }
                mDestroyList.RemoveAt(i);
            }
        }
        if (mUpdateList.Count == 0 && mLateUpdateList.Count == 0 && mRealTimeList.Count == 0 && mDestroyList.size == 0)
        {
            UITools.DestroyObject(gameObject);
            return false;
        }
        return true;
    }

    void Update()
    {
        if (mInstance != this)
            UITools.DestroyObject(gameObject);
        else
            RunList(mUpdateList, Time.deltaTime);
    }

    void LateUpdate()
    {
        RunList(mLateUpdateList, Time.deltaTime);
        if (!Application.isPlaying)
            CoroutineUpdate();
    }

    // Only at quit, never in play: the manager's object goes at once.
    void OnApplicationQuit()
    {
        DestroyImmediate(gameObject);
    }
}
