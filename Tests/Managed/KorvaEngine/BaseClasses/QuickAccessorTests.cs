using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The quick component accessors of GameObject and Component: which class each finds, derived
    // or exact, and null where the game object has none.
    [TestFixture]
    public class QuickAccessorTests : SceneFixture
    {
        class Accessor
        {
            public string name;
            public Func<GameObject, Component> onGameObject;
            public Func<Component, Component> onComponent;
        }

        static Accessor A(string name, Func<GameObject, Component> onGameObject, Func<Component, Component> onComponent)
        {
            return new Accessor { name = name, onGameObject = onGameObject, onComponent = onComponent };
        }

        static readonly Accessor[] kAccessors =
        {
            A("rigidbody", g => g.rigidbody, c => c.rigidbody),
            A("camera", g => g.camera, c => c.camera),
            A("light", g => g.light, c => c.light),
            A("animation", g => g.animation, c => c.animation),
            A("constantForce", g => g.constantForce, c => c.constantForce),
            A("renderer", g => g.renderer, c => c.renderer),
            A("audio", g => g.audio, c => c.audio),
            A("guiText", g => g.guiText, c => c.guiText),
            A("networkView", g => g.networkView, c => c.networkView),
            A("guiElement", g => g.guiElement, c => c.guiElement),
            A("guiTexture", g => g.guiTexture, c => c.guiTexture),
            A("collider", g => g.collider, c => c.collider),
            A("hingeJoint", g => g.hingeJoint, c => c.hingeJoint),
            A("particleEmitter", g => g.particleEmitter, c => c.particleEmitter),
            A("particleSystem", g => g.particleSystem, c => c.particleSystem),
        };

        static Accessor Find(string name)
        {
            foreach (Accessor accessor in kAccessors)
                if (accessor.name == name)
                    return accessor;
            throw new ArgumentException(name);
        }

        [Test]
        public void AnEmptyGameObjectAnswersNullForEveryAccessor()
        {
            GameObject bare = Make("Bare");
            foreach (Accessor accessor in kAccessors)
            {
                Assert.IsNull(accessor.onGameObject(bare), accessor.name);
                Assert.IsNull(accessor.onComponent(bare.transform), accessor.name);
            }
        }

        [Test]
        public void EachAccessorFindsItsClassOrADerivedOne()
        {
            // The component added, the accessors that must find it, and whether it brings a
            // required rigidbody along; the other accessors must answer null.
            var cases = new[]
            {
                new { added = typeof(Rigidbody), finds = new[] { "rigidbody" }, bringsRigidbody = false },
                new { added = typeof(Camera), finds = new[] { "camera" }, bringsRigidbody = false },
                new { added = typeof(Light), finds = new[] { "light" }, bringsRigidbody = false },
                new { added = typeof(Animation), finds = new[] { "animation" }, bringsRigidbody = false },
                new { added = typeof(ConstantForce), finds = new[] { "constantForce" }, bringsRigidbody = true },
                new { added = typeof(MeshRenderer), finds = new[] { "renderer" }, bringsRigidbody = false },
                new { added = typeof(AudioSource), finds = new[] { "audio" }, bringsRigidbody = false },
                new { added = typeof(GUIText), finds = new[] { "guiText", "guiElement" }, bringsRigidbody = false },
                new { added = typeof(GUITexture), finds = new[] { "guiTexture", "guiElement" }, bringsRigidbody = false },
                new { added = typeof(BoxCollider), finds = new[] { "collider" }, bringsRigidbody = false },
                new { added = typeof(SphereCollider), finds = new[] { "collider" }, bringsRigidbody = false },
                new { added = typeof(HingeJoint), finds = new[] { "hingeJoint" }, bringsRigidbody = true },
            };
            foreach (var c in cases)
            {
                GameObject made = Make("With" + c.added.Name, c.added);
                Component added = made.GetComponent(c.added);
                Assert.IsNotNull(added, c.added.Name);
                foreach (Accessor accessor in kAccessors)
                {
                    bool expected = Array.IndexOf(c.finds, accessor.name) >= 0;
                    bool required = c.bringsRigidbody && accessor.name == "rigidbody";
                    Component viaGameObject = accessor.onGameObject(made);
                    Component viaComponent = accessor.onComponent(made.transform);
                    string what = c.added.Name + "." + accessor.name;
                    if (!expected && !required)
                    {
                        Assert.IsNull(viaGameObject, what);
                        Assert.IsNull(viaComponent, what);
                    }
                    else if (required)
                    {
                        Assert.IsInstanceOf<Rigidbody>(viaGameObject, what);
                        Assert.AreSame(viaGameObject, viaComponent, what);
                    }
                    else
                    {
                        Assert.AreSame(added, viaGameObject, what);
                        Assert.AreSame(added, viaComponent, what);
                    }
                }
            }
        }

        [Test]
        public void TheFirstMatchingComponentIsReturnedOnInactiveObjectsToo()
        {
            GameObject made = Make("Two", typeof(BoxCollider), typeof(SphereCollider));
            made.SetActive(false);
            Assert.IsInstanceOf<BoxCollider>(made.collider);
            Assert.IsInstanceOf<BoxCollider>(made.GetComponent<SphereCollider>().collider);
            Assert.AreSame(made.GetComponent<BoxCollider>(), Find("collider").onComponent(made.transform));
        }

        [Test]
        public void ADestroyedComponentRaisesNullReferenceException()
        {
            GameObject made = Make("Doomed", typeof(Light));
            Light light = made.light;
            Object.DestroyImmediate(light);
            Assert.IsNull(made.light);
            Assert.Throws<NullReferenceException>(delegate { Component found = light.light; });
            Assert.Throws<NullReferenceException>(delegate { Component found = light.renderer; });
        }
    }
}
