using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Engine objects' null semantics for wrappers that stand for no engine object.
    [TestFixture]
    public class ObjectTests
    {
        sealed class Script : MonoBehaviour
        {
        }

        [Test]
        public void AWrapperWithoutEngineObjectEqualsNull()
        {
            KorvaEngine.Object unattached = new Script();
            Assert.IsTrue(unattached == null);
            Assert.IsFalse(unattached != null);
            Assert.IsFalse(unattached);
            Assert.IsTrue(unattached.Equals(null));
            Assert.AreEqual(0, unattached.GetInstanceID());
        }

        [Test]
        public void TwoDeadWrappersAreEqual()
        {
            Assert.IsTrue(new Script() == new Script());
        }

        [Test]
        public void EqualsTreatsOtherObjectsAsNull()
        {
            Assert.IsTrue(new Script().Equals("text"));
        }

        [Test]
        public void NameOfADeadWrapperRaisesNullReferenceException()
        {
            KorvaEngine.Object unattached = new Script();
            Assert.Throws<NullReferenceException>(delegate { string name = unattached.name; });
            Assert.Throws<NullReferenceException>(delegate { unattached.name = "x"; });
        }

        [Test]
        public void InstanceCallsOnANullReferenceRaiseNullReferenceException()
        {
            Component missing = null;
            Assert.Throws<NullReferenceException>(delegate { GameObject owner = missing.gameObject; });
        }

        [Test]
        public void ADeadWrapperPrintsAsNullAndDestroyingItDoesNothing()
        {
            KorvaEngine.Object unattached = new Script();
            Assert.AreEqual("null", unattached.ToString());
            KorvaEngine.Object.Destroy(unattached);
            KorvaEngine.Object.DestroyImmediate(unattached);
            KorvaEngine.Object.Destroy(null);
        }

        [Test]
        public void ADeadBehaviourHasNoGameObject()
        {
            Behaviour unattached = new Script();
            Assert.Throws<NullReferenceException>(delegate { bool enabled = unattached.enabled; });
        }

        [Test]
        public void KorvaExceptionIsAnException()
        {
            Assert.IsInstanceOf<Exception>(new KorvaException("misuse"));
            Assert.AreEqual("misuse", new KorvaException("misuse").Message);
        }
    }
}
