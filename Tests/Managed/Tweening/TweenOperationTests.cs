using System.Collections;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // What the static operations write into the table and do to the object before the tween runs.
    [TestFixture]
    public class TweenOperationTests : TweenFixture
    {
        static Hashtable TableOf(GameObject target)
        {
            return target.GetComponent<Tween>().arguments;
        }

        static void AreNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(0f, Vector3.Distance(expected, actual), 1e-3f, what + ": " + actual + " for " + expected);
        }

        [Test]
        public void ATransformUnderTheOwnKeyStandsForAllThree()
        {
            GameObject mark = Make("Mark");
            mark.transform.position = new Vector3(1, 2, 3);
            mark.transform.eulerAngles = new Vector3(0, 90, 0);
            mark.transform.localScale = new Vector3(2, 3, 4);
            var cases = new[] {
                new { key = "position", launch = (System.Action<GameObject, Hashtable>)Tween.MoveTo },
                new { key = "scale", launch = (System.Action<GameObject, Hashtable>)Tween.ScaleTo },
                new { key = "rotation", launch = (System.Action<GameObject, Hashtable>)Tween.RotateTo },
            };
            foreach (var c in cases)
            {
                GameObject moved = Make("Moved " + c.key);
                c.launch(moved, Tween.MakeArgs(c.key, mark.transform, "duration", 0.1f));
                Hashtable table = TableOf(moved);
                AreNear(new Vector3(1, 2, 3), (Vector3)table["position"], c.key + ": position");
                AreNear(new Vector3(0, 90, 0), (Vector3)table["rotation"], c.key + ": rotation");
                AreNear(new Vector3(2, 3, 4), (Vector3)table["scale"], c.key + ": scale");
            }
            // A point under the key is left alone and nothing else is written.
            GameObject plain = Make("Plain");
            Tween.MoveTo(plain, Tween.MakeArgs("position", new Vector3(7, 0, 0), "duration", 0.1f));
            Assert.IsFalse(TableOf(plain).Contains("rotation"));
            Assert.IsFalse(TableOf(plain).Contains("scale"));
        }

        [Test]
        public void MoveFromAlongAPathEndsWhereTheObjectWas()
        {
            var cases = new[] {
                new { path = new[] { new Vector3(0, 0, 0), new Vector3(5, 0, 0) }, length = 2 },
                new { path = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0) }, length = 3 },
            };
            foreach (var c in cases)
            {
                GameObject moved = Make("Moved");
                moved.transform.position = new Vector3(5, 0, 0);
                Tween.MoveFrom(moved, Tween.MakeArgs("path", c.path, "duration", 0.1f));
                var path = (Vector3[])TableOf(moved)["path"];
                Assert.AreEqual(c.length, path.Length, "a point is added only when the path ends elsewhere");
                Assert.AreEqual(new Vector3(5, 0, 0), path[path.Length - 1]);
                Assert.AreEqual(Vector3.zero, moved.transform.position, "put on the first point at once");
                Assert.AreNotSame(c.path, path, "the caller's path is copied");
            }
        }

        [Test]
        public void FromOperationsPutTheObjectThereAndKeepWhereItWas()
        {
            GameObject grown = Make("Grown");
            Tween.ScaleFrom(grown, Tween.MakeArgs("x", 3, "duration", 0.1f));
            Assert.AreEqual(new Vector3(3, 1, 1), grown.transform.localScale, "x alone replaces one component");
            Assert.AreEqual(Vector3.one, (Vector3)TableOf(grown)["scale"]);

            GameObject turned = Make("Turned");
            turned.transform.eulerAngles = new Vector3(0, 30, 0);
            Tween.RotateFrom(turned, Tween.MakeArgs("rotation", new Vector3(0, 120, 0), "duration", 0.1f));
            Assert.AreEqual(120f, turned.transform.eulerAngles.y, 1e-3f);
            AreNear(new Vector3(0, 30, 0), (Vector3)TableOf(turned)["rotation"], "rotation kept");

            GameObject lamp = Make("Lamp", typeof(Light));
            var was = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            lamp.light.color = was;
            Tween.ColorFrom(lamp, Tween.MakeArgs("amount", 0.1f, "alpha", 0.3f, "duration", 0.1f));
            Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 0.1f), lamp.light.color, "amount wins over alpha");
            Hashtable table = TableOf(lamp);
            Assert.IsFalse(table.Contains("amount"), "amount is taken out");
            Assert.AreEqual(0.3f, (float)table["alpha"], "alpha stays");
            Assert.AreEqual(was, (Color)table["color"]);
        }

        [Test]
        public void LookFromWithAnAxisTurnsAboutThatAxisAlone()
        {
            // Facing (10, 10, 10) from the origin is a yaw of 45 and a pitch of -35.26 degrees.
            var cases = new[] {
                new { axis = (string)null, x = 360f - 35.26439f, y = 45f },
                new { axis = "y", x = 10f, y = 45f },
            };
            foreach (var c in cases)
            {
                GameObject looker = Make("Looker");
                looker.transform.eulerAngles = new Vector3(10, 0, 0);
                Hashtable args = Tween.MakeArgs("lookat", new Vector3(10, 10, 10), "duration", 0.1f);
                if (c.axis != null)
                    args["axis"] = c.axis;
                Tween.LookFrom(looker, args);
                string what = "axis " + (c.axis ?? "none");
                Assert.AreEqual(c.x, looker.transform.eulerAngles.x, 1e-2f, what);
                Assert.AreEqual(c.y, looker.transform.eulerAngles.y, 1e-2f, what);
                Tween tween = looker.GetComponent<Tween>();
                Assert.AreEqual("rotate", tween.kind, what + ": it rotates back");
                AreNear(new Vector3(10, 0, 0), (Vector3)tween.arguments["rotation"], what + ": back to the facing it had");
            }
        }

        [Test]
        public void APunchAlwaysRunsWithThePunchMarker()
        {
            GameObject punched = Make("Punched");
            Tween.PunchScale(punched, Tween.MakeArgs("amount", Vector3.one, "duration", 0.1f, "ease", "linear"));
            Tween tween = punched.GetComponent<Tween>();
            Assert.AreEqual(Tween.EaseType.punch, tween.easeType);
            Assert.IsNull(tween.easing);
        }

        [Test]
        public void AnIntegerFromMakesAFloatValueTween()
        {
            GameObject counter = Make("Counter");
            Tween.ValueTo(counter, Tween.MakeArgs("from", 2, "to", 5, "updatemessage", "OnValue", "duration", 0.1f));
            Tween tween = counter.GetComponent<Tween>();
            Assert.AreEqual("float", tween.variant);
            Assert.AreEqual(Tween.EaseType.linear, tween.easeType, "value tweens default to linear");
            Assert.AreEqual(2f, (float)tween.arguments["from"]);
        }
    }
}
