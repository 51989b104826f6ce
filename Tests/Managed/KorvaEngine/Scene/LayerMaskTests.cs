using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Layers by name and number, and masks as ints.
    [TestFixture]
    public class LayerMaskTests
    {
        [Test]
        public void BuiltinLayersByNameAndNumber()
        {
            Assert.AreEqual("Default", LayerMask.LayerToName(0));
            Assert.AreEqual("Ignore Raycast", LayerMask.LayerToName(2));
            Assert.AreEqual("", LayerMask.LayerToName(3), "an unnamed layer");
            Assert.AreEqual("Water", LayerMask.LayerToName(4));
            Assert.AreEqual(2, LayerMask.NameToLayer("Ignore Raycast"));
            Assert.AreEqual(1, LayerMask.NameToLayer("TransparentFX"));
            Assert.AreEqual(-1, LayerMask.NameToLayer("water"), "the match is case-sensitive");
            Assert.AreEqual(-1, LayerMask.NameToLayer("No Such Layer"));
        }

        [Test]
        public void ALayerOutsideTheRangeIsReportedAndHasNoName()
        {
            foreach (int layer in new[] { 32, -1 })
            {
                using (var console = new ConsoleCapture())
                {
                    Assert.AreEqual("", LayerMask.LayerToName(layer));
                    StringAssert.Contains("Layer index out of bounds", console.Text);
                }
            }
        }

        [Test]
        public void AMaskConvertsToAndFromItsBits()
        {
            LayerMask mask = -5;
            Assert.AreEqual(-5, mask.value);
            int bits = mask;
            Assert.AreEqual(-5, bits);
            Assert.AreEqual(4, System.Runtime.InteropServices.Marshal.SizeOf(typeof(LayerMask)));
        }
    }
}
