using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // GetComponent and its family by type and by name, on active and inactive hierarchies.
    [TestFixture]
    public class ComponentQueryTests : SceneFixture
    {
        [Test]
        public void GetComponentMatchesScriptSubclassesAndWorksOnInactiveObjects()
        {
            GameObject made = Make("Query", typeof(DerivedReceiver));
            made.SetActive(false);
            Assert.IsInstanceOf<DerivedReceiver>(made.GetComponent<MessageReceiver>());
            Assert.IsInstanceOf<DerivedReceiver>(made.GetComponent(typeof(Behaviour)));
            Assert.IsNull(made.GetComponent<PlainScript>());
            Assert.AreSame(made.GetComponent<DerivedReceiver>(), made.transform.GetComponent<MessageReceiver>());
        }

        [Test]
        public void GetComponentsIsTypedOnlyInItsGenericForm()
        {
            GameObject made = Make("Typed", typeof(MessageReceiver), typeof(DerivedReceiver));
            Component[] untyped = made.GetComponents(typeof(MessageReceiver));
            Assert.AreEqual(typeof(Component[]), untyped.GetType());
            Assert.AreEqual(2, untyped.Length);
            MessageReceiver[] typed = made.GetComponents<MessageReceiver>();
            Assert.AreEqual(typeof(MessageReceiver[]), typed.GetType());
            Assert.AreEqual(typeof(DerivedReceiver[]), made.transform.GetComponents<DerivedReceiver>().GetType());
            Assert.AreEqual(typeof(Component[]), made.transform.GetComponents(typeof(DerivedReceiver)).GetType());
        }

        [Test]
        public void InChildrenQueriesSkipInactiveObjectsUnlessAsked()
        {
            GameObject root = Make("Root", typeof(MessageReceiver));
            GameObject child = MakeChild(root, "Child", typeof(MessageReceiver));
            GameObject grandchild = MakeChild(child, "Grandchild", typeof(MessageReceiver));
            child.SetActive(false);
            Assert.AreEqual(1, root.GetComponentsInChildren<MessageReceiver>().Length);
            Assert.AreEqual(3, root.GetComponentsInChildren<MessageReceiver>(true).Length);
            Assert.AreSame(grandchild.GetComponent<MessageReceiver>(),
                           root.GetComponentsInChildren(typeof(MessageReceiver), true)[2]);
            Assert.IsNull(child.GetComponentInChildren<MessageReceiver>());
            Assert.AreSame(root.GetComponent<MessageReceiver>(), root.GetComponentInChildren<MessageReceiver>());
            root.SetActive(false);
            Assert.AreEqual(0, root.GetComponentsInChildren<MessageReceiver>().Length);
        }

        [Test]
        public void GetComponentByName()
        {
            GameObject made = Make("Named", typeof(DerivedReceiver));
            Assert.AreSame(made.transform, made.GetComponent("Transform"));
            Assert.IsInstanceOf<DerivedReceiver>(made.GetComponent("DerivedReceiver"));
            Assert.IsNull(made.GetComponent("NoSuchClass"));
        }

        [Test]
        public void AComponentGivesItsGameObjectAndTheSameTransformWrapper()
        {
            GameObject made = Make("Owner", typeof(PlainScript));
            PlainScript script = made.GetComponent<PlainScript>();
            Assert.AreSame(made, script.gameObject);
            Assert.AreSame(made.transform, script.transform);
            Assert.AreEqual("Owner (KorvaEngine.Tests.PlainScript)", script.ToString());
            Assert.AreEqual("Owner (KorvaEngine.GameObject)", made.ToString());
        }

        [Test]
        public void ADeadComponentRaisesNullReferenceException()
        {
            GameObject made = Make("Dead", typeof(PlainScript));
            PlainScript script = made.GetComponent<PlainScript>();
            Object.DestroyImmediate(script);
            Assert.Throws<NullReferenceException>(delegate { script.GetComponent(typeof(Transform)); });
            Assert.Throws<NullReferenceException>(delegate { GameObject owner = script.gameObject; });
        }
    }
}
