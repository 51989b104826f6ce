using System.Collections.Generic;

namespace KorvaEngine
{
    // The editing state of one text control: the text with a cursor and a selection anchor (UTF-16
    // indices from 0 to the length), focus and scroll, and the operations keys are bound to. The
    // text entries keep one per control as its state object.
    public class TextEditor
    {
        public enum CharClass
        {
            Word = 0,
            Symbol = 1,
            Space = 3,
        }

        public enum TextEditOp
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            ReservedMove8, ReservedMove9, MoveVisualLineStart, MoveVisualLineEnd, MovePrevWordStart, MoveNextWordEnd,
            MoveNextParagraph, MovePrevParagraph, MoveNextRun, MovePrevRun, ExtendLeft, ExtendRight, ExtendUp,
            ExtendDown, ExtendTextStart, ExtendTextEnd, ReservedExtend24, ReservedExtend25,
            ExtendEarlierToVisualLineStart, ExtendLaterToVisualLineEnd, ExtendCursorToVisualLineStart,
            ExtendCursorToVisualLineEnd, ExtendPrevWordStart, ExtendNextWordEnd, ExtendPrevRun, ExtendNextRun,
            ExtendPrevParagraph, ExtendNextParagraph, DeleteForward, DeleteBackward, DeletePrevRun, DeleteNextRun,
            DeleteToLineStart, Cut, Copy, Paste, SelectAll, SelectNone,
        }

        public TouchScreenKeyboard onScreenKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        public string backupText;
        public int cursorIndex;
        public int anchorIndex;
        public int controlId;
        public Rect rect;
        public bool multiline;
        public bool graphicalCursorKept;
        public bool isPassword;
        public bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        public Vector2 graphicalCursorPos;
        public Vector2 graphicalAnchorPos;
        public byte dragSnapMode;
        public int dragSnapStartIndex;
        public bool dragSnapByParagraph;
        public bool wordJustSelected;
        public int altCursorIndex = -1;
        public int backupCursorIndex;
        public int backupAnchorIndex;

        static Dictionary<Event, TextEditOp> keyBindings;

        string text
        {
            get { return content.text ?? string.Empty; }
            set { content.text = value; }
        }

        int length { get { return text.Length; } }

        public bool HasSelection() { return cursorIndex != anchorIndex; }

        public string GetSelectedText()
        {
            ClampToLength();
            if (cursorIndex == anchorIndex)
                return string.Empty;
            int from = Mathf.Min(cursorIndex, anchorIndex), to = Mathf.Max(cursorIndex, anchorIndex);
            return text.Substring(from, to - from);
        }

        public bool ClipboardHasText { get { return GUIUtility.systemCopyBuffer.Length > 0; } }

        public static CharClass CharacterClass(char ch)
        {
            if (char.IsWhiteSpace(ch))
                return CharClass.Space;
            return IsWordCharacter(ch) ? CharClass.Word : CharClass.Symbol;
        }

        public static bool IsWordCharacter(char ch)
        {
            return char.IsLetterOrDigit(ch) || ch == '\'';
        }

        public bool HandleKey(Event e)
        {
            if (keyBindings == null)
                BuildKeyBindings();
            EventModifiers kept = e.modifiers;
            e.modifiers &= ~EventModifiers.Flag32;
            TextEditOp op;
            bool bound = keyBindings.TryGetValue(e, out op);
            if (bound)
                PerformOp(op);
            e.modifiers = kept;
            return bound;
        }

