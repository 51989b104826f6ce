using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Network.Destroy with a game object: a null or destroyed one is nothing to do, one without a
    // network view is an error on it; neither reaches the network manager.
    [TestFixture]
    public class NetworkDestroyTests : SceneFixture
    {
        const string kNoView = "Couldn't destroy game object because no network view is attached to it.";

        [Test]
        public void ANullOrDestroyedGameObjectIsNothingToDo()
        {
            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            using (var console = new ConsoleCapture())
            {
                Network.Destroy((GameObject)null);
                Network.Destroy(gone);
                StringAssert.DoesNotContain(kNoView, console.Text);
            }
        }

        [Test]
        public void AGameObjectWithoutANetworkViewIsAnErrorAndStays()
        {
            GameObject plain = Make("Plain", typeof(BoxCollider));
            Assert.IsNull(plain.networkView);
            using (var console = new ConsoleCapture())
            {
                Network.Destroy(plain);
                StringAssert.Contains(kNoView, console.Text);
            }
            Assert.IsTrue(plain != null);
            Assert.IsNotNull(plain.GetComponent<BoxCollider>());
        }
    }
}
