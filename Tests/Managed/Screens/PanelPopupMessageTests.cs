using System;
using System.Globalization;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class PanelPopupMessageTests : PopupFixture
    {
        struct Layout
        {
            public string name;
            public int layout;
            public int[] buttons;
            public Action<PanelPopupMessage, Action, Action> show;
        }

        // The nine layouts with their button sets, as the message box's table gives them.
        static readonly Layout[] sLayouts = {
            new Layout { name = "connection", layout = 0, buttons = new[] { 0 }, show = (p, ok, no) => p.ShowConnectionMessage(ok) },
            new Layout { name = "title", layout = 1, buttons = new[] { 0 }, show = (p, ok, no) => p.ShowTitleMessage(ok) },
            new Layout { name = "message", layout = 2, buttons = new[] { 1 }, show = (p, ok, no) => p.ShowMessage(ok) },
            new Layout { name = "period", layout = 3, buttons = new[] { 10, 11 }, show = (p, ok, no) => p.ShowPeriodNotice("Sale", 0, 86400, ok) },
            new Layout { name = "server", layout = 4, buttons = new[] { 0 }, show = (p, ok, no) => p.ShowServerNotice("Bob", 3, ok) },
            new Layout { name = "confirm", layout = 5, buttons = new[] { 6, 7 }, show = (p, ok, no) => p.ShowConfirm("Bob", ok, no) },
            new Layout { name = "code", layout = 6, buttons = new[] { 0 }, show = (p, ok, no) => p.ShowCodeMessage(7, ok) },
            new Layout { name = "question", layout = 7, buttons = new[] { 8, 9 }, show = (p, ok, no) => p.ShowQuestion(ok) },
            new Layout { name = "two texts", layout = 8, buttons = new[] { 0 }, show = (p, ok, no) => p.ShowTwoTexts("A", "B", ok) },
        };

        // Confirm, cancel or link, by button number.
        static readonly string[] sRoles = {
            "confirm", "confirm", "cancel", "confirm", "confirm", "cancel", "cancel", "confirm", "confirm", "cancel", "confirm", "link",
        };

        PanelPopupMessage Shown(Layout layout)
        {
            PanelPopupMessage popup = MessagePopup("PanelPopupMessage " + layout.name);
            layout.show(popup, Note("confirm"), Note("cancel"));
            RunFrames(2);
            return popup;
        }

        [Test]
        public void EachLayoutShowsOnlyItsObjectsAndButtons()
        {
            foreach (Layout layout in sLayouts)
            {
                PanelPopupMessage popup = Shown(layout);
                Assert.IsTrue(popup.gameObject.activeSelf, layout.name + ": opened");
                Assert.AreSame(popup, PanelManager.GetCurrentPanel(), layout.name + ": through the panel manager");
                GameObject[] layouts = MessageLayouts(popup);
                for (int i = 0; i < layouts.Length; ++i)
                    Assert.AreEqual(i == layout.layout, layouts[i].activeSelf, layout.name + ": layout " + i);
                GameObject[] buttons = MessageButtons(popup);
                for (int i = 0; i < buttons.Length; ++i)
                    Assert.AreEqual(Array.IndexOf(layout.buttons, i) >= 0, buttons[i].activeSelf, layout.name + ": button " + i);
                popup.CloseImmediately();
                RunFrames(2);
            }
        }

        [Test]
        public void EachVisibleButtonCallsItsCallback()
        {
            foreach (Layout layout in sLayouts)
            {
                foreach (int button in layout.buttons)
                {
                    calls.Clear();
                    PanelPopupMessage popup = Shown(layout);
                    Click(MessageButtons(popup)[button]);
                    RunFrames(2);
                    string role = sRoles[button];
                    string what = layout.name + " button " + button;
                    if (role == "link")
                    {
                        Assert.AreEqual("", Calls(), what + ": the link opens the notice page only");
                        Assert.IsTrue(popup.gameObject.activeSelf, what + ": the link leaves it open");
                        popup.CloseImmediately();
                        RunFrames(2);
                        continue;
                    }
                    // Only the confirm layout stores a cancel callback: the question's cancel only closes.
                    string expected = role == "cancel" && layout.name != "confirm" ? "" : role;
                    Assert.AreEqual(expected, Calls(), what);
                    Assert.IsFalse(popup.gameObject.activeSelf, what + ": closed");
                }
            }
        }

        [Test]
        public void ANullConfirmOnlyClosesAndTheLinkKeepsItsPopupOpen()
        {
            PanelPopupMessage popup = MessagePopup("PanelPopupMessage");
            popup.ShowMessage(null);
            RunFrames(2);
            Click(popup.MessageButton1);
            RunFrames(2);
            Assert.IsFalse(popup.gameObject.activeSelf);

            popup.ShowPeriodNotice("Sale", 0, 0, Note("confirm"));
            RunFrames(2);
            Assert.IsNotNull(popup.OnLink, "the period notice's link opens the notice page");
            Click(popup.MessageButton11);
            Click(popup.MessageButton11);
            RunFrames(2);
            Assert.IsTrue(popup.gameObject.activeSelf);
            Assert.AreEqual("", Calls());
            Click(popup.MessageButton10);
            RunFrames(2);
            Assert.AreEqual("confirm", Calls());
            Assert.IsFalse(popup.gameObject.activeSelf);
        }

        [Test]
        public void Code1806PicksItsOwnText()
        {
            PanelPopupMessage popup = MessagePopup("PanelPopupMessage");
            popup.ShowCodeMessage(1806, null);
            string own = popup.CodeMessageLabel.text;
            popup.ShowCodeMessage(1805, null);
            string other = popup.CodeMessageLabel.text;
            popup.ShowCodeMessage(0, null);
            Assert.AreEqual(PanelPopupMessage.CodeMessage1806Key, own, "no language loaded: the key stands for its text");
            Assert.AreEqual(PanelPopupMessage.CodeMessageKey, other);
            Assert.AreEqual(other, popup.CodeMessageLabel.text);
        }

        // Local times of Unix seconds as Python's datetime prints them in this process's zone.
        [Test]
        public void PeriodTimesAreUnixSecondsInLocalTime()
        {
            int[] times = { 0, 1, 86399, 1700000000, 2000000000 };
            string script = "import sys, datetime\n" +
                            "for t in sys.argv[1:]: print(datetime.datetime.fromtimestamp(int(t)).strftime('%Y-%m-%d %H:%M'))\n";
            var arguments = new string[times.Length];
            for (int i = 0; i < times.Length; ++i)
                arguments[i] = times[i].ToString(CultureInfo.InvariantCulture);
            string[] expected = PythonOracle.RunWithArguments(script, string.Join(" ", arguments)).Trim().Split('\n');
            Assert.AreEqual(times.Length, expected.Length);
            for (int i = 0; i < times.Length; ++i)
                Assert.AreEqual(expected[i].Trim(), PanelPopupMessage.LocalTimeText(times[i]), "t = " + times[i]);
        }

        void PressBackKey()
        {
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrames(2);
        }

        // The back key takes a shown cancel button; a lone OK only when no answer waits on it.
        [Test]
        public void TheBackKeyTakesTheCancelButtonOrALoneOkWithoutAnAnswer()
        {
            // Layout name -> the calls the back key makes ("" for none), null when it leaves the popup open.
            var expected = new System.Collections.Generic.Dictionary<string, string> {
                { "connection", null }, { "title", null }, { "message", null }, { "period", null }, { "server", null },
                { "confirm", "cancel" }, { "code", null }, { "question", "" }, { "two texts", null } };
            foreach (Layout layout in sLayouts)
            {
                calls.Clear();
                PanelPopupMessage popup = Shown(layout);
                PressBackKey();
                string want = expected[layout.name];
                Assert.AreEqual(want ?? "", Calls(), layout.name);
                Assert.AreEqual(want == null, popup.gameObject.activeSelf, layout.name + ": left open only when answered by its button");
                popup.CloseImmediately();
                RunFrames(2);
            }
            foreach (Layout layout in sLayouts)
            {
                PanelPopupMessage popup = MessagePopup("PanelPopupMessage no answer " + layout.name);
                layout.show(popup, null, null);
                RunFrames(2);
                PressBackKey();
                // Without an answer a lone OK closes; two buttons without a cancel (the period notice's link) stay.
                Assert.AreEqual(layout.name == "period", popup.gameObject.activeSelf, layout.name + " without an answer");
                popup.CloseImmediately();
                RunFrames(2);
            }
        }

        [Test]
        public void AButtonSetOutsideTheTableChangesNoButton()
        {
            PanelPopupMessage popup = MessagePopup("PanelPopupMessage");
            popup.ShowButtons(5);
            popup.ShowButtons(8);
            popup.ShowButtons(-1);
            GameObject[] buttons = MessageButtons(popup);
            for (int i = 0; i < buttons.Length; ++i)
                Assert.AreEqual(i == 6 || i == 7, buttons[i].activeSelf, "button " + i);
        }
    }
}
