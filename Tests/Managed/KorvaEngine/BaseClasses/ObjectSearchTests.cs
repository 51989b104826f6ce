using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Cloning, finding loaded objects by type, hide flags and unloading.
    [TestFixture]
    public class ObjectSearchTests : SceneFixture
    {
        [Test]
        public void InstantiateCopiesTheHierarchyAndNamesTheCopy()
        {
            GameObject pin = Make("Pin", typeof(MessageReceiver));
            MakeChild(pin, "Head");
            CallLog.Take();
            GameObject copy = (GameObject)Object.Instantiate(pin);
            Assert.AreEqual("Pin(Clone)", copy.name);
            Assert.AreEqual("Pin(Clone)(Clone)", Object.Instantiate(copy).name);
            Assert.AreEqual("Awake:Pin(Clone) OnEnable:Pin(Clone) Awake:Pin(Clone)(Clone) OnEnable:Pin(Clone)(Clone)",
                            CallLog.Take());
            Assert.AreEqual(1, copy.transform.childCount);
            Assert.AreNotSame(pin.transform.GetChild(0), copy.transform.GetChild(0));

            MessageReceiver copiedScript = (MessageReceiver)Object.Instantiate(pin.GetComponent<MessageReceiver>());
            Assert.AreEqual("Pin(Clone)", copiedScript.gameObject.name);
            Assert.AreNotSame(pin, copiedScript.gameObject);
            foreach (MessageReceiver found in Object.FindObjectsOfType(typeof(MessageReceiver)))
                Object.DestroyImmediate(found.gameObject);
        }

        // List templates are kept hidden: their copies stay hidden, and asleep, until shown.
        [Test]
        public void AnInactiveTemplateGivesAnInactiveCopyThatWakesWhenShown()
        {
            GameObject template = Make("Template", typeof(MessageReceiver));
            MakeChild(template, "Row", typeof(MessageReceiver));
            template.SetActive(false);
            CallLog.Take();
            GameObject copy = (GameObject)Object.Instantiate(template);
            try
            {
                Assert.IsFalse(copy.activeSelf);
                Assert.IsFalse(copy.activeInHierarchy);
                Assert.IsTrue(copy.transform.GetChild(0).gameObject.activeSelf, "the child keeps its own state");
                Assert.IsFalse(copy.transform.GetChild(0).gameObject.activeInHierarchy);
                Assert.AreEqual("", CallLog.Take(), "nothing wakes in a hidden copy");
                Assert.IsNull(Object.FindObjectOfType(typeof(MessageReceiver)), "hidden copies are not found");
                copy.SetActive(true);
                Assert.AreEqual("Awake:Template(Clone) OnEnable:Template(Clone) Awake:Row OnEnable:Row", CallLog.Take());
                Assert.IsFalse(template.activeSelf, "the template stays hidden");
            }
            finally
            {
                Object.DestroyImmediate(copy);
            }
        }

        [Test]
        public void InstantiatingNullRaisesArgumentException()
        {
            Assert.Throws<ArgumentException>(delegate { Object.Instantiate(null); });
            Assert.Throws<ArgumentException>(delegate { Object.Instantiate(null, Vector3.zero, Quaternion.identity); });
            GameObject gone = Make("Gone");
            Object.DestroyImmediate(gone);
            Assert.Throws<NullReferenceException>(delegate { Object.Instantiate(gone); });
        }

        [Test]
        public void FindObjectsOfTypeGivesActiveSceneObjectsInInstanceIDOrder()
        {
            GameObject first = Make("First", typeof(MessageReceiver));
            GameObject second = Make("Second", typeof(DerivedReceiver));
            GameObject inactive = Make("Inactive", typeof(MessageReceiver));
            inactive.SetActive(false);

            Object[] found = Object.FindObjectsOfType(typeof(MessageReceiver));
            Assert.AreEqual(typeof(MessageReceiver[]), found.GetType());
            Assert.AreEqual(2, found.Length);
            // Objects made at run time count down from -12, so the later one comes first.
            Assert.AreSame(second.GetComponent<DerivedReceiver>(), found[0]);
            Assert.AreSame(first.GetComponent<MessageReceiver>(), found[1]);
            Assert.AreSame(found[0], Object.FindObjectOfType(typeof(MessageReceiver)));
            Assert.AreEqual(new Object[] { second.GetComponent<DerivedReceiver>() }, Object.FindObjectsOfType(typeof(DerivedReceiver)));
            Assert.AreEqual(3, Resources.FindObjectsOfTypeAll(typeof(MessageReceiver)).Length);
            Assert.IsNull(Object.FindObjectOfType(typeof(PlainScript)));
        }

        [Test]
        public void DontSaveObjectsAreOnlyFoundByFindObjectsOfTypeAll()
        {
            GameObject hidden = Make("Hidden", typeof(PlainScript));
            hidden.hideFlags = HideFlags.DontSave;
            Assert.AreEqual(HideFlags.DontSave, hidden.hideFlags);
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(PlainScript)).Length);
            Assert.AreEqual(1, Resources.FindObjectsOfTypeAll(typeof(PlainScript)).Length);
        }

        [Test]
        public void FindingATypeThatIsNoEngineObjectGivesNull()
        {
            Assert.IsNull(Object.FindObjectsOfType(typeof(string)));
            Assert.IsNull(Object.FindObjectOfType(typeof(string)));
        }

        [Test]
        public void UnloadAssetRefusesSceneObjects()
        {
            GameObject made = Make("Scene", typeof(PlainScript));
            Resources.UnloadAsset(made);
            Resources.UnloadAsset(made.GetComponent<PlainScript>());
            Resources.UnloadAsset(null);
            Assert.IsTrue(made != null);
            Assert.IsNotNull(made.GetComponent<PlainScript>());
        }

        [Test]
        public void DontDestroyOnLoadAcceptsNullAndDeadObjects()
        {
            GameObject gone = Make("Gone");
            Object.DestroyImmediate(gone);
            Object.DontDestroyOnLoad(null);
            Object.DontDestroyOnLoad(gone);
        }
    }
}
