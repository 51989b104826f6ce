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

    // A script warmed on the main thread whose warm-up compiles a method of AssetLoader: its
    // static initializer loads an asset (the persistent manager's lock) once the loading thread
    // holds that lock and reads a script of its own.
    public class AssetLoadingScript : MonoBehaviour
    {
        void Update() { AssetLoader.Touch(); }
    }

    public static class AssetLoader
    {
        static readonly bool s_Loaded;
        static readonly int s_Thread;
        static AssetLoader()
        {
            s_Thread = System.Threading.Thread.CurrentThread.ManagedThreadId;
            LoadingLatch.InitializerRunning.Set();
            LoadingLatch.LoadingLockHeld.WaitOne();
            s_Loaded = (object)Resources.GetBuiltinResource(typeof(Shader), "Shadow-ScreenBlur.shader") == null;
        }
        public static void Touch() { }
        public static bool LoadedOnThisThread() { return s_Loaded && s_Thread == System.Threading.Thread.CurrentThread.ManagedThreadId; }
    }

    // The two threads' meeting points; made on the main thread before either waits.
    public static class LoadingLatch
    {
        public static readonly System.Threading.ManualResetEvent InitializerRunning = new System.Threading.ManualResetEvent(false);
        public static readonly System.Threading.ManualResetEvent LoadingLockHeld = new System.Threading.ManualResetEvent(false);
        public static void Make() { }
        public static void WaitForTheInitializer() { InitializerRunning.WaitOne(); }
        public static void HoldingTheLoadingLock() { LoadingLockHeld.Set(); }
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

    // A remote call, and a class made by both threads at once (as the loading thread makes the
    // objects in the fields it reads).
    public class RemoteCalled : MonoBehaviour
    {
        [RPC]
        void Called() { }
    }

    public class Made
    {
        public bool constructed;
        public Made() { constructed = true; }
    }

    // Messages taking an object, and one taking a value, each counting its calls.
    public class TouchedScript : MonoBehaviour
    {
        public int touches;
        void OnCollisionEnter(Collision collision) { ++touches; }
        void OnTriggerEnter(Collider other) { ++touches; }
        void OnApplicationPause(bool paused) { ++touches; }
    }

    // The same message on a script whose class has a static initializer: read on the loading
    // thread, its methods are left to the main thread.
    public class InitializedTouchedScript : MonoBehaviour
    {
        static readonly object s_Touches = new object();
        public int touches;
        void OnCollisionEnter(Collision collision) { ++touches; s_Touches.GetHashCode(); }
    }
}
