using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game's own ball bundle (its pictures and turning models, as the content builder made
    // them), loaded by a bundle downloader over a bundle table naming it, with a ball table of the
    // given rows; Dispose unloads it and gives the host its own tables and setup again.
    sealed class BallBundleLoad : System.IDisposable
    {
        readonly List<string> written = new List<string>();
        public readonly BundleDownloader loader;

        public BallBundleLoad(GameObject holder, string ballRows)
        {
            string data = System.Environment.GetEnvironmentVariable("KORVA_GAME_DATA");
            Assert.IsFalse(string.IsNullOrEmpty(data), "KORVA_GAME_DATA names the game's data folder");
            SetupFile.Use(SetupFile.Standard());
            written.Add(SetupFile.WriteTable(BallInfoManager.BallTableFile, "<Table>\n" + ballRows + "</Table>\n"));
            written.Add(SetupFile.WriteTable(BundleDownloader.TableFile,
                "<Table>\n<Row><name>ball</name><enabled>1</enabled><location>file://" +
                Path.Combine(Path.Combine(data, "Bundles"), "ball.korva3d") + "</location><version>1</version></Row>\n</Table>\n"));
            loader = holder.AddComponent<BundleDownloader>();
            BallInfoManager.GetInstance().LoadTables();
            loader.Prepare();
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!loader.IsComplete())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "the ball bundle loads");
                System.Threading.Thread.Sleep(2);
                GraphicsHost.RunFrame(1f / 60f);
            }
        }

        public void Dispose()
        {
            var loaded = (Dictionary<string, AssetBundle>)typeof(BundleDownloader)
                .GetField("loaded", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(loader);
            foreach (AssetBundle bundle in loaded.Values)
            {
                if (bundle != null)
                    bundle.Unload(true);
            }
            foreach (string path in written)
                File.Delete(path);
            BallInfoManager.GetInstance().LoadTables();
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
        }
    }
}
