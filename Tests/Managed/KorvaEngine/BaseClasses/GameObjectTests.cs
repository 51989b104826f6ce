using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Creating game objects, adding and removing components, activation, tags and finding by name.
    [TestFixture]
    public class GameObjectTests : SceneFixture
    {
        [Test]
        public void ANewGameObjectIsActiveNamedAndHasATransform()
        {
            GameObject unnamed = Make(null);
            Assert.AreEqual("New Game Object", unnamed.name);
            Assert.IsTrue(unnamed.activeSelf);
            Assert.IsNotNull(unnamed.transform);
            Assert.AreSame(unnamed.transform, unnamed.GetComponent<Transform>());
            Assert.AreEqual(unnamed.GetInstanceID(), unnamed.transform.gameObject.GetInstanceID());
        }

        [Test]
        public void ComponentsGivenToTheConstructorAreAddedInOrderAndAwakeAtOnce()
        {
            GameObject made = Make("Made", typeof(MessageReceiver), typeof(PlainScript));
            Assert.AreEqual("Awake:Made OnEnable:Made", CallLog.Take());
            Component[] components = made.GetComponents(typeof(Component));
            Assert.AreEqual(3, components.Length);
            Assert.IsInstanceOf<Transform>(components[0]);
            Assert.IsInstanceOf<MessageReceiver>(components[1]);
            Assert.IsInstanceOf<PlainScript>(components[2]);
        }

        [Test]
        public void AddComponentRefusalsGiveNull()
        {
            GameObject made = Make("Refusals");
            Assert.IsNull(made.AddComponent(typeof(Transform)), "a second Transform");
            Assert.IsNull(made.AddComponent("NoSuchComponentClass"));
            Assert.IsNull(made.AddComponent("GameObject"), "not a component");
            Assert.IsNull(made.AddComponent(typeof(Behaviour)), "abstract");
            Assert.AreEqual(1, made.GetComponents(typeof(Component)).Length);
            // A class that is no component leaves no object behind (no script record for it).
            int objects = Resources.FindObjectsOfTypeAll(typeof(Object)).Length;
            Assert.IsNull(made.AddComponent(typeof(string)), "no component");
            Assert.AreEqual(objects, Resources.FindObjectsOfTypeAll(typeof(Object)).Length);
            // Scripts may be added more than once.
            Assert.IsNotNull(made.AddComponent<PlainScript>());
            Assert.IsNotNull(made.AddComponent<PlainScript>());
            Assert.AreEqual(2, made.GetComponents<PlainScript>().Length);
        }

        [Test]
        public void AddComponentByNameTakesEngineAndScriptClasses()
        {
            GameObject made = Make("ByName");
            made.AddComponent<PlainScript>();
            Assert.IsInstanceOf<PlainScript>(made.AddComponent("PlainScript"));
            Assert.AreEqual(2, made.GetComponents<PlainScript>().Length);
        }

        [Test]
        public void AddComponentByNameFindsALoadedScriptClassWithoutAScriptAsset()
        {
            GameObject made = Make("ByNameOnly");
            CallLog.Take();
            Assert.IsInstanceOf<AddedOnlyByName>(made.AddComponent("KorvaEngine.Tests.AddedOnlyByName"));
            Assert.IsInstanceOf<GlobalAddedOnlyByName>(made.AddComponent("GlobalAddedOnlyByName"));
            Assert.AreEqual("Awake:KorvaEngine.Tests.AddedOnlyByName Awake:GlobalAddedOnlyByName", CallLog.Take(),
                            "both awake before AddComponent returns");
            // The script asset made for the first add serves the next one by its bare name too.
            Assert.IsInstanceOf<AddedOnlyByName>(made.AddComponent("AddedOnlyByName"));
            Assert.AreEqual(2, made.GetComponents<AddedOnlyByName>().Length);
        }

        [Test]
        public void AddComponentByNameReportsANameThatIsNoScriptClass()
        {
            GameObject made = Make("NotScripts");
            string[] names = { "KorvaEngine.Tests.NoSuchScript", "KorvaEngine.Tests.GameObjectTests", "System.String" };
            foreach (string name in names)
            {
                using (var console = new ConsoleCapture())
                {
                    Assert.IsNull(made.AddComponent(name), name);
                    // The message names the class without the engine's namespace prefix.
                    StringAssert.Contains("Can't add component because class '" + name.Replace("KorvaEngine.", "") + "' doesn't exist!",
                                          console.Text, name);
                }
            }
            Assert.AreEqual(1, made.GetComponents(typeof(Component)).Length);
        }

        [Test]
        public void AScriptThatDestroysItsGameObjectWhileBeingAddedGivesNull()
        {
            GameObject made = Make("Doomed");
            Assert.IsNull(made.AddComponent<SelfDestroyingOnAwake>());
            Assert.IsTrue(made == null);
        }

        [Test]
        public void TheTransformCannotBeDestroyedButAScriptCan()
        {
            GameObject made = Make("Removal", typeof(PlainScript));
            Transform transform = made.transform;
            Object.DestroyImmediate(transform);
            Assert.IsTrue(transform != null);
            Object.DestroyImmediate(made.GetComponent<PlainScript>());
            Assert.IsNull(made.GetComponent<PlainScript>());
        }

        [Test]
        public void DeclaredRequirementsAreAddedFirstAndKeepTheirLastComponent()
        {
            // A required script class is added only when it has a script asset: adding it once makes one.
            Make("Script owner").AddComponent<PlainScript>();
            GameObject made = Make("Needs");
            made.AddComponent<NeedsPlainScript>();
            Component[] components = made.GetComponents(typeof(MonoBehaviour));
            Assert.AreEqual(2, components.Length);
            Assert.IsInstanceOf<PlainScript>(components[0]);
            Assert.IsInstanceOf<NeedsPlainScript>(components[1]);

            PlainScript first = (PlainScript)components[0];
            Object.DestroyImmediate(first);
            Assert.IsTrue(first != null, "the only PlainScript stays");
            PlainScript second = made.AddComponent<PlainScript>();
            Object.DestroyImmediate(first);
            Assert.IsTrue(first == null, "another one satisfies the requirement");
            Assert.IsTrue(second != null);
        }

        [Test]
        public void ActiveStateOfAChildFollowsItsParent()
        {
            GameObject parent = Make("Parent");
            GameObject child = MakeChild(parent, "Child");
            parent.SetActive(false);
            Assert.IsFalse(parent.activeSelf);
            Assert.IsFalse(parent.activeInHierarchy);
            Assert.IsTrue(child.activeSelf);
            Assert.IsFalse(child.activeInHierarchy);
            Assert.IsFalse(child.transform.active);
            parent.SetActiveRecursively(true);
            Assert.IsTrue(child.activeInHierarchy);
        }

        [Test]
        public void IsStaticReadsFalseAfterBeingSet()
        {
            GameObject made = Make("Static");
            made.isStatic = true;
            Assert.IsFalse(made.isStatic);
            Assert.IsFalse(made.isStaticBatchable);
        }

        [Test]
        public void TagsByName()
        {
            GameObject player = Make("Tagged");
            Assert.AreEqual("Untagged", player.tag);
            player.tag = "Player";
            Assert.IsTrue(player.CompareTag("Player"));
            Assert.IsTrue(player.transform.CompareTag("Player"));
            Assert.AreSame(player, GameObject.FindWithTag("Player"));
            Assert.AreEqual(new GameObject[] { player }, GameObject.FindGameObjectsWithTag("Player"));
            Assert.AreEqual(0, GameObject.FindGameObjectsWithTag("Untagged").Length);
        }

        [Test]
        public void UndefinedTagsRaiseKorvaException()
        {
            GameObject made = Make("Tags");
            KorvaException raised = Assert.Throws<KorvaException>(delegate { made.CompareTag("NoSuchTag"); });
            Assert.AreEqual("Tag: NoSuchTag is not defined!", raised.Message);
            Assert.Throws<KorvaException>(delegate { made.tag = "NoSuchTag"; });
            Assert.Throws<KorvaException>(delegate { GameObject.FindGameObjectsWithTag("NoSuchTag"); });
        }

        [Test]
        public void LayersOutsideTheRangeAreRefused()
        {
            GameObject made = Make("Layers");
            made.layer = 5;
            made.layer = 32;
            Assert.AreEqual(5, made.layer);
        }

        [Test]
        public void FindByNameAndPath()
        {
            GameObject root = Make("FindRoot");
            GameObject child = MakeChild(root, "FindChild");
            GameObject near = MakeChild(root, "2");
            Make("FindRoot2");
            Assert.AreSame(root, GameObject.Find("FindRoot"));
            Assert.AreSame(root, GameObject.Find("/FindRoot"));
            Assert.AreSame(child, GameObject.Find("FindRoot/FindChild"));
            Assert.AreSame(child, GameObject.Find("FindChild"));
            Assert.IsNull(GameObject.Find("/FindChild"), "a leading slash asks for a root");
            // The name must be a whole path step: FindRoot's child "2" is not "FindRoot2".
            Assert.AreNotSame(near, GameObject.Find("FindRoot2"));
            Assert.AreEqual("FindRoot2", GameObject.Find("FindRoot2").name);
            child.SetActive(false);
            Assert.IsNull(GameObject.Find("FindRoot/FindChild"));
            Assert.IsNull(GameObject.Find(""));
        }

        [Test]
        public void MembersOfADestroyedGameObjectRaiseNullReferenceException()
        {
            GameObject made = Make("Gone");
            Object.DestroyImmediate(made);
            Assert.Throws<NullReferenceException>(delegate { made.SetActive(true); });
            Assert.Throws<NullReferenceException>(delegate { made.AddComponent<PlainScript>(); });
            Assert.Throws<NullReferenceException>(delegate { made.GetComponent(typeof(Transform)); });
        }
    }
}
