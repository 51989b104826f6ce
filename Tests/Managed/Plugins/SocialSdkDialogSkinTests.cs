using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The social dialogs' skin, fetched from tools/DownloadServer at the module's download address
    // by the component the hosted program's login adds beside its dialog.
    [TestFixture]
    public class SocialSdkDialogSkinTests
    {
        LocalPeer m_Server;
        readonly List<string> m_Log = new List<string>();

        static void ForgetSkin()
        {
            typeof(SocialSdkDialogSkin).GetField("sSkin", BindingFlags.Static | BindingFlags.NonPublic).SetValue(null, null);
        }

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            ForgetSkin();
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(type + " " + text));
            m_Server = new LocalPeer("DownloadServer/download_server.py", "--root {folder} --log {folder}/requests.log");
        }

        [TearDown]
        public void Stop()
        {
            Application.RegisterLogCallback(null);
            KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            ForgetSkin();
            PlazaEndpoints.DownloadAddress = "";
            PlazaEndpoints.GraphAddress = "";
            m_Server.Dispose();
        }

        void Serve(byte[] bytes)
        {
            File.WriteAllBytes(m_Server.PathOf(SocialSdkDialogSkin.BundleFile), bytes);
        }

        static byte[] GameBundle()
        {
            string data = System.Environment.GetEnvironmentVariable("KORVA_GAME_DATA");
            Assert.IsFalse(string.IsNullOrEmpty(data), "KORVA_GAME_DATA names the game's data folder");
            return File.ReadAllBytes(Path.Combine(Path.Combine(data, "Bundles"), SocialSdkDialogSkin.BundleFile));
        }

        // Starts a skin component (its start runs the load on the engine's scheduler) and runs
        // frames until the condition holds, then a few more.
        static void StartAndRunUntil(GameObject holder, System.Func<bool> done, string what)
        {
            holder.AddComponent<SocialSdkDialogSkin>();
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!done())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, what);
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(1f / 60f);
            }
            for (int frame = 0; frame < 5; frame++)
                GraphicsHost.RenderFrame(1f / 60f);
        }

        // (The skin's script is a built-in one, which the managed host does not load: the bundle's
        // skin itself is read in EndToEnd.PluginScreens.)
        [Test]
        public void AHeldSkinIsNotFetchedAgain()
        {
            Serve(GameBundle());
            PlazaEndpoints.DownloadAddress = m_Server.Url("/");
            GUISkin held = ScriptableObject.CreateInstance<GUISkin>();
            typeof(SocialSdkDialogSkin).GetField("sSkin", BindingFlags.Static | BindingFlags.NonPublic).SetValue(null, held);
            var holder = new GameObject("skin holder");
            try
            {
                IEnumerator again = SocialSdkDialogSkin.LoadSkin();
                Assert.IsFalse(again.MoveNext(), "a held skin ends the routine at once");
                StartAndRunUntil(holder, () => true, "");
                Assert.AreSame(held, SocialSdkDialogSkin.Skin);
                Assert.AreEqual(0, m_Server.Lines("requests.log").Count, "the held skin is not fetched again");
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(holder);
                KorvaEngine.Object.DestroyImmediate(held);
            }
        }

        [Test]
        public void AFailedFetchLeavesNoSkinAndSaysWhy()
        {
            var cases = new[]
            {
                new { serve = (byte[])null, address = "", line = "Error No download address is configured for the social dialogs' skin", asked = 0 },
                new { serve = (byte[])null, address = "/", line = "Log The social dialogs' skin did not download from", asked = 1 },
                new { serve = System.Text.Encoding.ASCII.GetBytes("not a bundle"), address = "/", line = "Error The social dialogs' skin", asked = 1 },
            };
            int asked = 0;
            var holder = new GameObject("skin holder");
            try
            {
                foreach (var c in cases)
                {
                    m_Log.Clear();
                    if (c.serve != null)
                        Serve(c.serve);
                    PlazaEndpoints.DownloadAddress = c.address.Length > 0 ? m_Server.Url(c.address) : "";
                    StartAndRunUntil(holder, () => m_Log.Exists(line => line.StartsWith(c.line)), c.line + ": nothing said");
                    asked += c.asked;
                    Assert.IsNull(SocialSdkDialogSkin.Skin, c.line);
                    Assert.IsTrue(m_Log.Exists(line => line.StartsWith(c.line)), c.line + ": " + string.Join(" | ", m_Log.ToArray()));
                    Assert.AreEqual(asked, m_Server.Lines("requests.log").Count, c.line + ": no second attempt");
                }
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
