using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Transforms moved, turned, parented and searched from scripts.
    [TestFixture]
    public class TransformTests
    {
        const float s = 0.70710678f;
        readonly List<GameObject> m_Created = new List<GameObject>();

        Transform New(string name)
        {
            GameObject gameObject = new GameObject(name);
            m_Created.Add(gameObject);
            return gameObject.GetComponent<Transform>();
        }

        Transform New(string name, Transform parent)
        {
            Transform transform = New(name);
            transform.parent = parent;
            return transform;
        }

        [TearDown]
        public void DestroyCreated()
        {
            foreach (GameObject gameObject in m_Created)
                KorvaEngine.Object.DestroyImmediate(gameObject);
            m_Created.Clear();
        }

        // Within a few units in the last place of angles in degrees.
        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.IsTrue((expected - actual).magnitude < 1e-4f, "expected " + expected.ToString("F6") + ", got " + actual.ToString("F6"));
        }

        static void AssertSameRotation(Quaternion expected, Quaternion actual)
        {
            Assert.IsTrue(expected == actual, "expected " + expected.ToString("F6") + ", got " + actual.ToString("F6"));
        }

        [Test]
        public void TranslateMovesAlongOwnAxesByDefaultAndAlongTheWorldsOtherwise()
        {
            Transform turned = New("Turned");
            turned.rotation = Quaternion.Euler(0f, 90f, 0f);
            turned.Translate(0f, 0f, 1f);
            AssertNear(new Vector3(1f, 0f, 0f), turned.position);
            turned.Translate(new Vector3(0f, 0f, 1f), Space.World);
            AssertNear(new Vector3(1f, 0f, 1f), turned.position);
            turned.Translate(new Vector3(0f, 2f, 0f), (Transform)null);
            AssertNear(new Vector3(1f, 2f, 1f), turned.position);

            Transform reference = New("Reference");
            reference.rotation = Quaternion.Euler(0f, -90f, 0f);
            turned.Translate(0f, 0f, 1f, reference);
            AssertNear(new Vector3(0f, 2f, 1f), turned.position);
        }

        [Test]
        public void RotateTurnsAboutLocalAxesByDefaultAndAboutWorldAxesInWorldSpace()
        {
            Transform self = New("Self");
            self.rotation = Quaternion.Euler(90f, 0f, 0f);
            self.Rotate(0f, 90f, 0f);
            AssertSameRotation(new Quaternion(0.5f, 0.5f, 0.5f, 0.5f), self.rotation);

            Transform world = New("World");
            world.rotation = Quaternion.Euler(90f, 0f, 0f);
            world.Rotate(new Vector3(0f, 90f, 0f), Space.World);
            AssertSameRotation(new Quaternion(0.5f, 0.5f, -0.5f, 0.5f), world.rotation);
        }

        [Test]
        public void AxisRotationsTakeDegreesWhileTheRotateAroundPairTakesRadians()
        {
            Quaternion quarterTurn = new Quaternion(0f, s, 0f, s);
            Transform degrees = New("Degrees");
            degrees.Rotate(Vector3.up, 90f);
            AssertSameRotation(quarterTurn, degrees.rotation);
            Transform world = New("World");
            world.RotateAround(Vector3.up, 1.5707964f);
            AssertSameRotation(quarterTurn, world.rotation);
            Transform local = New("Local");
            local.RotateAroundLocal(Vector3.up, 1.5707964f);
            AssertSameRotation(quarterTurn, local.rotation);
        }

        [Test]
        public void RotateAroundAPointMovesOnACircleAndTurnsByTheSameAngle()
        {
            Transform orbiting = New("Orbiting");
            orbiting.position = new Vector3(3f, 1f, 2f);
            orbiting.RotateAround(new Vector3(2f, 0f, 2f), Vector3.up, 90f);
            AssertNear(new Vector3(2f, 1f, 1f), orbiting.position);
            AssertSameRotation(new Quaternion(0f, s, 0f, s), orbiting.rotation);
        }

        [Test]
        public void LookAtItsOwnPositionChangesNothingAndStraightUpTurnsForwardOntoUp()
        {
            Transform looking = New("Looking");
            looking.position = new Vector3(1f, 1f, 1f);
            Quaternion before = Quaternion.Euler(10f, 20f, 30f);
            looking.rotation = before;
            looking.LookAt(new Vector3(1f, 1f, 1f));
            AssertSameRotation(before, looking.rotation);

            looking.LookAt(new Vector3(1f, 6f, 1f));
            AssertSameRotation(new Quaternion(-s, 0f, 0f, s), looking.rotation);
            AssertNear(Vector3.up, looking.forward);

            Transform target = New("Target");
            target.position = new Vector3(2f, 1f, 1f);
            looking.LookAt(target);
            AssertNear(Vector3.right, looking.forward);
            AssertNear(Vector3.up, looking.up);
        }

        [Test]
        public void ParentingKeepsTheWorldPoseAndRefusesCycles()
        {
            Transform parent = New("Parent");
            parent.position = new Vector3(5f, 0f, 0f);
            parent.rotation = Quaternion.Euler(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = New("Child");
            child.position = new Vector3(1f, 2f, 3f);
            child.parent = parent;
            Assert.AreSame(parent, child.parent);
            AssertNear(new Vector3(1f, 2f, 3f), child.position);
            AssertNear(new Vector3(1f, 1f, 1f), child.lossyScale);
            AssertNear(new Vector3(-1.5f, 1f, -2f), child.localPosition);

            Transform grandchild = New("Grandchild", child);
            parent.parent = grandchild;
            Assert.IsNull(parent.parent);
            parent.parent = parent;
            Assert.IsNull(parent.parent);
            Assert.AreSame(parent, grandchild.root);
            Assert.AreSame(parent, parent.root);
            Assert.IsTrue(grandchild.IsChildOf(parent) && grandchild.IsChildOf(grandchild));
            Assert.IsFalse(parent.IsChildOf(grandchild));

            child.parent = null;
            Assert.IsNull(child.parent);
            AssertNear(new Vector3(1f, 2f, 3f), child.position);
        }

        [Test]
        public void DetachChildrenLeavesEveryChildARootAtItsWorldPosition()
        {
            Transform parent = New("Parent");
            parent.position = new Vector3(0f, 10f, 0f);
            Transform[] children = {New("A", parent), New("B", parent), New("C", parent)};
            for (int i = 0; i < children.Length; ++i)
                children[i].localPosition = new Vector3(i, 0f, 0f);
            parent.DetachChildren();
            Assert.AreEqual(0, parent.childCount);
            for (int i = 0; i < children.Length; ++i)
            {
                Assert.IsNull(children[i].parent);
                AssertNear(new Vector3(i, 10f, 0f), children[i].position);
            }
        }

        [Test]
        public void DetachChildrenRefusedWhileTheParentDeactivatesLeavesTheChildInPlace()
        {
            Transform parent = New("Parent");
            Transform child = New("Child", parent);
            child.gameObject.AddComponent<DetachingOnDisable>();
            parent.gameObject.SetActive(false);
            Assert.AreSame(parent, child.parent);
            parent.DetachChildren();
            Assert.IsNull(child.parent);
        }

        [Test]
        public void FindWalksRelativePaths()
        {
            Transform root = New("Root");
            Transform a = New("a", root);
            Transform b = New("b", a);
            Transform deep = New("x", b);
            New("b", root);
            Assert.AreSame(b, root.Find("a/b"));
            Assert.AreSame(deep, root.Find("a/b/x"));
            Assert.AreSame(root, a.Find(".."));
            Assert.AreSame(b, b.Find("../b"));
            Assert.IsNull(root.Find("x"));
            Assert.IsNull(root.Find(".."));
            Assert.AreSame(a, root.FindChild("a"));
        }

        [Test]
        public void SiblingsOfTheSameNameAreAllTriedForTheRestOfThePath()
        {
            Transform root = New("Root");
            New("twin", root);
            Transform second = New("twin", root);
            Transform leaf = New("leaf", second);
            Assert.AreSame(leaf, root.Find("twin/leaf"));
        }

        [Test]
        public void ChangesSetHasChangedAfterAScriptClearedIt()
        {
            Transform moved = New("Moved");
            moved.hasChanged = false;
            Assert.IsFalse(moved.hasChanged);
            moved.position = new Vector3(0f, 1f, 0f);
            Assert.IsTrue(moved.hasChanged);
        }

        [Test]
        public void EnumerationYieldsTheChildrenInOrderAndIndicesOutsideThemRaise()
        {
            Transform parent = New("Parent");
            Transform[] children = {New("A", parent), New("B", parent), New("C", parent)};
            List<Transform> seen = new List<Transform>();
            foreach (Transform child in parent)
                seen.Add(child);
            CollectionAssert.AreEqual(children, seen);
            Assert.AreEqual(3, parent.GetChildCount());

            KorvaException raised = Assert.Throws<KorvaException>(delegate { parent.GetChild(3); });
            Assert.AreEqual("Transform child out of bounds", raised.Message);
            Assert.Throws<KorvaException>(delegate { parent.GetChild(-1); });
            IEnumerator enumerator = parent.GetEnumerator();
            Assert.Throws<KorvaException>(delegate { object current = enumerator.Current; });

            // Children added during the enumeration are seen.
            IEnumerator growing = parent.GetEnumerator();
            int count = 0;
            while (growing.MoveNext())
            {
                if (++count == 3)
                    New("D", parent);
            }
            Assert.AreEqual(4, count);
        }

        [Test]
        public void PointsAndDirectionsConvertThroughTheHierarchy()
        {
            Transform parent = New("Parent");
            parent.position = new Vector3(1f, 0f, 0f);
            parent.rotation = Quaternion.Euler(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = New("Child", parent);
            child.localPosition = new Vector3(0f, 0f, 1f);

            AssertNear(new Vector3(3f, 0f, 0f), child.position);
            AssertNear(new Vector3(3f, 0f, 0f), parent.TransformPoint(0f, 0f, 1f));
            AssertNear(new Vector3(0f, 0f, 1f), parent.InverseTransformPoint(new Vector3(3f, 0f, 0f)));
            AssertNear(new Vector3(1f, 0f, 0f), parent.TransformDirection(Vector3.forward));
            AssertNear(Vector3.forward, parent.InverseTransformDirection(1f, 0f, 0f));

            Matrix4x4 localToWorld = parent.localToWorldMatrix;
            Assert.AreEqual(1f, localToWorld.m03);
            AssertNear(parent.TransformPoint(new Vector3(1f, 2f, 3f)), localToWorld.MultiplyPoint(new Vector3(1f, 2f, 3f)));
            Assert.IsTrue(parent.worldToLocalMatrix * localToWorld == Matrix4x4.identity);

            Transform flat = New("Flat");
            flat.localScale = new Vector3(1f, 0f, 1f);
            AssertNear(new Vector3(4f, 0f, 6f), flat.InverseTransformPoint(new Vector3(4f, 5f, 6f)));
        }

        [Test]
        public void EulerAnglesAreDegreesInTheirRanges()
        {
            Transform turned = New("Turned");
            turned.eulerAngles = new Vector3(0f, -90f, 0f);
            AssertNear(new Vector3(0f, 270f, 0f), turned.eulerAngles);
            turned.localEulerAngles = new Vector3(0f, 0f, -10f);
            AssertNear(new Vector3(0f, 0f, 350f), turned.localEulerAngles);
            turned.forward = Vector3.right;
            AssertNear(new Vector3(0f, 90f, 0f), turned.eulerAngles);
            turned.up = Vector3.forward;
            AssertNear(Vector3.forward, turned.up);
            turned.right = Vector3.up;
            AssertNear(Vector3.up, turned.right);
        }

        [Test]
        public void ARotationIsNormalizedAndAVanishingOneBecomesTheIdentity()
        {
            Transform turned = New("Turned");
            turned.rotation = new Quaternion(0f, 0f, 0f, 2f);
            Assert.AreEqual(1f, turned.rotation.w);
            turned.localRotation = new Quaternion(0f, 0f, 1e-6f, 0f);
            Assert.AreEqual(Quaternion.identity, turned.localRotation);
        }

        [Test]
        public void ANullOrDestroyedTransformRaisesNullReferenceException()
        {
            Transform missing = null;
            Assert.Throws<NullReferenceException>(delegate { Vector3 position = missing.position; });
            Transform destroyed = New("Destroyed");
            KorvaEngine.Object.DestroyImmediate(destroyed.gameObject);
            Assert.Throws<NullReferenceException>(delegate { Vector3 position = destroyed.position; });
            Assert.Throws<NullReferenceException>(delegate { destroyed.Translate(Vector3.up); });
            Transform alive = New("Alive");
            Assert.Throws<NullReferenceException>(delegate { alive.IsChildOf(null); });
            Assert.Throws<NullReferenceException>(delegate { alive.IsChildOf(destroyed); });
        }
    }
}
