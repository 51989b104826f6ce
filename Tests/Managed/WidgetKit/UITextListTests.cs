using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The text list: bounded paragraphs, the visible window of lines in the text and chat styles,
    // scrolling only while selected.
    [TestFixture]
    public class UITextListTests : KitFixture
    {
        UITextList List(UITextList.Style style, int maxEntries)
        {
            UIFont font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            GameObject go = Make("list");
            GameObject labelObject = MakeChild(go, "label");
            labelObject.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = labelObject.AddComponent<UILabel>();
            label.font = font;
            UITextList list = go.AddComponent<UITextList>();
            list.style = style;
            list.maxEntries = maxEntries;
            list.maxWidth = 1000f;
            // Four lines of 20 units.
            list.maxHeight = 80f;
            return list;
        }

        static void AddLines(UITextList list, int count)
        {
            for (int i = 1; i <= count; ++i)
                list.Add("l" + i);
        }

        [Test]
        public void TheTextStyleScrollsFromTheOldestLine()
        {
            UITextList list = List(UITextList.Style.Text, 50);
            AddLines(list, 10);
            Assert.AreEqual("l1\nl2\nl3\nl4", list.textLabel.text);
            list.SendMessage("OnScroll", -0.8f);
            Assert.AreEqual("l1\nl2\nl3\nl4", list.textLabel.text, "not selected: no scrolling");
            list.SendMessage("OnSelect", true);
            // 8 lines down is more than there are: the view stops at lines 7 to 10.
            list.SendMessage("OnScroll", -0.8f);
            Assert.AreEqual("l7\nl8\nl9\nl10", list.textLabel.text);
        }

        [Test]
        public void TheChatStyleKeepsTheNewestLinesAtTheBottom()
        {
            UITextList list = List(UITextList.Style.Chat, 50);
            AddLines(list, 10);
            Assert.AreEqual("l7\nl8\nl9\nl10", list.textLabel.text);
            list.SendMessage("OnSelect", true);
            list.SendMessage("OnScroll", 0.1f);
            Assert.AreEqual("l6\nl7\nl8\nl9", list.textLabel.text, "one line towards older text");
        }

        [Test]
        public void TheOldestParagraphMakesRoom()
        {
            // A limit below one keeps one paragraph.
            var cases = new[] { new { entries = 50, added = 51, first = "l2", lines = 50 },
                                new { entries = 0, added = 3, first = "l3", lines = 1 } };
            foreach (var c in cases)
            {
                UITextList list = List(UITextList.Style.Text, c.entries);
                list.maxHeight = 0f;
                AddLines(list, c.added);
                Assert.AreEqual(c.first, list.textLabel.text.Split('\n')[0], "limit " + c.entries);
                Assert.AreEqual(c.lines, list.textLabel.text.Split('\n').Length, "limit " + c.entries);
            }
        }

        // A paragraph added while the label has no font has no lines, also when it takes the place
        // of the oldest: the dropped paragraph's lines are not shown under the new text.
        [Test]
        public void AParagraphAddedWithoutAFontShowsNoLines()
        {
            UITextList list = List(UITextList.Style.Text, 2);
            AddLines(list, 2);
            Assert.AreEqual("l1\nl2", list.textLabel.text);
            UIFont font = list.textLabel.font;
            list.textLabel.font = null;
            list.Add("l3");
            list.textLabel.font = font;
            list.UpdateVisibleText();
            Assert.AreEqual("l2", list.textLabel.text);
            list.Clear();
            Assert.AreEqual("", list.textLabel.text);
            list.Add("l4");
            Assert.AreEqual("l4", list.textLabel.text);
        }
    }
}
