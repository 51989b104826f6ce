using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A pin set whose variant table never loaded: no model for any of its pins (they keep their
    // own), and the missing table reported once, not once per pin.
    [TestFixture]
    public class PinModelCacheTests : GameFixture
    {
        readonly List<string> m_Log = new List<string>();

        protected override void BeforeEachTest()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseLog()
        {
            Application.RegisterLogCallback(null);
            // The runner calls one tear-down, the first by name: the base's goes here.
            DestroyMade();
        }

        [Test]
        public void APinSetWithoutVariantTableGivesNoModelsAndIsReportedOnce()
        {
            PinModelCache cache = PinModelCache.GetInstance();
            Assert.IsNull(cache.GetVariantTable("ghost_set"));
            for (int pin = 1; pin <= 10; ++pin)
                Assert.IsNull(cache.GetPinModel("ghost_set", pin), "pin " + pin);
            Assert.AreEqual(1, m_Log.FindAll(line => line.Contains("no variant table for pin set \"ghost_set\"")).Count,
                string.Join("\n", m_Log.ToArray()));
        }
    }
}
