using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Objects a test makes, destroyed after it; frames of the host's player loop after a given
    // real time; the time scale and the kind of game put back after every test.
    public class GameFixture
    {
        protected const float FrameSeconds = 1f / 60f;
        readonly List<KorvaEngine.Object> m_Made = new List<KorvaEngine.Object>();
        float m_TimeScale;
        // The kind of game is a plain static record: a lobby action or an invitation sets it.
        int m_GameMode;
        // The product's singletons that GetInstance makes on objects of their own, which outlive
        // scenes (the host loads none): one made during a test would stay the instance of the next
        // fixture's own. A panel manager first asked for where no UI camera was has no levels.
        static readonly Type[] s_Singletons =
        {
            typeof(WWWManager), typeof(StageSceneLoader), typeof(PanelManager), typeof(PopupController),
            typeof(PurchaseManager),
        };
        List<KorvaEngine.Object> m_SingletonsBefore;

        // The singletons' objects there are now; a fixture of its own takes them before each test
        // and removes what its test made with RemoveSingletonsMadeSince.
        public static List<KorvaEngine.Object> Singletons()
        {
            var found = new List<KorvaEngine.Object>();
            foreach (Type singleton in s_Singletons)
                found.AddRange(KorvaEngine.Object.FindObjectsOfType(singleton));
            return found;
        }

        public static void RemoveSingletonsMadeSince(List<KorvaEngine.Object> before)
        {
            foreach (KorvaEngine.Object made in Singletons())
            {
                if (made != null && !before.Contains(made))
                    KorvaEngine.Object.DestroyImmediate(((Component)made).gameObject);
            }
        }

        [SetUp]
        public void StartHost()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            m_TimeScale = Time.timeScale;
            m_GameMode = GameModeState.GetInstance().mode;
            m_SingletonsBefore = Singletons();
            BeforeEachTest();
        }

        // What a fixture prepares for each of its tests (a fixture's own [SetUp] would replace this one's).
        protected virtual void BeforeEachTest()
        {
        }

        [TearDown]
        public void DestroyMade()
        {
            for (int i = m_Made.Count - 1; i >= 0; --i)
            {
                if (m_Made[i] != null)
                    KorvaEngine.Object.DestroyImmediate(m_Made[i]);
            }
            m_Made.Clear();
            RemoveSingletonsMadeSince(m_SingletonsBefore);
            Time.timeScale = m_TimeScale;
            GameModeState.GetInstance().mode = m_GameMode;
            // Every finger off the table: one a test left held would touch the next fixture's widgets
            // each frame and hold the emulated mouse down (an empty set of touches lifts none).
            GraphicsHost.ClearTouches();
        }

        protected GameObject Make(string name, params Type[] components)
        {
            var made = new GameObject(name, components);
            m_Made.Add(made);
            return made;
        }

        // An engine object the test made otherwise, destroyed with the rest.
        protected T Keep<T>(T made) where T : KorvaEngine.Object
        {
            m_Made.Add(made);
            return made;
        }

        protected static void RunFrame(float seconds)
        {
            GraphicsHost.RunFrame(seconds);
        }

        protected static void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
                GraphicsHost.RunFrame(FrameSeconds);
        }

        // Frames until the condition holds, each after a short real-time pause for a peer's
        // answer; the test fails after 30 s of real time.
        protected static void RunFramesUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 30.0, "waiting for " + what);
                System.Threading.Thread.Sleep(2);
                RunFrame(FrameSeconds);
            }
        }
    }
}
