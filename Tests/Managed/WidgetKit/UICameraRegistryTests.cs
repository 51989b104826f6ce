using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The registry every UI camera joins: lookups by layer answer the deepest camera drawing the
    // layer, the event handler is the first one enabled and active, and a camera that is gone is
    // passed over. Layers 20 and 21 are this fixture's own.
    [TestFixture]
    public class UICameraRegistryTests : KitFixture
    {
        const int Shared = 20, OnlyLow = 21;

        UICamera UICam(string name, float depth, int cullingMask)
        {
            Camera cam = OrthographicCamera(name);
            cam.depth = depth;
            cam.cullingMask = cullingMask;
            return cam.gameObject.AddComponent<UICamera>();
        }

        [Test]
        public void TheDeepestCameraDrawingALayerAnswersAndOnlyAnEnabledActiveOneHandlesEvents()
        {
            UICamera low = UICam("low", 1f, (1 << Shared) | (1 << OnlyLow));
            UICamera high = UICam("high", 5f, 1 << Shared);
            Frames(1);
            Assert.AreSame(high, UICamera.FindCameraForLayer(Shared), "the higher depth first once both started");
            Assert.AreSame(low, UICamera.FindCameraForLayer(OnlyLow));
            Assert.IsNull(UICamera.FindCameraForLayer(22), "no camera draws layer 22");
            Assert.AreEqual((1 << Shared) | (1 << OnlyLow), (int)low.eventReceiverMask, "the culling mask replaces -1 at wake-up");
            Assert.AreEqual(0, low.cachedCamera.eventMask, "the engine sends no mouse messages through it");
            Assert.AreSame(high, UICamera.eventHandler);
            Assert.IsTrue(high.handlesEvents);
            Assert.AreSame(high.cachedCamera, UICamera.mainCamera);

            high.enabled = false;
            Assert.AreSame(high, UICamera.FindCameraForLayer(Shared), "a disabled one stays in the list");
            Assert.AreSame(low, UICamera.eventHandler, "but does not handle events");
            Assert.IsFalse(high.handlesEvents);
            high.enabled = true;
            high.gameObject.SetActive(false);
            Assert.AreSame(high, UICamera.FindCameraForLayer(Shared), "nor does an inactive one");
            Assert.AreSame(low, UICamera.eventHandler);
            high.gameObject.SetActive(true);

            Object.DestroyImmediate(high.cachedCamera);
            Assert.AreSame(low, UICamera.FindCameraForLayer(Shared), "a component without its camera is passed over");
            Object.DestroyImmediate(high);
            Assert.AreSame(low, UICamera.eventHandler, "a destroyed one leaves the list");
        }

        [Test]
        public void AStartedCameraIsSortedAmongTheOthersByDepth()
        {
            UICamera first = UICam("first", 2f, 1 << Shared);
            Frames(1);
            Assert.AreSame(first, UICamera.FindCameraForLayer(Shared));
            UICamera deeper = UICam("deeper", 3f, 1 << Shared);
            Frames(1);
            Assert.AreSame(deeper, UICamera.FindCameraForLayer(Shared), "re-sorted at its start");
            UICamera shallower = UICam("shallower", -4f, 1 << Shared);
            Frames(1);
            Assert.AreSame(deeper, UICamera.FindCameraForLayer(Shared));
            Assert.AreEqual(1, UICamera.CompareFunc(shallower, deeper));
            Assert.AreEqual(-1, UICamera.CompareFunc(deeper, shallower));
            Assert.AreEqual(0, UICamera.CompareFunc(first, first));
        }
    }
}
