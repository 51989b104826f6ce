using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Counts the text input's edit and submit messages on its object.
    public class InputMessages : MonoBehaviour
    {
        public int edits;
        public readonly List<string> submitted = new List<string>();

        void OnTextEdited(UIInput input) { ++edits; }
        void OnSubmit(string text) { submitted.Add(text); }
    }

    // Text input: typed characters through the validator and the length limit, backspace and
    // line breaks, submitting (Return, or a line break with Control on multi-line fields),
    // persistence without passwords, and the validators' rules.
    [TestFixture]
    public class UIInputTests : KitFixture
    {
        UIFont mFont;

        [SetUp]
        public void MakeFont()
        {
            mFont = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
        }

        T Input<T>(string defaultText, int maxLines) where T : UIInput
        {
            GameObject go = Make("input");
            GameObject labelObject = MakeChild(go, "label");
            labelObject.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = labelObject.AddComponent<UILabel>();
            label.font = mFont;
            label.text = defaultText;
            label.maxLines = maxLines;
            label.lineWidth = 1000;
            T input = go.AddComponent<T>();
            go.AddComponent<InputMessages>();
            return input;
        }

        [Test]
        public void TypedTextIsLimitedAndEditsAreAnnounced()
        {
            UIInput input = Input<UIInput>("Name", 1);
            InputMessages messages = input.GetComponent<InputMessages>();
            input.maxLength = 5;
            input.Append("\b");
            Assert.AreEqual(0, messages.edits, "a backspace on an empty text announces nothing");
            input.Append("abcdef");
            Assert.AreEqual("abcde", input.text);
            Assert.AreEqual("abcde", input.label.text);
            input.Append("\b");
            Assert.AreEqual("abcd", input.text);
            input.Append("\u0001");
            Assert.AreEqual("abcd", input.text, "other control characters are ignored");
            Assert.AreEqual(7, messages.edits);
            input.Append("\n");
            Assert.AreEqual("abcd", input.text, "no camera submits: a single line drops the break");
            Assert.AreEqual(8, messages.edits, "yet the edit is announced");
            Assert.AreEqual(0, messages.submitted.Count);
        }

        [Test]
        public void ReturnSubmitsAndControlBreaksMultiLineFields()
        {
            Camera cam = OrthographicCamera("camera");
            cam.gameObject.AddComponent<UICamera>();
            UIInput single = Input<UIInput>("", 1);
            UIInput multi = Input<UIInput>("", 0);
            var delegated = new List<string>();
            single.onSubmit = text => delegated.Add(text + (UIInput.current == single ? " current" : ""));
            try
            {
                Assert.IsTrue(GraphicsHost.SetKey(KeyCode.LeftControl, true));
                Frames(1);
                single.Append("ab\ncd");
                Assert.AreEqual(new[] { "ab current" }, delegated.ToArray(), "Return submits a single line even with Control");
                Assert.AreEqual(new[] { "ab" }, single.GetComponent<InputMessages>().submitted.ToArray());
                Assert.AreEqual("ab", single.text, "the rest of the characters are dropped");
                Assert.IsNull(UIInput.current);
                multi.Append("ab\ncd");
                Assert.AreEqual("ab\ncd", multi.text, "with Control a multi-line field takes the break");
                Assert.IsTrue(GraphicsHost.SetKey(KeyCode.LeftControl, false));
                Frames(1);
                multi.Append("\n");
                Assert.AreEqual(new[] { "ab\ncd" }, multi.GetComponent<InputMessages>().submitted.ToArray());
            }
            finally
            {
                GraphicsHost.SetKey(KeyCode.LeftControl, false);
            }
        }

        [Test]
        public void ASelectedPasswordFieldShowsOnlyMasksAndTheCaret()
        {
            Camera cam = OrthographicCamera("camera");
            cam.gameObject.AddComponent<UICamera>();
            UIInput input = Input<UIInput>("Password", 1);
            input.password = true;
            try
            {
                UICamera.selectedObject = input.gameObject;
                Frames(1);
                Assert.IsTrue(input.selected);
                input.Append("abc");
                Assert.AreEqual("abc", input.text);
                foreach (string shown in new[] { input.label.text, input.label.printedText })
                {
                    Assert.IsFalse(shown.Contains("a") || shown.Contains("b") || shown.Contains("c"), "shown: " + shown);
                    StringAssert.StartsWith("**", shown);
                }
                UICamera.selectedObject = null;
                Frames(1);
                Assert.IsTrue(input.label.password, "still masked once deselected with a text");
                StringAssert.DoesNotContain("a", input.label.printedText);
            }
            finally
            {
                UICamera.selectedObject = null;
            }
        }

        // Selecting a field that shows its default text starts from nothing; a line wider than the
        // label shows its tail from the right edge until it fits again; leaving with no text shows
        // the default in its own colour.
        [Test]
        public void AnEditStartsEmptyAndALongLineShowsItsTail()
        {
            Camera cam = OrthographicCamera("camera");
            cam.gameObject.AddComponent<UICamera>();
            UIInput input = Input<UIInput>("Name", 1);
            UILabel label = input.GetComponentInChildren<UILabel>();
            label.pivot = UIWidget.Pivot.Left;
            label.lineWidth = 100;
            label.color = Color.gray;
            label.transform.localPosition = new Vector3(7f, 3f, 0f);
            input.editColor = Color.green;
            try
            {
                UICamera.selectedObject = input.gameObject;
                Frames(1);
                Assert.AreEqual(string.Empty, input.text, "the default text is not edited");
                Assert.AreEqual(Color.green, label.color);
                // Ten glyphs of 10 pixels fill the 100-pixel line: twenty show their tail.
                input.Append("abcdefghijklmnopqrst");
                Assert.AreEqual(UIWidget.Pivot.Right, label.pivot);
                Assert.AreEqual(107f, label.transform.localPosition.x);
                StringAssert.EndsWith("t|", label.text);
                StringAssert.DoesNotStartWith("a", label.text);
                input.Append(new string('\b', 16));
                Assert.AreEqual("abcd", input.text);
                Assert.AreEqual("abcd|", label.text);
                Assert.AreEqual(UIWidget.Pivot.Left, label.pivot, "fits again: back on the left");
                Assert.AreEqual(7f, label.transform.localPosition.x);
                input.Append(new string('\b', 4));
                UICamera.selectedObject = null;
                Frames(1);
                Assert.AreEqual("Name", label.text);
                Assert.AreEqual(Color.gray, label.color);
            }
            finally
            {
                UICamera.selectedObject = null;
            }
        }

        [Test]
        public void PersistentInputsKeepTheirTextButNeverAPassword()
        {
            const string key = "kittext test input";
            PlayerPrefs.DeleteKey(key);
            UIPersistentInput plain = Input<UIPersistentInput>("", 1);
            plain.playerPrefsKey = key;
            plain.text = "kept";
            Assert.AreEqual("kept", PlayerPrefs.GetString(key, "none"));
            PlayerPrefs.DeleteKey(key);
            UIPersistentInput secret = Input<UIPersistentInput>("", 1);
            secret.playerPrefsKey = key;
            secret.password = true;
            secret.text = "hunter2";
            Assert.IsFalse(PlayerPrefs.HasKey(key), "a password is not written in the clear");
            UIPersistentInput unkeyed = Input<UIPersistentInput>("", 1);
            unkeyed.text = "nowhere";
            Assert.IsFalse(PlayerPrefs.HasKey(string.Empty));
        }

        static string Type(UIInputValidator validator, string typed)
        {
            string text = string.Empty;
            foreach (char c in typed)
            {
                char accepted = validator.Validate(text, c);
                if (accepted != 0)
                    text += accepted;
            }
            return text;
        }

        [Test]
        public void ValidatorsFilterWhatIsTyped()
        {
            UIInputValidator validator = Make("validator").AddComponent<UIInputValidator>();
            var cases = new[] {
                new { mode = UIInputValidator.Validation.Integer, typed = "-12-3a", text = "-123" },
                new { mode = UIInputValidator.Validation.Float, typed = "3.1.4", text = "3.14" },
                new { mode = UIInputValidator.Validation.Float, typed = ".5-", text = ".5" },
                new { mode = UIInputValidator.Validation.Alphanumeric, typed = "a_B 9!", text = "aB9" },
                new { mode = UIInputValidator.Validation.Username, typed = "Bob_1", text = "bob1" },
                new { mode = UIInputValidator.Validation.Name, typed = "mary o'neil", text = "Mary O'neil" },
                new { mode = UIInputValidator.Validation.Name, typed = "MARY", text = "Mary" },
                new { mode = UIInputValidator.Validation.Name, typed = "a  b' 'c'd", text = "A B'cd" },
                new { mode = UIInputValidator.Validation.None, typed = "any_thing!", text = "any_thing!" },
                new { mode = (UIInputValidator.Validation)9, typed = "abc", text = "" },
            };
            foreach (var c in cases)
            {
                validator.mode = c.mode;
                Assert.AreEqual(c.text, Type(validator, c.typed), c.mode + " " + c.typed);
            }
            validator.mode = UIInputValidator.Validation.Integer;
            validator.enabled = false;
            Assert.AreEqual("x-y", Type(validator, "x-y"), "a disabled validator lets everything through");
        }
    }
}