        public bool PerformOp(TextEditOp op)
        {
            int earlier = Mathf.Min(cursorIndex, anchorIndex), later = Mathf.Max(cursorIndex, anchorIndex);
            int start;
            switch (op)
            {
                case TextEditOp.MoveLeft: MoveLeft(); return false;
                case TextEditOp.MoveRight: MoveRight(); return false;
                case TextEditOp.MoveUp:
                    SetBoth(later);
                    MoveDisplayedLine(-1f, true);
                    if (cursorIndex <= 0)
                        ForgetGraphicalCursor();
                    return false;
                case TextEditOp.MoveDown:
                    SetBoth(earlier);
                    MoveDisplayedLine(style.lineHeight + 5f, true);
                    if (cursorIndex >= length)
                        ForgetGraphicalCursor();
                    return false;
                case TextEditOp.MoveLineStart: SetBoth(LastNewline(earlier - 1) + 1); return false;
                case TextEditOp.MoveLineEnd: SetBoth(NewlineOrEnd(later)); return false;
                case TextEditOp.MoveTextStart: SetBoth(0); return false;
                case TextEditOp.MoveTextEnd: SetBoth(length); return false;
                case TextEditOp.MoveVisualLineStart: SetBoth(VisualLineStart(earlier)); return false;
                case TextEditOp.MoveVisualLineEnd: SetBoth(VisualLineEnd(later)); return false;
                case TextEditOp.MovePrevWordStart: SetBoth(PreviousWordStart(earlier)); return false;
                case TextEditOp.MoveNextWordEnd: SetBoth(NextWordEnd(later)); ForgetGraphicalCursor(); return false;
                case TextEditOp.MoveNextParagraph:
                    cursorIndex = later;
                    if (cursorIndex < length)
                        SetBoth(NewlineOrEnd(cursorIndex + 1));
                    return false;
                case TextEditOp.MovePrevParagraph:
                    SetBoth(earlier > 1 ? LastNewline(earlier - 2) + 1 : 0);
                    return false;
                case TextEditOp.MoveNextRun:
                    if (HasSelection())
                        MoveRight();
                    else
                        SetBoth(NextRunStart(cursorIndex));
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.MovePrevRun:
                    if (HasSelection())
                        MoveLeft();
                    else
                        SetBoth(PreviousRunStart(cursorIndex));
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendLeft:
                    if (wordJustSelected && cursorIndex > anchorIndex)
                        SwapEnds();
                    wordJustSelected = false;
                    cursorIndex = Mathf.Max(cursorIndex - 1, 0);
                    return false;
                case TextEditOp.ExtendRight:
                    if (wordJustSelected && cursorIndex < anchorIndex)
                        SwapEnds();
                    wordJustSelected = false;
                    cursorIndex = Mathf.Min(cursorIndex + 1, length);
                    return false;
                case TextEditOp.ExtendUp: MoveDisplayedLine(-1f, false); return false;
                case TextEditOp.ExtendDown: MoveDisplayedLine(style.lineHeight + 5f, false); return false;
                case TextEditOp.ExtendTextStart: cursorIndex = 0; return false;
                case TextEditOp.ExtendTextEnd: cursorIndex = length; return false;
                case TextEditOp.ExtendEarlierToVisualLineStart:
                    if (cursorIndex < anchorIndex)
                        cursorIndex = VisualLineStart(cursorIndex);
                    else
                        ExtendFromAnchor(VisualLineStart(anchorIndex));
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendLaterToVisualLineEnd:
                    if (cursorIndex > anchorIndex)
                        cursorIndex = VisualLineEnd(cursorIndex);
                    else
                        ExtendFromAnchor(VisualLineEnd(anchorIndex));
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendCursorToVisualLineStart: cursorIndex = VisualLineStart(cursorIndex); ForgetGraphicalCursor(); return false;
                case TextEditOp.ExtendCursorToVisualLineEnd: cursorIndex = VisualLineEnd(cursorIndex); ForgetGraphicalCursor(); return false;
                case TextEditOp.ExtendPrevWordStart:
                    start = cursorIndex;
                    cursorIndex = PreviousWordStart(cursorIndex);
                    if (start > anchorIndex && cursorIndex < anchorIndex)
                        cursorIndex = anchorIndex;
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendNextWordEnd:
                    start = cursorIndex;
                    cursorIndex = NextWordEnd(cursorIndex);
                    if (start < anchorIndex && cursorIndex > anchorIndex)
                        cursorIndex = anchorIndex;
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendPrevRun: cursorIndex = PreviousRunStart(cursorIndex); ForgetGraphicalCursor(); return false;
                case TextEditOp.ExtendNextRun: cursorIndex = NextRunStart(cursorIndex); ForgetGraphicalCursor(); return false;
                case TextEditOp.ExtendPrevParagraph:
                    start = cursorIndex;
                    if (start > 1)
                    {
                        cursorIndex = LastNewline(start - 2) + 1;
                        if (start > anchorIndex && cursorIndex < anchorIndex)
                            cursorIndex = anchorIndex;
                    }
                    else
                        SetBoth(0);
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.ExtendNextParagraph:
                    start = cursorIndex;
                    if (start < length)
                    {
                        cursorIndex = NewlineOrEnd(start + 1);
                        if (start < anchorIndex && cursorIndex > anchorIndex)
                            cursorIndex = anchorIndex;
                    }
                    ForgetGraphicalCursor();
                    return false;
                case TextEditOp.DeleteForward:
                    if (DeleteSelectedText())
                        return true;
                    if (cursorIndex >= length)
                        return false;
                    text = text.Remove(cursorIndex, 1);
                    return true;
                case TextEditOp.DeleteBackward:
                    if (DeleteSelectedText())
                        return true;
                    if (cursorIndex <= 0)
                        return false;
                    text = text.Remove(cursorIndex - 1, 1);
                    SetBoth(cursorIndex - 1);
                    ForgetGraphicalCursor();
                    return true;
                case TextEditOp.DeletePrevRun:
                    if (DeleteSelectedText())
                        return true;
                    return DeleteBackTo(PreviousRunStart(cursorIndex));
                case TextEditOp.DeleteNextRun:
                    if (DeleteSelectedText())
                        return true;
                    if (cursorIndex >= length)
                        return false;
                    text = text.Remove(cursorIndex, NextRunStart(cursorIndex) - cursorIndex);
                    return true;
                case TextEditOp.DeleteToLineStart:
                    if (DeleteSelectedText())
                        return true;
                    return DeleteBackTo(LastNewline(cursorIndex - 1) + 1);
                case TextEditOp.Cut:
                    if (isPassword)
                        return false;
                    Copy();
                    return DeleteSelectedText();
                case TextEditOp.Copy: Copy(); return false;
                case TextEditOp.Paste:
                    string pasted = GUIUtility.systemCopyBuffer;
                    if (string.IsNullOrEmpty(pasted))
                        return false;
                    ReplaceSelectedText(pasted);
                    return true;
                case TextEditOp.SelectAll: SelectAll(); return false;
                case TextEditOp.SelectNone: anchorIndex = cursorIndex; ForgetGraphicalCursor(); return false;
                default:
                    Debug.Log(TextEditorKeys.NotImplemented + op);
                    return false;
            }
        }

