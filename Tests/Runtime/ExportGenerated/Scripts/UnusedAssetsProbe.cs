using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Holds engine objects the three ways scripts do: a static field, a behaviour's field and a
// running coroutine's local variable.
public class UnusedAssetsProbe : MonoBehaviour
{
    public static Object s_Held;
    static readonly List<object> s_Nested = new List<object>();
    public Object held;

    public static void HoldStatically(Object asset) { s_Held = asset; }

    // Reachable only through a list of arrays of structs in a static list.
    public static void HoldNested(Object asset)
    {
        s_Nested.Add(new Holder[] { new Holder { asset = asset } });
    }

    public static void ReleaseStatics()
    {
        s_Held = null;
        s_Nested.Clear();
    }

    public static void HoldInField(UnusedAssetsProbe probe, Object asset) { probe.held = asset; }

    public static void HoldInCoroutine(UnusedAssetsProbe probe, Object asset)
    {
        probe.StartCoroutine(probe.Keep(asset));
    }

    IEnumerator Keep(Object asset)
    {
        Object local = asset;
        yield return new WaitForSeconds(1000.0f);
        Debug.Log(local.name);
    }

    struct Holder
    {
        public int before;
        public Object asset;
    }
}

// A static constructor the walk must never run.
public static class UnusedAssetsUntouched
{
    public static Object s_Never = Announce();

    static Object Announce()
    {
        System.Console.WriteLine("UnusedAssetsUntouched was initialized");
        return null;
    }
}

// Resources.UnloadUnusedAssets as scripts call it.
public static class UnusedAssetsQueue
{
    static AsyncOperation s_Operation;

    public static AsyncOperation Queue()
    {
        s_Operation = Resources.UnloadUnusedAssets();
        return s_Operation;
    }

    public static string State()
    {
        return s_Operation.isDone + " " + s_Operation.progress;
    }

    // A managed thread that has ended before the loading thread attaches.
    public static string RunAThreadToItsEnd()
    {
        string outcome = "not run";
        System.Threading.Thread worker = new System.Threading.Thread(() => { outcome = "ran"; });
        worker.Start();
        worker.Join();
        return outcome;
    }
}
