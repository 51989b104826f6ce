using System;
using System.Runtime.InteropServices;

// Engine objects as scripts see them; the kept reference outlives the engine object.
public static class ObjectProbe
{
    static KorvaEngine.Object s_Kept;

    public static void Keep(KorvaEngine.Object kept) { s_Kept = kept; }

    // "null" / "alive" by ==, by the bool conversion and by Equals(null).
    public static string Describe()
    {
        return (s_Kept == null ? "==null" : "!=null") + " " + (s_Kept ? "true" : "false") + " " +
               (s_Kept.Equals(null) ? "equals-null" : "not-equals-null");
    }

    public static string KeptName()
    {
        try
        {
            return s_Kept.name;
        }
        catch (NullReferenceException)
        {
            return "NullReferenceException";
        }
    }

    public static void Rename(string name) { s_Kept.name = name; }

    // The kept game object's tag read on a thread of the script's own, then twice on this one:
    // "own" when the thread's string is not the one this thread reads, "one" when this thread
    // reads one string twice.
    public static string KeptTagOnAThread()
    {
        KorvaEngine.GameObject kept = (KorvaEngine.GameObject)s_Kept;
        string onThread = null;
        var thread = new System.Threading.Thread(() => { onThread = kept.tag; });
        thread.Start();
        thread.Join();
        string here = kept.tag;
        return onThread + " " + (ReferenceEquals(onThread, here) ? "shared" : "own") + " " +
               (ReferenceEquals(here, kept.tag) ? "one" : "two");
    }

    // A thread of the script's own that allocates, started and joined.
    public static string RunAThread()
    {
        string made = null;
        var thread = new System.Threading.Thread(() => { made = new string('x', 3); });
        thread.Start();
        thread.Join();
        return made;
    }

    // The kept game object's tag, read twice: its name, then "one" when both reads gave one string.
    public static string KeptTag()
    {
        KorvaEngine.GameObject kept = (KorvaEngine.GameObject)s_Kept;
        try
        {
            string first = kept.tag;
            return first + " " + (ReferenceEquals(first, kept.tag) ? "one" : "two");
        }
        catch (KorvaEngine.KorvaException raised)
        {
            return raised.Message;
        }
    }

    public static void DestroyKept() { KorvaEngine.Object.Destroy(s_Kept); }

    public static bool SameObject(KorvaEngine.Object a, KorvaEngine.Object b) { return a == b && ReferenceEquals(a, b); }

    public static KorvaEngine.GameObject GameObjectOf(KorvaEngine.Component component) { return component.gameObject; }

    public static int WrapperFieldsSize() { return Marshal.SizeOf(typeof(KorvaEngine.Object)); }
}
