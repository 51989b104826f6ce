using System.Linq;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lane's item-effect scenery: one effect object at a time, however often the effect is
    // reported, and everything back with the normal look.
    [TestFixture]
    public class ItemEffectPropsTests : GameFixture
    {
        [Test]
        public void OneEffectObjectShowsAtATime()
        {
            var props = Make("props").AddComponent<ItemEffectProps>();
            props.NormalObjects = new[] { Make("normal") };
            props.EffectObjects = new[] { Make("effect0"), Make("effect1"), Make("effect2") };
            props.Target = Make("target").transform;

            int savedSeed = Random.seed;
            Random.seed = 20261231;
            var shown = new System.Collections.Generic.HashSet<int>();
            for (int i = 0; i < 12; i++)
            {
                props.ShowEffect();
                int[] active = Enumerable.Range(0, 3).Where(k => props.EffectObjects[k].activeSelf).ToArray();
                Assert.AreEqual(1, active.Length, "after report " + i);
                shown.Add(active[0]);
                Assert.IsFalse(props.NormalObjects[0].activeSelf);
                Assert.AreEqual(new Vector3(2f, 1f, 1f), props.Target.localScale);
            }
            Assert.Greater(shown.Count, 1, "the effect object is drawn at random");
            Random.seed = savedSeed;

            props.ShowNormal();
            Assert.IsTrue(props.EffectObjects.All(o => !o.activeSelf));
            Assert.IsTrue(props.NormalObjects[0].activeSelf);
            Assert.AreEqual(new Vector3(1f, 1f, 1f), props.Target.localScale);
        }
    }
}