        public void SyncFocusAndClamp()
        {
            int focused = GUIUtility.keyboardControl;
            if (hasFocus && controlId != focused)
                LoseFocus();
            if (!hasFocus && controlId == focused)
                GainFocus();
            int n = length;
            cursorIndex = Mathf.Clamp(cursorIndex, 0, n);
            anchorIndex = Mathf.Clamp(anchorIndex, 0, n);
            if (altCursorIndex > n)
                altCursorIndex = n;
        }

        public void GainFocus()
        {
            if (multiline)
                SetBoth(0);
            else
                SelectAll();
            hasFocus = true;
        }

        public void LoseFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        public void ForgetGraphicalCursor()
        {
            graphicalCursorKept = false;
            altCursorIndex = -1;
        }

        public void RefreshGraphicalCursor()
        {
            if (graphicalCursorKept)
                return;
            graphicalCursorPos = style.GetCursorPixelPosition(rect, content, cursorIndex);
            graphicalAnchorPos = style.GetCursorPixelPosition(rect, content, anchorIndex);
        }

        public bool DeleteSelectedText()
        {
            ClampToLength();
            if (cursorIndex == anchorIndex)
                return false;
            int from = Mathf.Min(cursorIndex, anchorIndex), to = Mathf.Max(cursorIndex, anchorIndex);
            text = text.Substring(0, from) + text.Substring(to);
            SetBoth(from);
            ForgetGraphicalCursor();
            return true;
        }

        public void ReplaceSelectedText(string replacement)
        {
            DeleteSelectedText();
            text = text.Insert(cursorIndex, replacement);
            SetBoth(cursorIndex + replacement.Length);
            ForgetGraphicalCursor();
        }

        public void InsertCharacter(char ch)
        {
            ReplaceSelectedText(ch.ToString());
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int at = altCursorIndex;
            string moved = GetSelectedText();
            text = text.Insert(at, moved);
            if (at < cursorIndex)
            {
                cursorIndex += moved.Length;
                anchorIndex += moved.Length;
            }
            DeleteSelectedText();
            SetBoth(at);
            ForgetGraphicalCursor();
        }

        public void PlaceCursorAtPoint(Vector2 point)
        {
            anchorIndex = IndexAt(point);
            if (!Event.current.modifierFlag1)
                cursorIndex = anchorIndex;
            SyncFocusAndClamp();
        }

        public void PlaceAltCursorAtPoint(Vector2 point)
        {
            altCursorIndex = IndexAt(point);
            SyncFocusAndClamp();
        }

