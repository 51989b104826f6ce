using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class ColliderApiTests : SceneFixture
    {
        [Test]
        public void ReadingMaterialDetachesOnlyThatColliderFromTheSharedOne()
        {
            PhysicMaterial shared = new PhysicMaterial("Lane Oil");
            shared.dynamicFriction = 0.05f;
            Collider first = Make("First", typeof(BoxCollider)).GetComponent<Collider>();
            Collider second = Make("Second", typeof(SphereCollider)).GetComponent<Collider>();
            first.sharedMaterial = shared;
            second.sharedMaterial = shared;

            PhysicMaterial own = first.material;
            Assert.IsFalse(own == shared);
            Assert.AreEqual("Lane Oil (Instance)", own.name);
            Assert.AreEqual(0.05f, own.dynamicFriction, 1e-6f);
            Assert.IsTrue(own == first.material, "a second read gives the same copy");
            Assert.IsTrue(own == first.sharedMaterial);
            Assert.IsTrue(shared == second.sharedMaterial, "the other collider keeps the shared material");
            Assert.AreEqual("Lane Oil", shared.name);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(shared);
        }

        [Test]
        public void SharedMaterialNeverMakesOne()
        {
            Collider bare = Make("Bare", typeof(BoxCollider)).GetComponent<Collider>();
            Assert.IsNull(bare.sharedMaterial);
            Assert.IsNull(bare.sharedMaterial);
            PhysicMaterial made = bare.material;
            Assert.AreEqual("Default (Instance)", made.name);
            Assert.IsTrue(made == bare.material);
            Assert.IsTrue(made == bare.sharedMaterial);
            Object.DestroyImmediate(made);
        }

        [Test]
        public void ColliderRaycastGivesBackTheColliderItWasAskedOn()
        {
            Collider target = Make("Target", typeof(BoxCollider)).GetComponent<Collider>();
            RaycastHit hit;
            Assert.IsTrue(target.Raycast(new Ray(new Vector3(0, 0, -5), Vector3.forward), out hit, 100f));
            Assert.IsTrue(object.ReferenceEquals(target, hit.collider));
            Assert.AreEqual(4.5f, hit.distance, 1e-4f);
            Assert.IsFalse(target.Raycast(new Ray(new Vector3(0, 5, -5), Vector3.forward), out hit, 100f));
            Assert.IsNull(hit.collider);
            // Only this collider's shape counts: one standing in front is passed through.
            Make("Screen", typeof(BoxCollider)).transform.position = new Vector3(0, 0, -2);
            Assert.IsTrue(target.Raycast(new Ray(new Vector3(0, 0, -5), Vector3.forward), out hit, 100f));
            Assert.AreEqual(4.5f, hit.distance, 1e-4f);
        }
    }
}
