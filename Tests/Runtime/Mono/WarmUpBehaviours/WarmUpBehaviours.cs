using KorvaEngine;

// A script calling into a behaviour of the game's own that it never has a script asset for (as a
// library's launch adds its component by name): the warm-up of the script compiles the
// behaviour's messages and what the script calls of it, not what the behaviour calls of others.
namespace WarmUpBehaviours
{
    public class LaunchingScript : MonoBehaviour
    {
        void Update() { LaunchedBehaviour.Launch(); }
    }

    public class LaunchedBehaviour : MonoBehaviour
    {
        // A static initializer, run on the main thread as the script's warm-up compiles Launch.
        static readonly object s_Launches = new object();
        public static void Launch() { Prepare(); s_Launches.GetHashCode(); }
        static void Prepare() { }
        void Awake() { Join(); }
        void Join() { FurtherBehaviour.Touch(); Tally.Add(); }
        void OnDestroy() { }
        public void NeverCalled() { }
    }

    public class FurtherBehaviour : MonoBehaviour
    {
        public static void Touch() { }
        void Awake() { }
    }

    // A class with statics: its initializer runs on the thread that first compiles or uses it.
    public static class Tally
    {
        static readonly int s_FirstThread = System.Threading.Thread.CurrentThread.ManagedThreadId;
        static int s_Count;
        public static void Add() { ++s_Count; }
        public static bool FirstUsedOnThisThread() { return s_FirstThread == System.Threading.Thread.CurrentThread.ManagedThreadId; }
    }

    // A script read on the loading thread that calls into a class with a static constructor.
    public class InitializingScript : MonoBehaviour
    {
        void Update() { Initialized.Touch(); Reader.Read(); }
    }

    // No initializer of its own: it reads a field of a class that has one.
    public static class Reader
    {
        public static int Read() { return Noted.Thread; }
    }

    // A field initializer alone (the runtime may run it early, as it compiles a method reading
    // the field).
    public static class Noted
    {
        public static readonly int Thread = System.Threading.Thread.CurrentThread.ManagedThreadId;
        public static bool RanOnThisThread() { return Thread == System.Threading.Thread.CurrentThread.ManagedThreadId; }
    }

    // Its static constructor notes the thread it runs on and how often it ran.
    public static class Initialized
    {
        static readonly int s_Thread;
        static int s_Runs;
        static Initialized()
        {
            s_Thread = System.Threading.Thread.CurrentThread.ManagedThreadId;
            ++s_Runs;
        }
        public static void Touch() { }
        public static bool RanOnceOnThisThread() { return s_Runs == 1 && s_Thread == System.Threading.Thread.CurrentThread.ManagedThreadId; }
    }

    // Loaded after the warm-up thread was stopped (the runtime going).
    public class LateLaunchingScript : MonoBehaviour
    {
        void Update() { LateBehaviour.Launch(); }
    }

    public class LateBehaviour : MonoBehaviour
    {
        public static void Launch() { }
        void Awake() { }
    }
}
