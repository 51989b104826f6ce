using System;

namespace KorvaEngine
{
    // Rows and grids of mutually exclusive buttons; the selection changes on the release.
    public partial class GUI
    {
        static readonly int choiceGridHint = Hash("ChoiceGrid");

        public static int ChoiceBar(Rect position, int selected, string[] texts) { return ChoiceBar(position, selected, GUIContent.Temp(texts), s_Skin.buttonStyle); }
        public static int ChoiceBar(Rect position, int selected, Texture[] images) { return ChoiceBar(position, selected, GUIContent.Temp(images), s_Skin.buttonStyle); }
        public static int ChoiceBar(Rect position, int selected, GUIContent[] content) { return ChoiceBar(position, selected, content, s_Skin.buttonStyle); }
        public static int ChoiceBar(Rect position, int selected, string[] texts, GUIStyle style) { return ChoiceBar(position, selected, GUIContent.Temp(texts), style); }
        public static int ChoiceBar(Rect position, int selected, Texture[] images, GUIStyle style) { return ChoiceBar(position, selected, GUIContent.Temp(images), style); }

        public static int ChoiceBar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindChoiceStyles(ref style, out first, out middle, out last);
            return DoChoiceGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        public static int ChoiceGrid(Rect position, int selected, string[] texts, int xCount) { return ChoiceGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int ChoiceGrid(Rect position, int selected, Texture[] images, int xCount) { return ChoiceGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int ChoiceGrid(Rect position, int selected, GUIContent[] content, int xCount) { return ChoiceGrid(position, selected, content, xCount, null); }
        public static int ChoiceGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return ChoiceGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int ChoiceGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return ChoiceGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        public static int ChoiceGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.buttonStyle;
            return DoChoiceGrid(position, selected, contents, xCount, style, style, style, style);
        }

        internal static void FindChoiceStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle, out GUIStyle last)
        {
            FindChoiceStyles(ref style, out first, out middle, out last, "left", "mid", "right");
        }

        static void FindChoiceStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle, out GUIStyle last,
                                     string firstSuffix, string middleSuffix, string lastSuffix)
        {
            if (style == null)
                style = GetCurrentSkin().buttonStyle;
            string name = style.name;
            GUISkin skin = GetCurrentSkin();
            middle = skin.FindStyle(name + middleSuffix) ?? style;
            first = skin.FindStyle(name + firstSuffix) ?? middle;
            last = skin.FindStyle(name + lastSuffix) ?? middle;
        }

        static int DoChoiceGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            // No columns would divide by zero: the selection stays.
            if (xCount <= 0)
            {
                Debug.LogError("A choice grid needs at least one column, not " + xCount);
                return selected;
            }
            int id = GUIUtility.GetControlID(choiceGridHint, FocusType.Plain, position);
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            float spacing = ChoiceSpacing(xCount, style, first, middle, last);
            float rowSpacing = Math.Max(style.GetRectOffset1.top, style.GetRectOffset1.bottom) * (rows - 1);
            float width = (position.width - spacing) / xCount;
            float height = (position.height - rowSpacing) / rows;
            if (style.fixedWidth != 0)
                width = style.fixedWidth;
            if (style.fixedHeight != 0)
                height = style.fixedHeight;
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                    {
                        Rect[] rects = ChoiceRects(position, count, xCount, width, height, style, first, middle, last, false);
                        if (ChoiceAtPoint(rects, current.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            current.Use();
                        }
                    }
                    return selected;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        current.Use();
                    return selected;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return selected;
                    GUIUtility.hotControl = 0;
                    current.Use();
                    changed = true;
                    return ChoiceAtPoint(ChoiceRects(position, count, xCount, width, height, style, first, middle, last, false),
                                         current.mousePosition, true);
                case EventType.Repaint:
                    DrawChoiceGrid(position, selected, contents, xCount, width, height, id, style, first, middle, last);
                    return selected;
                default:
                    return selected;
            }
        }

        static void DrawChoiceGrid(Rect position, int selected, GUIContent[] contents, int xCount, float width, float height,
                                   int id, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            int count = contents.Length;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Rect[] rects = ChoiceRects(position, count, xCount, width, height, style, first, middle, last, false);
            Vector2 mouse = Event.current.mousePosition;
            bool isHot = GUIUtility.hotControl == id;
            int hovered = ChoiceAtPoint(rects, mouse, isHot);
            if (position.Contains(mouse))
                GUIUtility.mouseUsed = true;
            bool hoverAllowed = (enabled || isHot) && (isHot || GUIUtility.hotControl == 0);
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; ++i)
            {
                GUIStyle buttonStyle = i == 0 ? first : middle;
                if (i == count - 1)
                    buttonStyle = last;
                if (count == 1)
                    buttonStyle = style;
                if (i == selected)
                {
                    selectedStyle = buttonStyle;
                    continue;
                }
                buttonStyle.Draw(rects[i], contents[i], i == hovered && hoverAllowed, isHot && enabled, false, false);
            }
            if (selected >= 0 && selected < count)
                selectedStyle.Draw(rects[selected], contents[selected], selected == hovered && hoverAllowed, isHot, true, false);
            GUIClip.Pop();
        }

        static int ChoiceSpacing(int xCount, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            RectOffset firstMargin = first.GetRectOffset1, middleMargin = middle.GetRectOffset1, lastMargin = last.GetRectOffset1;
            if (xCount == 2)
                return Math.Max(firstMargin.right, lastMargin.left);
            return Math.Max(firstMargin.right, middleMargin.left) + Math.Max(middleMargin.right, lastMargin.left) +
                   Math.Max(middleMargin.left, middleMargin.right) * (xCount - 3);
        }

        static Rect[] ChoiceRects(Rect position, int count, int xCount, float width, float height, GUIStyle style,
                                  GUIStyle first, GUIStyle middle, GUIStyle last, bool addMargins)
        {
            float x = position.x, y = position.y;
            int column = 0;
            GUIStyle current = count > 1 ? first : style;
            Rect[] result = new Rect[count];
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(x, y, width, height);
                if (addMargins)
                    r = current.GetRectOffset1.Add(r);
                r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
                r.x = Mathf.Round(r.x);
                result[i] = r;
                GUIStyle next = i == count - 2 ? last : middle;
                x += width + Math.Max(current.GetRectOffset1.right, next.GetRectOffset1.left);
                if (++column >= xCount)
                {
                    column = 0;
                    y += height + Math.Max(style.GetRectOffset1.top, style.GetRectOffset1.bottom);
                    x = position.x;
                }
            }
            return result;
        }

        // The button under the point, else (when asked) the nearest one; -1 for none.
        static int ChoiceAtPoint(Rect[] rects, Vector2 point, bool findNearest)
        {
            for (int i = 0; i < rects.Length; ++i)
                if (rects[i].Contains(point))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000f;
            int nearest = -1;
            for (int i = 0; i < rects.Length; ++i)
            {
                Rect r = rects[i];
                Vector2 clamped = new Vector2(Mathf.Clamp(point.x, r.xMin, r.xMax), Mathf.Clamp(point.y, r.yMin, r.yMax));
                float distance = (point - clamped).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    nearest = i;
                }
            }
            return nearest;
        }
    }
}
