using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The stage screens' fixture with the social network's and micro-blog's stand-ins: a test
    // configures their answers (Services) and reads their calls from the plugin call log.
    public class SocialStandInFixture : StageScreenFixture
    {
        protected string callLog;
        bool rewardSwitch;

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            rewardSwitch = GameConfig.GetInstance().rewardSwitch;
            callLog = Path.Combine(Path.GetTempPath(), "korva-social-" + Guid.NewGuid().ToString("N") + ".log");
        }

        // Runs before the stage fixture's tear-down and calls it.
        [TearDown]
        public void AStopStandIns()
        {
            GameConfig.GetInstance().rewardSwitch = rewardSwitch;
            SocialManager social = SocialManager.GetInstance();
            social.giftLog.Clear();
            social.pictureCache.Clear();
            KorvaEngine.Object.DestroyImmediate(social.gameObject);
            if (PluginObjectHost.Host != null)
                KorvaEngine.Object.DestroyImmediate(PluginObjectHost.Host);
            ServiceHost.Configure("");
            File.Delete(callLog);
            AStopPeer();
        }

        protected void Services(string settings)
        {
            ServiceHost.Configure("pluginCallLog = " + callLog + "\n" + settings);
            bool ready = false;
            SocialManager.GetInstance().Init(() => ready = true);
            for (int frame = 0; frame < 10 && !ready; frame++)
                StandInFrames.Run(1);
            Assert.IsTrue(ready, "the social network's initialisation");
        }

        protected List<string> PluginCalls(string entryPoint)
        {
            if (!File.Exists(callLog))
                return new List<string>();
            return File.ReadAllLines(callLog).Where(line => line.StartsWith(entryPoint + "(")).ToList();
        }
    }
}
