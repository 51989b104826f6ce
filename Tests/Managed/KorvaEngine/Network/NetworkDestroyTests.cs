using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Network.Destroy with a game object: a null or destroyed one is nothing to do, one without a
    // network view is an error on it; neither reaches the network manager. One whose view has no
    // identifier yet is destroyed alone, also on a peer that is not connected.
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

        [Test]
        public void AGameObjectWithANetworkViewIsDestroyedUnconnected()
        {
            GameObject crate = Make("Crate", typeof(NetworkView));
            Assert.IsNotNull(crate.networkView);
            Assert.IsFalse(Network.isServer || Network.isClient);
            using (var console = new ConsoleCapture())
            {
                Network.Destroy(crate);
                StringAssert.DoesNotContain("not found", console.Text);
            }
            // Its behaviours stop at once; the object goes at the next delayed-call point.
            Assert.IsFalse(crate.networkView.enabled);
        }

        // A view is given its identifier only when the game is networked: until then two views
        // share the unassigned one, and each object given to Network.Destroy is the one that goes.
        [Test]
        public void OnlyTheGivenObjectGoesWhileItsViewHasNoIdentifier()
        {
            GameObject first = Make("First", typeof(NetworkView));
            GameObject second = Make("Second", typeof(NetworkView));
            Assert.AreEqual(NetworkViewID.unassigned, first.networkView.viewID);
            Assert.AreEqual(NetworkViewID.unassigned, second.networkView.viewID);
            using (var console = new ConsoleCapture())
            {
                Network.Destroy(second);
                StringAssert.DoesNotContain("not found", console.Text);
            }
            Assert.IsFalse(second.networkView.enabled);
            Assert.IsTrue(first.networkView.enabled);
            // No view is found by the unassigned identifier: it names none of them.
            using (new ConsoleCapture())
                Assert.IsNull(NetworkView.Find(NetworkViewID.unassigned));
            Network.Destroy(NetworkViewID.unassigned);
            Assert.IsTrue(first.networkView.enabled);
        }
    }
}
