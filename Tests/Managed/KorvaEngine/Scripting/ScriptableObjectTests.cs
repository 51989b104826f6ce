using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    public class NewedData : ScriptableObject
    {
        public int value = 7;
    }

    [EditModeScript]
    public class MarkedScript : MonoBehaviour
    {
    }

    public class DerivedMarkedScript : MarkedScript
    {
    }

    // A script's new of a ScriptableObject class, SetDirty, and the edit-mode marker.
    [TestFixture]
    public class ScriptableObjectTests
    {
        static List<string> Warnings(Action action)
        {
            var warnings = new List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Warning)
                    warnings.Add(condition);
            };
            Application.RegisterLogCallback(handler);
            try
            {
                action();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            return warnings;
        }

        [Test]
        public void NewMakesTheEngineObjectWithAWarningAndCreateInstanceWithout()
        {
            NewedData made = null;
            List<string> warnings = Warnings(() => made = new NewedData());
            CollectionAssert.AreEqual(new[] { "KorvaEngine.Tests.NewedData must be instantiated using the ScriptableObject.CreateInstance method instead of new NewedData." },
                                      warnings);
            Assert.IsTrue(made != null, "the object has its engine peer");
            Assert.AreNotEqual(0, made.GetInstanceID());
            Assert.AreEqual(7, made.value, "the field initialisers ran once");
            made.SetDirty();
            Assert.AreEqual(1, Resources.FindObjectsOfTypeAll(typeof(NewedData)).Length);

            NewedData created = null;
            Assert.IsEmpty(Warnings(() => created = ScriptableObject.CreateInstance<NewedData>()));
            Assert.IsTrue(created != null);
            Assert.AreEqual(2, Resources.FindObjectsOfTypeAll(typeof(NewedData)).Length);

            Object.DestroyImmediate(made);
            Object.DestroyImmediate(created);
            Assert.Throws<NullReferenceException>(delegate { made.SetDirty(); });
        }

        [Test]
        public void TheEditModeMarkerCountsOnTheClassOrABaseBelowMonoBehaviour()
        {
            MethodInfo check = typeof(ScriptableObject).Assembly.GetType("KorvaEngine.AttributeHelperEngine")
                                   .GetMethod("CheckIsEditorScript", BindingFlags.NonPublic | BindingFlags.Static);
            Assert.IsNotNull(check);
            var cases = new[]
            {
                new { type = typeof(MarkedScript), expected = true },
                new { type = typeof(DerivedMarkedScript), expected = true },
                new { type = typeof(NewedData), expected = false },
                new { type = typeof(MonoBehaviour), expected = false },
                new { type = (Type)null, expected = false },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, (bool)check.Invoke(null, new object[] { c.type }), c.type != null ? c.type.Name : "null");
        }
    }
}
