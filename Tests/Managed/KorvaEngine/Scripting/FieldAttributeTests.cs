using System;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The attributes scripts put on their fields to say how they are shown: what each keeps, as
    // a script reads it back from its own field.
    [TestFixture]
    public class FieldAttributeTests
    {
        class Marked
        {
#pragma warning disable 0649
            [Range(5, -1)] public float reversed;
            [Range(0, 1)] public int fraction;
            [Multiline] public string note;
            [Multiline(-2)] public string odd;
            [Property] public int plain;
#pragma warning restore 0649
        }

        static T On<T>(string field) where T : Attribute
        {
            object[] found = typeof(Marked).GetField(field).GetCustomAttributes(typeof(T), false);
            Assert.AreEqual(1, found.Length, field);
            return (T)found[0];
        }

        [Test]
        public void EachAttributeKeepsWhatTheScriptGaveIt()
        {
            RangeAttribute reversed = On<RangeAttribute>("reversed");
            Assert.AreEqual(5f, reversed.min, "the ends stay in their order");
            Assert.AreEqual(-1f, reversed.max);
            Assert.AreEqual(1f, On<RangeAttribute>("fraction").max);
            Assert.AreEqual(3, On<MultilineAttribute>("note").lines);
            Assert.AreEqual(-2, On<MultilineAttribute>("odd").lines);
            Assert.IsNotNull(On<PropertyAttribute>("plain"));
        }

        [Test]
        public void TheAttributesAreAttributesWithTheirFieldsInOrder()
        {
            foreach (Type type in new[] { typeof(PropertyAttribute), typeof(RangeAttribute), typeof(MultilineAttribute) })
                Assert.AreEqual(typeof(Attribute), type.BaseType, type.Name);
            const BindingFlags instance = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            Assert.AreEqual(0, typeof(PropertyAttribute).GetFields(instance).Length);
            FieldInfo[] range = typeof(RangeAttribute).GetFields(instance);
            Array.Sort(range, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
            Assert.AreEqual(2, range.Length);
            Assert.AreEqual(typeof(float), range[0].FieldType);
            Assert.AreEqual("min", range[0].Name);
            Assert.AreEqual("max", range[1].Name);
            FieldInfo[] multiline = typeof(MultilineAttribute).GetFields(instance);
            Assert.AreEqual(1, multiline.Length);
            Assert.AreEqual(typeof(int), multiline[0].FieldType);
        }
    }
}
