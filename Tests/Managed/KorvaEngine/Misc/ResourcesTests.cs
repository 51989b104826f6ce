using System;
using System.Diagnostics;
using System.Threading;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Unloading unused assets goes through the loading thread, which joins the scripting runtime
    // on its first start: after scripts' own threads have finished, the operation still completes
    // within frames and leaves scene objects alone.
    [TestFixture]
    public class ResourcesTests
    {
        [Test]
        public void UnloadUnusedAssetsAfterFinishedThreadsCompletesAndKeepsSceneObjects()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            for (int i = 0; i < 20; ++i)
            {
                var worker = new Thread(() => GC.KeepAlive(new byte[100]));
                worker.Start();
                worker.Join();
            }
            var kept = new GameObject("kept");
            try
            {
                AsyncOperation operation = Resources.UnloadUnusedAssets();
                Assert.IsNotNull(operation);
                var clock = Stopwatch.StartNew();
                while (!operation.isDone)
                {
                    Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for the unload");
                    GraphicsHost.RunFrame(1f / 60f);
                }
                Assert.IsTrue(kept != null, "a scene object is no unused asset");
                Assert.AreEqual("kept", kept.name);
            }
            finally
            {
                Object.DestroyImmediate(kept);
            }
        }
    }
}