        public bool IsPointInsideSelection(Vector2 point)
        {
            int i = IndexAt(point);
            return i > Mathf.Min(cursorIndex, anchorIndex) && i < Mathf.Max(cursorIndex, anchorIndex);
        }

        public void BeginDragSnap(byte mode)
        {
            dragSnapMode = mode;
            dragSnapStartIndex = cursorIndex;
        }

        public void SetDragSnapByParagraph(bool byParagraph)
        {
            dragSnapByParagraph = byParagraph;
        }

        // Snapping drags keep every search inside the text: the anchor takes the end of the
        // paragraph or run the drag began in.
        public void ExtendSelectionToPoint(Vector2 point)
        {
            int i = Mathf.Clamp(IndexAt(point), 0, length);
            if (dragSnapMode == 0)
            {
                cursorIndex = i;
                return;
            }
            int s = Mathf.Clamp(dragSnapStartIndex, 0, length);
            if (!dragSnapByParagraph)
            {
                if (i < s)
                {
                    cursorIndex = RunBoundary(i, -1);
                    anchorIndex = s < length ? RunBoundary(s, 1) : length;
                }
                else
                {
                    if (i >= length)
                        i = length - 1;
                    cursorIndex = i >= 0 ? RunBoundary(i, 1) : 0;
                    anchorIndex = s > 0 ? RunBoundary(s - 1, -1) : 0;
                }
            }
            else if (i < s)
            {
                cursorIndex = LastNewline(i - 2) + 1;
                anchorIndex = NewlineOrEnd(s) < length ? NewlineOrEnd(s) + 1 : length;
            }
            else
            {
                cursorIndex = i >= length ? length : Mathf.Min(NewlineOrEnd(i + 1) + 1, length);
                anchorIndex = LastNewline(s - 2) + 1;
            }
        }

        public void SelectWordAtCursor()
        {
            ForgetGraphicalCursor();
            anchorIndex = cursorIndex;
            int n = length;
            if (n == 0)
                return;
            if (cursorIndex >= n)
                cursorIndex = n - 1;
            if (anchorIndex >= n)
                anchorIndex = n - 1;
            if (cursorIndex < anchorIndex)
            {
                cursorIndex = RunBoundary(cursorIndex, -1);
                anchorIndex = RunBoundary(anchorIndex, 1);
            }
            else
            {
                cursorIndex = RunBoundary(cursorIndex, 1);
                anchorIndex = RunBoundary(anchorIndex, -1);
            }
            wordJustSelected = true;
        }

        public void SelectParagraphAtCursor()
        {
            ForgetGraphicalCursor();
            if (cursorIndex < length)
            {
                int newline = NextNewline(cursorIndex);
                cursorIndex = newline < 0 ? length : newline + 1;
            }
            if (anchorIndex != 0)
                anchorIndex = LastNewline(anchorIndex - 1) + 1;
        }

