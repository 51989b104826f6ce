using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The text localizer: a label's own text becomes its key, and an input's label gets the
    // localized text as the input's default. No language is loaded here, so a key answers itself.
    [TestFixture]
    public class UITextLocalizerTests : KitFixture
    {
        UILabel Label(GameObject go, string text)
        {
            go.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = go.AddComponent<UILabel>();
            label.font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            label.text = text;
            return label;
        }

        [Test]
        public void AnEmptyKeyTakesTheLabelsText()
        {
            UILabel label = Label(Make("label"), "HELLO");
            UITextLocalizer localizer = label.gameObject.AddComponent<UITextLocalizer>();
            localizer.Localize();
            Assert.AreEqual("HELLO", localizer.key);
            Assert.AreEqual("HELLO", label.text);
            label.text = "changed";
            localizer.Localize();
            Assert.AreEqual("HELLO", localizer.key, "the key is kept");
            Assert.AreEqual("HELLO", label.text);
        }

        [Test]
        public void AnInputsLabelGetsItsDefaultText()
        {
            GameObject go = Make("input");
            UILabel label = Label(MakeChild(go, "label"), "Name");
            UIInput input = go.AddComponent<UIInput>();
            Assert.AreEqual("", input.text, "the label's text is the default, not the input's");
            UITextLocalizer localizer = label.gameObject.AddComponent<UITextLocalizer>();
            localizer.key = "Your name";
            localizer.Localize();
            Assert.AreEqual("Your name", input.defaultText);
            Assert.AreEqual("Your name", label.text, "the label showed the old default, so it shows the new one");
        }
    }
}
