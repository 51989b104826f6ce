using System;
using System.Collections.Generic;
using System.IO;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A download server of tools/DownloadServer serving the test's own folder (its requests in
    // requests.log, its posts in posts.log), an HTTP request queue of the test's own on a fresh
    // object, an empty file store, and frames of the host's player loop with real time between
    // them so that the transfers move.
    public class HttpFixture
    {
        internal LocalPeer server;
        protected WWWManager manager;
        readonly List<GameObject> m_Made = new List<GameObject>();
        // What Record saw: the keys of the delivered requests (" failed" added to failures) and
        // the frames they arrived in.
        protected readonly List<string> m_Delivered = new List<string>();
        protected readonly List<int> m_Frames = new List<int>();

        [SetUp]
        public void StartServerAndQueue()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            server = new LocalPeer("DownloadServer/download_server.py",
                "--root {folder} --log {folder}/requests.log --posts {folder}/posts.log");
            // A queue the product made earlier through GetInstance outlives scenes and would stay
            // the instance: this test's own queue replaces it.
            foreach (KorvaEngine.Object left in KorvaEngine.Object.FindObjectsOfType(typeof(WWWManager)))
                KorvaEngine.Object.DestroyImmediate(((WWWManager)left).gameObject);
            manager = Make("queue").AddComponent<WWWManager>();
            Assert.AreSame(manager, WWWManager.GetInstance());
            manager.GetFileCache().ClearAll();
            m_Delivered.Clear();
            m_Frames.Clear();
        }

        protected void Record(WWWManager.WWWObject request)
        {
            m_Delivered.Add(request.GetKey() + (request.IsSuccess() ? "" : " failed"));
            m_Frames.Add(Time.frameCount);
        }

        // A fixture's own peers, stopped after each test (the runner calls one tear-down only).
        protected virtual void StopOwnPeers()
        {
        }

        [TearDown]
        public void StopServerAndQueue()
        {
            StopOwnPeers();
            if (manager != null)
                manager.CancelAll();
            for (int i = m_Made.Count - 1; i >= 0; --i)
            {
                if (m_Made[i] != null)
                    KorvaEngine.Object.DestroyImmediate(m_Made[i]);
            }
            m_Made.Clear();
            server.Dispose();
        }

        protected GameObject Make(string name)
        {
            var made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        protected string Serve(string name, byte[] bytes)
        {
            File.WriteAllBytes(server.PathOf(name), bytes);
            return server.Url("/" + name);
        }

        protected static byte[] Bytes(int count, int seed)
        {
            var bytes = new byte[count];
            new System.Random(seed).NextBytes(bytes);
            return bytes;
        }

        // The request lines ("GET /a.bin") the server has seen.
        protected List<string> Requests()
        {
            return server.Lines("requests.log");
        }

        // What http_oracle.py beside these tests (KORVA_HTTP_ORACLE names the folder) prints.
        protected static string HttpOracle(string arguments)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_HTTP_ORACLE");
            Assert.IsNotNull(folder, "KORVA_HTTP_ORACLE names Tests/Managed/Protocol");
            return PythonOracle.RunFile(Path.Combine(folder, "http_oracle.py"), arguments);
        }

        protected static void RunFrame()
        {
            Thread.Sleep(2);
            // Rendered, as the player's frames are: end-of-frame waits resume after rendering.
            GraphicsHost.RenderFrame(1f / 60f);
        }

        // Frames until the condition holds; fails after 20 real seconds.
        protected static void RunFramesUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                RunFrame();
            }
        }

        protected static void RunFramesFor(double seconds)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (clock.Elapsed.TotalSeconds < seconds)
                RunFrame();
        }
    }
}
