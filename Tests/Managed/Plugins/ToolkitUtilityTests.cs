using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // A script whose handler hears events; scripts are top-level classes.
    public class ToolkitListener : MonoBehaviour
    {
        public static readonly List<string> Heard = new List<string>();

        public void Hear(string what)
        {
            Heard.Add(name + ":" + what);
        }
    }

    // The toolkit's small utilities: random letters, epoch seconds, query texts, and events whose
    // handlers' objects were destroyed.
    [TestFixture]
    public class ToolkitUtilityTests
    {

        [Test]
        public void RandomLettersAreUpperCaseLettersOnly()
        {
            Assert.AreEqual("", RestUtils.RandomLetters(0));
            Assert.AreEqual("", RestUtils.RandomLetters(-3));
            for (int i = 0; i < 50; i++)
                StringAssert.IsMatch("^[A-Z]{8}$", RestUtils.RandomLetters(8));
        }

        [Test]
        public void EpochSecondsRoundHalvesToEvenAsPythonDoes()
        {
            var epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            var seconds = new[] { "1.5", "2.5", "0.4999999", "-0.5", "1367403630.5" };
            string[] rounded = PluginOracle.Ask("round", seconds);
            for (int i = 0; i < seconds.Length; i++)
            {
                DateTime moment = epoch.AddTicks((long)(double.Parse(seconds[i], CultureInfo.InvariantCulture) * 10000000));
                Assert.AreEqual(long.Parse(rounded[i], CultureInfo.InvariantCulture), RestUtils.ToEpochSeconds(moment), seconds[i]);
            }
            Assert.AreEqual(2, RestUtils.ToEpochSeconds(new DateTime(1970, 1, 1, 0, 0, 2, 500, DateTimeKind.Local)), "the kind is not looked at");
        }

        [Test]
        public void QueriesSplitWithoutDecoding()
        {
            Dictionary<string, string> query = RestUtils.ParseQuery("korva://open?level=3&name=a%20b&x=");
            CollectionAssert.AreEquivalent(new Dictionary<string, string> { { "level", "3" }, { "name", "a%20b" }, { "x", "" } }, query);
            Dictionary<string, string> twice = RestUtils.ParseQuery("a?b=1?c=2");
            Assert.AreEqual("1?c", twice["a?b"], "two question marks: the whole text is the query");
            Assert.Throws<FormatException>(() => RestUtils.ParseQuery("http://host/path?flag"));
        }

        [Test]
        public void AHandlerOfADestroyedObjectIsSkippedWithOneErrorLine()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            ToolkitListener.Heard.Clear();
            var gone = new GameObject("gone").AddComponent<ToolkitListener>();
            var kept = new GameObject("kept").AddComponent<ToolkitListener>();
            Action<string> handlers = gone.Hear;
            handlers += kept.Hear;
            handlers += what => ToolkitListener.Heard.Add("static:" + what);
            Object.DestroyImmediate(gone.gameObject);
            try
            {
                using (var console = new ConsoleCapture())
                {
                    ActionFiring.Fire(handlers, "strike");
                    string text = console.Text;
                    Assert.AreEqual(1, text.Split(new[] { "ActionFiring: the handler Hear" }, StringSplitOptions.None).Length - 1, text);
                }
                CollectionAssert.AreEqual(new[] { "kept:strike", "static:strike" }, ToolkitListener.Heard);
                ActionFiring.Fire((Action<string>)null, "nothing");
                int fired = 0;
                ActionFiring.Fire(() => fired++);
                ActionFiring.Fire((int a, int b, int c) => fired += a + b + c, 1, 2, 3);
                Assert.AreEqual(7, fired);
            }
            finally
            {
                Object.DestroyImmediate(kept.gameObject);
            }
        }
    }
}