        // Draws newText (with the input method's pending composition in place of the selection)
        // with the selection or the composition marked, scrolled so that the cursor stays in view;
        // the content's text is as it was afterwards.
        public void DrawField(string newText)
        {
            string kept = content.text;
            string composition = Input.compositionString;
            newText = newText ?? string.Empty;
            bool composing = !string.IsNullOrEmpty(composition);
            if (composing)
            {
                int before = Mathf.Clamp(cursorIndex, 0, newText.Length);
                int after = Mathf.Clamp(Mathf.Max(anchorIndex, before), 0, newText.Length);
                content.text = newText.Substring(0, before) + composition + newText.Substring(after);
            }
            else
                content.text = newText;

            float lineHeight = style.lineHeight;
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, rect.width, rect.height), content, cursorIndex);
            Input.compositionCursorPos = graphicalCursorPos + new Vector2(rect.x, rect.y + lineHeight);
            RectOffset padding = style.GetRectOffset2;
            float innerWidth = rect.width - padding.horizontal, innerHeight = rect.height - padding.vertical;
            Vector2 size = new Vector2(style.CalcSize(content).x, style.CalcHeight(content, rect.width));

            if (size.x < rect.width)
                scrollOffset.x = 0;
            else
            {
                if (graphicalCursorPos.x + 1 > scrollOffset.x + innerWidth)
                    scrollOffset.x = graphicalCursorPos.x - innerWidth;
                if (graphicalCursorPos.x < scrollOffset.x + padding.left)
                    scrollOffset.x = graphicalCursorPos.x - padding.left;
            }
            if (size.y < innerHeight)
                scrollOffset.y = 0;
            else
            {
                if (graphicalCursorPos.y + lineHeight > scrollOffset.y + innerHeight + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - innerHeight - padding.top + lineHeight;
                if (graphicalCursorPos.y < scrollOffset.y + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - padding.top;
                if (scrollOffset.y > 0 && size.y - scrollOffset.y < innerHeight)
                    scrollOffset.y = size.y - innerHeight - padding.top - padding.bottom;
            }
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;

            Vector2 keptOffset = style.contentOffset;
            style.contentOffset = keptOffset - scrollOffset;
            style.clipOffset = scrollOffset;
            if (composing)
                style.DrawWithTextSelection(rect, content, controlId, cursorIndex, cursorIndex + composition.Length, true);
            else
                style.DrawWithTextSelection(rect, content, controlId, cursorIndex, anchorIndex);
            if (altCursorIndex != -1)
                style.DrawCursor(rect, content, controlId, altCursorIndex);
            style.contentOffset = keptOffset;
            style.clipOffset = Vector2.zero;
            content.text = kept;
        }

        public void SaveBackup()
        {
            backupText = text;
            backupCursorIndex = cursorIndex;
            backupAnchorIndex = anchorIndex;
        }

        public void RestoreBackup()
        {
            text = backupText;
            cursorIndex = backupCursorIndex;
            anchorIndex = backupAnchorIndex;
        }

        public int NextRunStart(int p)
        {
            string t = text;
            if (p >= t.Length)
                return p;
            char ch = t[p];
            CharClass kind = CharacterClass(ch);
            if (kind != CharClass.Space)
            {
                ++p;
                while (p < t.Length && CharacterClass(t[p]) == kind)
                    ++p;
            }
            else if (ch == '\t' || ch == '\n')
                return p + 1;
            if (p >= t.Length)
                return p;
            if (t[p] == ' ')
            {
                while (p < t.Length && char.IsWhiteSpace(t[p]))
                    ++p;
            }
            return p;
        }

        public int PreviousRunStart(int p)
        {
            string t = text;
            if (p <= 0)
                return 0;
            --p;
            while (p > 0 && t[p] == ' ')
                --p;
            CharClass kind = CharacterClass(t[p]);
            if (kind != CharClass.Space)
            {
                while (p > 0 && CharacterClass(t[p - 1]) == kind)
                    --p;
            }
            return p;
        }

        public int NextWordEnd(int p)
        {
            string t = text;
            while (p < t.Length && !IsWordCharacter(t[p]))
                ++p;
            while (p < t.Length && IsWordCharacter(t[p]))
                ++p;
            return Mathf.Min(p, t.Length);
        }

        public int PreviousWordStart(int p)
        {
            string t = text;
            p = Mathf.Min(p, t.Length) - 1;
            while (p > 0 && !IsWordCharacter(t[p]))
                --p;
            while (p >= 0 && IsWordCharacter(t[p]))
                --p;
            return p + 1;
        }

        public int RunBoundary(int p, int direction)
        {
            string t = text;
            if (p < 0 || p >= t.Length)
                return p;
            CharClass kind = CharacterClass(t[p]);
            while (true)
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= t.Length)
                    return t.Length;
                if (CharacterClass(t[p]) != kind)
                    return direction > 0 ? p : p + 1;
            }
        }

        public int VisualLineStart(int p)
        {
            Vector2 at = style.GetCursorPixelPosition(rect, content, p);
            at.x = 0;
            return style.GetCursorStringIndex(rect, content, at);
        }

        public int VisualLineEnd(int p)
        {
            Vector2 at = style.GetCursorPixelPosition(rect, content, p);
            at.x += 5000;
            return style.GetCursorStringIndex(rect, content, at);
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            anchorIndex = length;
            ForgetGraphicalCursor();
        }

        void Copy()
        {
            if (HasSelection() && !isPassword)
                GUIUtility.systemCopyBuffer = GetSelectedText();
        }

        void MoveLeft()
        {
            if (HasSelection())
                SetBoth(Mathf.Min(cursorIndex, anchorIndex));
            else
                SetBoth(Mathf.Max(cursorIndex - 1, 0));
            ForgetGraphicalCursor();
        }

        void MoveRight()
        {
            if (HasSelection())
                SetBoth(Mathf.Max(cursorIndex, anchorIndex));
            else
            {
                ++cursorIndex;
                SyncFocusAndClamp();
                anchorIndex = cursorIndex;
            }
            ForgetGraphicalCursor();
        }

        void MoveDisplayedLine(float dy, bool moveAnchor)
        {
            RefreshGraphicalCursor();
            graphicalCursorPos.y += dy;
            cursorIndex = style.GetCursorStringIndex(rect, content, graphicalCursorPos);
            if (moveAnchor)
                anchorIndex = cursorIndex;
        }

        void ExtendFromAnchor(int target)
        {
            anchorIndex = cursorIndex;
            cursorIndex = target;
        }

        bool DeleteBackTo(int p)
        {
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            SetBoth(p);
            return true;
        }

        void SwapEnds()
        {
            int kept = cursorIndex;
            cursorIndex = anchorIndex;
            anchorIndex = kept;
        }

        void SetBoth(int index)
        {
            cursorIndex = anchorIndex = index;
        }

        void ClampToLength()
        {
            int n = length;
            if (cursorIndex > n)
                cursorIndex = n;
            if (anchorIndex > n)
                anchorIndex = n;
        }

        int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(rect, content, point + scrollOffset);
        }

        // The first newline at or after from, or -1.
        int NextNewline(int from)
        {
            string t = text;
            if (from < 0)
                from = 0;
            return from >= t.Length ? -1 : t.IndexOf('\n', from);
        }

        int NewlineOrEnd(int from)
        {
            int newline = NextNewline(from);
            return newline < 0 ? length : newline;
        }

        // The last newline at or before atOrBefore, or -1 (also for indices before the text).
        int LastNewline(int atOrBefore)
        {
            string t = text;
            if (atOrBefore < 0 || t.Length == 0)
                return -1;
            return t.LastIndexOf('\n', Mathf.Min(atOrBefore, t.Length - 1));
        }

        static void Bind(string description, TextEditOp op)
        {
            keyBindings[Event.FromKeyDescription(description)] = op;
        }

        // Built on the first key and kept: the platform at that moment decides the group.
        static void BuildKeyBindings()
        {
            keyBindings = new Dictionary<Event, TextEditOp>();
            Bind(TextEditorKeys.K1, TextEditOp.MoveLeft);
            Bind(TextEditorKeys.K2, TextEditOp.MoveRight);
            Bind(TextEditorKeys.K3, TextEditOp.MoveUp);
            Bind(TextEditorKeys.K4, TextEditOp.MoveDown);
            Bind(TextEditorKeys.K5, TextEditOp.ExtendLeft);
            Bind(TextEditorKeys.K6, TextEditOp.ExtendRight);
            Bind(TextEditorKeys.K7, TextEditOp.ExtendUp);
            Bind(TextEditorKeys.K8, TextEditOp.ExtendDown);
            Bind(TextEditorKeys.K9, TextEditOp.DeleteForward);
            Bind(TextEditorKeys.K10, TextEditOp.DeleteBackward);
            Bind(TextEditorKeys.K11, TextEditOp.DeleteBackward);
            int platform = (int)Application.platform;
            if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
                BindGroupA();
            else
                BindGroupB();
        }

        static void BindGroupA()
        {
            Bind(TextEditorKeys.K12, TextEditOp.MoveVisualLineStart);
            Bind(TextEditorKeys.K13, TextEditOp.MoveVisualLineEnd);
            Bind(TextEditorKeys.K14, TextEditOp.MovePrevWordStart);
            Bind(TextEditorKeys.K15, TextEditOp.MoveNextWordEnd);
            Bind(TextEditorKeys.K16, TextEditOp.MovePrevParagraph);
            Bind(TextEditorKeys.K17, TextEditOp.MoveNextParagraph);
            Bind(TextEditorKeys.K18, TextEditOp.MoveVisualLineStart);
            Bind(TextEditorKeys.K19, TextEditOp.MoveVisualLineEnd);
            Bind(TextEditorKeys.K20, TextEditOp.MoveTextStart);
            Bind(TextEditorKeys.K21, TextEditOp.MoveTextEnd);
            Bind(TextEditorKeys.K22, TextEditOp.ExtendTextStart);
            Bind(TextEditorKeys.K23, TextEditOp.ExtendTextEnd);
            Bind(TextEditorKeys.K24, TextEditOp.ExtendEarlierToVisualLineStart);
            Bind(TextEditorKeys.K25, TextEditOp.ExtendLaterToVisualLineEnd);
            Bind(TextEditorKeys.K26, TextEditOp.ExtendPrevParagraph);
            Bind(TextEditorKeys.K27, TextEditOp.ExtendNextParagraph);
            Bind(TextEditorKeys.K28, TextEditOp.ExtendPrevWordStart);
            Bind(TextEditorKeys.K29, TextEditOp.ExtendNextWordEnd);
            Bind(TextEditorKeys.K30, TextEditOp.ExtendPrevParagraph);
            Bind(TextEditorKeys.K31, TextEditOp.ExtendNextParagraph);
            Bind(TextEditorKeys.K32, TextEditOp.ExtendEarlierToVisualLineStart);
            Bind(TextEditorKeys.K33, TextEditOp.ExtendLaterToVisualLineEnd);
            Bind(TextEditorKeys.K34, TextEditOp.ExtendTextStart);
            Bind(TextEditorKeys.K35, TextEditOp.ExtendTextEnd);
            Bind(TextEditorKeys.K36, TextEditOp.SelectAll);
            Bind(TextEditorKeys.K37, TextEditOp.Cut);
            Bind(TextEditorKeys.K38, TextEditOp.Copy);
            Bind(TextEditorKeys.K39, TextEditOp.Paste);
            Bind(TextEditorKeys.K40, TextEditOp.DeleteForward);
            Bind(TextEditorKeys.K41, TextEditOp.DeleteBackward);
            Bind(TextEditorKeys.K42, TextEditOp.MoveLeft);
            Bind(TextEditorKeys.K43, TextEditOp.MoveRight);
            Bind(TextEditorKeys.K44, TextEditOp.MoveLineStart);
            Bind(TextEditorKeys.K45, TextEditOp.MoveLineEnd);
            Bind(TextEditorKeys.K46, TextEditOp.DeleteNextRun);
            Bind(TextEditorKeys.K47, TextEditOp.DeletePrevRun);
            Bind(TextEditorKeys.K48, TextEditOp.DeleteToLineStart);
        }

        static void BindGroupB()
        {
            Bind(TextEditorKeys.K49, TextEditOp.MoveVisualLineStart);
            Bind(TextEditorKeys.K50, TextEditOp.MoveVisualLineEnd);
            Bind(TextEditorKeys.K18, TextEditOp.MovePrevWordStart);
            Bind(TextEditorKeys.K19, TextEditOp.MoveNextWordEnd);
            Bind(TextEditorKeys.K20, TextEditOp.MovePrevParagraph);
            Bind(TextEditorKeys.K21, TextEditOp.MoveNextParagraph);
            Bind(TextEditorKeys.K12, TextEditOp.MovePrevRun);
            Bind(TextEditorKeys.K13, TextEditOp.MoveNextRun);
            Bind(TextEditorKeys.K51, TextEditOp.MovePrevParagraph);
            Bind(TextEditorKeys.K52, TextEditOp.MoveNextParagraph);
            Bind(TextEditorKeys.K24, TextEditOp.ExtendPrevRun);
            Bind(TextEditorKeys.K25, TextEditOp.ExtendNextRun);
            Bind(TextEditorKeys.K26, TextEditOp.ExtendPrevParagraph);
            Bind(TextEditorKeys.K27, TextEditOp.ExtendNextParagraph);
            Bind(TextEditorKeys.K22, TextEditOp.ExtendCursorToVisualLineStart);
            Bind(TextEditorKeys.K23, TextEditOp.ExtendCursorToVisualLineEnd);
            Bind(TextEditorKeys.K53, TextEditOp.DeleteNextRun);
            Bind(TextEditorKeys.K54, TextEditOp.DeletePrevRun);
            Bind(TextEditorKeys.K48, TextEditOp.DeleteToLineStart);
            Bind(TextEditorKeys.K44, TextEditOp.SelectAll);
            Bind(TextEditorKeys.K55, TextEditOp.Cut);
            Bind(TextEditorKeys.K56, TextEditOp.Copy);
            Bind(TextEditorKeys.K57, TextEditOp.Paste);
            Bind(TextEditorKeys.K58, TextEditOp.Cut);
            Bind(TextEditorKeys.K59, TextEditOp.Copy);
            Bind(TextEditorKeys.K60, TextEditOp.Paste);
        }
    }
}
