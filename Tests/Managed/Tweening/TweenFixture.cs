using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Objects made by a test and destroyed after it, frames of 1/60 s in the host's player loop,
    // and the independent Python oracles beside these tests (their folder is named by
    // KORVA_TWEEN_ORACLES).
    public class TweenFixture
    {
        protected const float FrameSeconds = 1f / 60f;
        readonly List<GameObject> m_Made = new List<GameObject>();

        [SetUp]
        public void StartHost()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            TweenReceiver.Calls.Clear();
            TweenReceiver.Values.Clear();
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (GameObject made in m_Made)
            {
                if (made != null)
                    KorvaEngine.Object.DestroyImmediate(made);
            }
            m_Made.Clear();
            FrameAction.action = null;
            // Every tween went with its object.
            Assert.AreEqual(0, Tween.registry.Count, "tweens left in the registry");
        }

        protected GameObject Make(string name, params Type[] components)
        {
            var made = new GameObject(name, components);
            m_Made.Add(made);
            return made;
        }

        protected GameObject MakeChild(GameObject parent, string name, params Type[] components)
        {
            GameObject child = Make(name, components);
            child.transform.parent = parent.transform;
            return child;
        }

        protected static void RunFrame()
        {
            GraphicsHost.RunFrame(FrameSeconds);
        }

        protected static void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
                RunFrame();
        }

        // A frame whose Update pass calls the action, as a script's per-frame method would; the
        // frame's delta time is returned.
        protected float RunFrame(Action action)
        {
            return RunFrame(FrameSeconds, action);
        }

        protected float RunFrame(float seconds, Action action)
        {
            GameObject host = null;
            foreach (GameObject made in m_Made)
            {
                if (made != null && made.GetComponent<FrameAction>() != null)
                    host = made;
            }
            if (host == null)
                host = Make("Frame action", typeof(FrameAction));
            FrameAction.action = action;
            FrameAction.deltaTime = float.NaN;
            GraphicsHost.RunFrame(seconds);
            FrameAction.action = null;
            Assert.IsFalse(float.IsNaN(FrameAction.deltaTime), "the action ran in the frame");
            return FrameAction.deltaTime;
        }

        protected static string[] OracleLines(string script, string arguments)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_TWEEN_ORACLES");
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException("KORVA_TWEEN_ORACLES names no folder");
            return PythonOracle.RunFile(Path.Combine(folder, script), arguments).Split('\n');
        }

        // The singles' exact values as round-trip texts, separated by blanks.
        protected static string Join(IEnumerable<float> values)
        {
            return string.Join(" ", values.Select(v => ((double)v).ToString("R", CultureInfo.InvariantCulture)).ToArray());
        }

        protected static string Join(params float[] values)
        {
            return Join((IEnumerable<float>)values);
        }

        protected static double[] Numbers(string line)
        {
            return line.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries)
                .Select(field => double.Parse(field, CultureInfo.InvariantCulture)).ToArray();
        }
    }

    // Runs the fixture's action in its Update and keeps the frame's delta time.
    public class FrameAction : MonoBehaviour
    {
        public static Action action;
        public static float deltaTime;

        void Update()
        {
            if (action == null)
                return;
            deltaTime = Time.deltaTime;
            action();
        }
    }
}
