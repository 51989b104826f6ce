using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Threading;
using NUnit.Framework;
using Op = KorvaEngine.TextEditor.TextEditOp;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class TextEditorTests
    {
        static TextEditor Editor(string text, int cursor, int anchor)
        {
            var editor = new TextEditor();
            // Not the keyboard control (0 outside a pass): clamping would otherwise focus it.
            editor.controlId = -12345;
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.anchorIndex = anchor;
            return editor;
        }

        // The selection queries, the GUI settings' two kept options and the texture scale modes
        // by the names scripts use.
        [Test]
        public void TheSelectionSettingsAndScaleModesGoByTheirScriptNames()
        {
            TextEditor editor = Editor("Lane 7", 5, 2);
            Assert.IsTrue(editor.HasSelection());
            Assert.AreEqual("ne ", editor.GetSelectedText());
            editor = Editor("Lane", 9, 9);
            Assert.IsFalse(editor.HasSelection());
            Assert.AreEqual("", editor.GetSelectedText());
            Assert.AreEqual(4, editor.cursorIndex, "lowered to the text length");
            GUISettings settings = new GUISettings();
            Assert.IsTrue(settings.optionA);
            Assert.IsTrue(settings.optionB);
            Assert.IsTrue(settings.selectWordOnDoubleClick);
            Assert.IsTrue(settings.selectLineOnTripleClick);
            settings.optionA = false;
            Assert.IsFalse(settings.optionA);
            Assert.IsFalse(settings.selectWordOnDoubleClick, "one value under both names");
            settings.selectLineOnTripleClick = false;
            Assert.IsFalse(settings.optionB);
            Assert.AreEqual(new[] { 0, 1, 2 }, new[] { (int)TextureScaleMode.StretchToFill, (int)TextureScaleMode.ScaleAndCrop,
                                                      (int)TextureScaleMode.ScaleToFit });
            Assert.IsNotNull(typeof(GUI).GetMethod("DrawTexture", new[] { typeof(Rect), typeof(Texture), typeof(TextureScaleMode) }));
        }

        struct Case
        {
            public string text;
            public int cursor, anchor;
            public Op op;
            public bool result;
            public string after;
            public int cursorAfter, anchorAfter;

            public Case(string text, int cursor, int anchor, Op op, bool result, string after, int cursorAfter, int anchorAfter)
            {
                this.text = text;
                this.cursor = cursor;
                this.anchor = anchor;
                this.op = op;
                this.result = result;
                this.after = after;
                this.cursorAfter = cursorAfter;
                this.anchorAfter = anchorAfter;
            }
        }

        [Test]
        public void OperationsMoveExtendAndDeleteByCharactersRunsWordsLinesAndParagraphs()
        {
            Case[] cases =
            {
                // Runs: the spaces after a run are skipped forward; back over them to the run's start.
                new Case("ab  cd", 2, 2, Op.MoveNextRun, false, "ab  cd", 4, 4),
                new Case("ab  cd", 4, 4, Op.MovePrevRun, false, "ab  cd", 0, 0),
                new Case("ab  cd", 0, 0, Op.MoveNextRun, false, "ab  cd", 4, 4),
                new Case("a\tb", 1, 1, Op.MoveNextRun, false, "a\tb", 2, 2),
                new Case("a.b", 0, 0, Op.ExtendNextRun, false, "a.b", 1, 0),
                // Characters, with and without a selection.
                new Case("abc", 2, 2, Op.MoveLeft, false, "abc", 1, 1),
                new Case("abc", 0, 0, Op.MoveLeft, false, "abc", 0, 0),
                new Case("abc", 1, 3, Op.MoveLeft, false, "abc", 1, 1),
                new Case("abc", 3, 3, Op.MoveRight, false, "abc", 3, 3),
                new Case("abc", 1, 3, Op.MoveRight, false, "abc", 3, 3),
                new Case("abc", 3, 3, Op.ExtendRight, false, "abc", 3, 3),
                new Case("abc", 1, 1, Op.ExtendLeft, false, "abc", 0, 1),
                // Words.
                new Case("one two", 7, 7, Op.MovePrevWordStart, false, "one two", 4, 4),
                new Case("one two", 0, 0, Op.MoveNextWordEnd, false, "one two", 3, 3),
                new Case("one two", 3, 3, Op.MoveNextWordEnd, false, "one two", 7, 7),
                new Case("it's", 0, 0, Op.MoveNextWordEnd, false, "it's", 4, 4),
                new Case("one two", 5, 2, Op.ExtendPrevWordStart, false, "one two", 4, 2),
                new Case("one two", 7, 5, Op.ExtendPrevWordStart, false, "one two", 5, 5),
                // Logical lines and paragraphs.
                new Case("ab\ncd\nef", 4, 4, Op.MoveLineStart, false, "ab\ncd\nef", 3, 3),
                new Case("ab\ncd\nef", 4, 4, Op.MoveLineEnd, false, "ab\ncd\nef", 5, 5),
                new Case("ab\ncd\nef", 1, 1, Op.MoveNextParagraph, false, "ab\ncd\nef", 2, 2),
                new Case("ab\ncd\nef", 2, 2, Op.MoveNextParagraph, false, "ab\ncd\nef", 5, 5),
                new Case("ab\ncd\nef", 7, 7, Op.MovePrevParagraph, false, "ab\ncd\nef", 6, 6),
                new Case("ab\ncd\nef", 6, 6, Op.MovePrevParagraph, false, "ab\ncd\nef", 3, 3),
                new Case("ab\ncd\nef", 1, 1, Op.MovePrevParagraph, false, "ab\ncd\nef", 0, 0),
                new Case("ab\ncd", 0, 0, Op.MoveTextEnd, false, "ab\ncd", 5, 5),
                new Case("ab\ncd", 2, 4, Op.ExtendTextStart, false, "ab\ncd", 0, 4),
                // Deletion.
                new Case("abc", 1, 1, Op.DeleteForward, true, "ac", 1, 1),
                new Case("abc", 3, 3, Op.DeleteForward, false, "abc", 3, 3),
                new Case("abc", 0, 0, Op.DeleteBackward, false, "abc", 0, 0),
                new Case("abc", 0, 2, Op.DeleteBackward, true, "c", 0, 0),
                new Case("abc", 2, 2, Op.DeleteBackward, true, "ac", 1, 1),
                new Case("ab  cd", 4, 4, Op.DeletePrevRun, true, "cd", 0, 0),
                new Case("ab  cd", 0, 0, Op.DeleteNextRun, true, "cd", 0, 0),
                new Case("ab\ncd", 5, 5, Op.DeleteToLineStart, true, "ab\n", 3, 3),
                new Case("ab\ncd", 3, 3, Op.DeleteToLineStart, false, "ab\ncd", 3, 3),
                // Selection.
                new Case("abc", 1, 1, Op.SelectAll, false, "abc", 0, 3),
                new Case("abc", 1, 3, Op.SelectNone, false, "abc", 1, 1),
            };
            foreach (Case c in cases)
            {
                TextEditor editor = Editor(c.text, c.cursor, c.anchor);
                string what = string.Format("{0} on \"{1}\" ({2}, {3})", c.op, c.text, c.cursor, c.anchor);
                Assert.AreEqual(c.result, editor.PerformOp(c.op), what);
                Assert.AreEqual(c.after, editor.content.text, what);
                Assert.AreEqual(c.cursorAfter, editor.cursorIndex, what + ": cursor");
                Assert.AreEqual(c.anchorAfter, editor.anchorIndex, what + ": anchor");
            }
        }

        [Test]
        public void AnEmptyTextKeepsBothIndicesAtZeroAndDeletesNothing()
        {
            foreach (Op op in Enum.GetValues(typeof(Op)))
            {
                if (op == Op.MoveUp || op == Op.MoveDown || op == Op.ExtendUp || op == Op.ExtendDown || op == Op.Paste ||
                    op.ToString().StartsWith("Reserved", StringComparison.Ordinal) || op.ToString().Contains("VisualLine"))
                    continue;
                TextEditor editor = Editor("", 0, 0);
                Assert.IsFalse(editor.PerformOp(op), op.ToString());
                Assert.AreEqual(0, editor.cursorIndex, op.ToString());
                Assert.AreEqual(0, editor.anchorIndex, op.ToString());
            }
            TextEditor word = Editor("", 0, 0);
            word.SelectWordAtCursor();
            Assert.AreEqual(0, word.cursorIndex);
            Assert.AreEqual(0, word.anchorIndex);
        }

        [Test]
        public void ReservedOperationsAreLoggedAndDoNothing()
        {
            foreach (Op op in new[] { (Op)8, (Op)9, (Op)24, (Op)25 })
            {
                TextEditor editor = Editor("abc", 1, 1);
                using (var console = new ConsoleCapture())
                {
                    Assert.IsFalse(editor.PerformOp(op));
                    StringAssert.Contains("Unimplemented: " + op, console.Text);
                }
                Assert.AreEqual("abc", editor.content.text);
                Assert.AreEqual(1, editor.cursorIndex);
            }
        }

        [Test]
        public void ExtendingAJustSelectedWordGrowsItAtTheSideItMovesTo()
        {
            TextEditor right = Editor("one two", 5, 5);
            right.SelectWordAtCursor();
            Assert.AreEqual(7, right.cursorIndex);
            Assert.AreEqual(4, right.anchorIndex);
            right.PerformOp(Op.ExtendRight);
            Assert.AreEqual(7, right.cursorIndex, "already at the end of the text");
            TextEditor left = Editor("one two", 5, 5);
            left.SelectWordAtCursor();
            left.PerformOp(Op.ExtendLeft);
            Assert.AreEqual(3, left.cursorIndex, "the ends swapped, then one left of the word's start");
            Assert.AreEqual(7, left.anchorIndex);
        }

        // The copy buffer is not public: the tests reach it by name, as tools do.
        static string CopyBuffer
        {
            get { return (string)CopyBufferProperty().GetValue(null, null); }
            set { CopyBufferProperty().SetValue(null, value, null); }
        }

        static PropertyInfo CopyBufferProperty()
        {
            return typeof(GUIUtility).GetProperty("systemCopyBuffer", BindingFlags.Static | BindingFlags.NonPublic);
        }

        [Test]
        public void APasswordIsNeitherCopiedNorCut()
        {
            string kept = CopyBuffer;
            try
            {
                CopyBuffer = "before";
                TextEditor editor = Editor("secret", 0, 6);
                editor.isPassword = true;
                Assert.IsFalse(editor.PerformOp(Op.Copy));
                Assert.IsFalse(editor.PerformOp(Op.Cut));
                Assert.AreEqual("before", CopyBuffer);
                Assert.AreEqual("secret", editor.content.text);
                editor.isPassword = false;
                Assert.IsTrue(editor.PerformOp(Op.Cut));
                Assert.AreEqual("secret", CopyBuffer);
                Assert.AreEqual("", editor.content.text);
                Assert.IsTrue(editor.PerformOp(Op.Paste));
                Assert.AreEqual("secret", editor.content.text);
                Assert.AreEqual(6, editor.cursorIndex);
            }
            finally
            {
                CopyBuffer = kept;
            }
        }

        [Test]
        public void AShrunkenTextPullsTheCursorBackAndSnappingDragsStayInTheText()
        {
            TextEditor editor = Editor("ab", 9, 7);
            editor.SyncFocusAndClamp();
            Assert.AreEqual(2, editor.cursorIndex);
            Assert.AreEqual(2, editor.anchorIndex);
            Assert.AreEqual(-1, editor.altCursorIndex);
            Assert.AreEqual(TextEditor.CharClass.Space, TextEditor.CharacterClass('\u205F'));
            Assert.AreEqual(TextEditor.CharClass.Word, TextEditor.CharacterClass('\''));
            Assert.AreEqual(TextEditor.CharClass.Symbol, TextEditor.CharacterClass('.'));
            Assert.AreEqual(2, editor.RunBoundary(2, 1), "outside the text: as it is");
        }

        [Test]
        public void TheSixtyKeyDescriptionsHaveTheirLengthsAndParseToDistinctEvents()
        {
            int[] lengths =
            {
                4, 5, 2, 4, 5, 6, 3, 5, 6, 9, 10, 5, 6, 5, 6, 3, 5, 5, 6, 3, 5, 5, 4, 6, 7, 4, 6, 6, 7, 4, 6, 6, 7, 4, 6,
                2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 7, 10, 10, 4, 3, 3, 5, 7, 10, 2, 2, 2, 7, 7, 7,
            };
            Type keys = typeof(TextEditor).Assembly.GetType("KorvaEngine.TextEditorKeys");
            Assert.IsNotNull(keys);
            var events = new List<Event>();
            using (var console = new ConsoleCapture())
            {
                for (int k = 1; k <= 60; ++k)
                {
                    FieldInfo field = keys.GetField("K" + k, BindingFlags.Static | BindingFlags.NonPublic);
                    Assert.IsNotNull(field, "K" + k);
                    string description = (string)field.GetValue(null);
                    Assert.AreEqual(lengths[k - 1], description.Length, "K" + k + " " + description);
                    events.Add(Event.FromKeyDescription(description));
                }
                StringAssert.DoesNotContain("Unable to find key name", console.Text);
            }
            for (int a = 0; a < events.Count; ++a)
                for (int b = a + 1; b < events.Count; ++b)
                    Assert.IsFalse(events[a].Equals(events[b]), "K" + (a + 1) + " and K" + (b + 1) + " are the same event");
        }

        [Test]
        public void KeysRunTheirBoundOperationAndKeepTheEventsModifiers()
        {
            TextEditor editor = Editor("ab  cd", 2, 2);
            Event right = Event.FromKeyDescription("right");
            right.modifiers |= EventModifiers.Flag32;
            EventModifiers before = right.modifiers;
            Assert.IsTrue(editor.HandleKey(right));
            Assert.AreEqual(3, editor.cursorIndex);
            Assert.AreEqual(before, right.modifiers);
            // This platform's group: control and an arrow move by runs.
            Assert.IsTrue(editor.HandleKey(Event.FromKeyDescription("^right")));
            Assert.AreEqual(4, editor.cursorIndex);
            Assert.IsFalse(editor.HandleKey(Event.FromKeyDescription("f5")));
            Assert.AreEqual(4, editor.cursorIndex);
        }

        [Test]
        public void KeyDescriptionsLowerCaseTheSameUnderATurkishCulture()
        {
            CultureInfo kept = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("tr-TR");
                Assert.AreEqual((KeyCode)277, Event.FromKeyDescription("INSERT").keyCode);
                Assert.AreEqual((KeyCode)281, Event.FromKeyDescription("PGDOWN").keyCode);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = kept;
            }
        }
    }
}
