using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The layout trees between GUI events: one per behaviour and one per window. The Layout event
    // builds a tree from the controls' reservations and places it; every later event replays the
    // same reservations, each taking the rectangle its entry received.
    public class GUILayoutUtility
    {
        public sealed class LayoutCache
        {
            internal LayoutGroup currentGroup = new LayoutGroup();
            internal Stack<LayoutGroup> groupStack = new Stack<LayoutGroup>();
            internal LayoutGroup windowGroup = new LayoutGroup();

            public LayoutCache()
            {
                groupStack.Push(currentGroup);
            }

            public LayoutCache(LayoutCache other)
            {
                currentGroup = other.currentGroup;
                groupStack = other.groupStack;
                windowGroup = other.windowGroup;
            }
        }

        static readonly Dictionary<int, LayoutCache> behaviourCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> windowCaches = new Dictionary<int, LayoutCache>();
        internal static LayoutCache current = new LayoutCache();
        static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        internal static GUIStyle s_GapStyle;

        internal static LayoutCache SelectCache(int id, bool isWindow)
        {
            Dictionary<int, LayoutCache> caches = isWindow ? windowCaches : behaviourCaches;
            LayoutCache cache;
            if (!caches.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                caches[id] = cache;
            }
            current.currentGroup = cache.currentGroup;
            current.groupStack = cache.groupStack;
            current.windowGroup = cache.windowGroup;
            return cache;
        }

        // Other events than Layout replay the tree the selection just made current.
        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectCache(instanceID, false);
            if (Event.current.type == EventType.Layout)
            {
                current.currentGroup = cache.currentGroup = LayoutGroup.Following(cache.currentGroup);
                current.groupStack.Clear();
                current.groupStack.Push(current.currentGroup);
                current.windowGroup = cache.windowGroup = LayoutGroup.Following(cache.windowGroup);
            }
        }

        internal static void BeginWindow(int windowID, GUIStyle style, LayoutOption[] options)
        {
            LayoutCache cache = SelectCache(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                current.currentGroup = cache.currentGroup = LayoutGroup.Following(cache.currentGroup);
                current.currentGroup.style = style;
                current.currentGroup.windowID = windowID;
                if (options != null)
                    current.currentGroup.ApplyOptions(options);
                current.groupStack.Clear();
                current.groupStack.Push(current.currentGroup);
                current.windowGroup = cache.windowGroup = LayoutGroup.Following(cache.windowGroup);
            }
        }

        // The number of the layout pass running (0 outside one), for what a pass may ask once.
        internal static int measurePass;
        static int s_LastPass;

        static void BeginPass()
        {
            measurePass = ++s_LastPass == 0 ? ++s_LastPass : s_LastPass;
        }

        internal static void Layout()
        {
            BeginPass();
            try
            {
                DoLayout();
            }
            finally
            {
                measurePass = 0;
            }
        }

        static void DoLayout()
        {
            LayoutGroup group = current.currentGroup;
            if (group.windowID == -1)
            {
                group.CalcWidth();
                group.SetHorizontal(0, Mathf.Min(Screen.width, group.maxWidth));
                group.CalcHeight();
                group.SetVertical(0, Mathf.Min(Screen.height, group.maxHeight));
            }
            else
            {
                LayoutSingleGroup(group);
            }
            LayoutFreeGroup(current.windowGroup);
        }

        internal static void LayoutFullScreen()
        {
            BeginPass();
            try
            {
                LayoutGroup group = current.currentGroup;
                group.CalcWidth();
                group.SetHorizontal(0, Screen.width);
                group.CalcHeight();
                group.SetVertical(0, Screen.height);
                LayoutFreeGroup(current.windowGroup);
            }
            finally
            {
                measurePass = 0;
            }
        }

        internal static float LayoutToWidth(float width)
        {
            LayoutGroup group = current.currentGroup;
            if (group == null)
                return 0;
            BeginPass();
            try
            {
                if (group.windowID != -1)
                {
                    LayoutSingleGroup(group);
                    return 0;
                }
                group.CalcWidth();
                group.SetHorizontal(0, width);
                group.CalcHeight();
                group.SetVertical(0, Mathf.Min(Screen.height, group.maxHeight));
                float height = group.minHeight;
                LayoutFreeGroup(current.windowGroup);
                return height;
            }
            finally
            {
                measurePass = 0;
            }
        }

        // Areas and windows: each laid out on its own at its own place.
        internal static void LayoutFreeGroup(LayoutGroup holder)
        {
            foreach (LayoutEntry entry in holder.entries)
                LayoutSingleGroup((LayoutGroup)entry);
            holder.ResetCursor();
        }

        static void LayoutSingleGroup(LayoutGroup group)
        {
            if (group.isWindow)
            {
                // A laid-out window keeps the native window's place and takes the size its
                // contents need within the group's limits; the native window follows.
                group.CalcWidth();
                Rect window = Internal_GetWindowRect(group.windowID);
                group.SetHorizontal(window.x, Mathf.Clamp(window.width, group.minWidth, group.maxWidth));
                group.CalcHeight();
                group.SetVertical(window.y, Mathf.Clamp(window.height, group.minHeight, group.maxHeight));
                Internal_MoveWindow(group.windowID, group.rect);
                return;
            }
            float minWidth = group.minWidth, maxWidth = group.maxWidth;
            group.CalcWidth();
            group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
            float minHeight = group.minHeight, maxHeight = group.maxHeight;
            group.CalcHeight();
            group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
        }

        static Rect Internal_GetWindowRect(int windowID)
        {
            Rect value;
            INTERNAL_CALL_Internal_GetWindowRect(windowID, out value);
            return value;
        }

        static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        public static Rect GetWindowsBounds()
        {
            Rect value;
            INTERNAL_CALL_GetWindowsBounds(out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_GetWindowRect(int windowID, out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_GetWindowsBounds(out Rect value);

        internal static LayoutGroup CreateGroup(Type groupType)
        {
            // The plain group is made directly: reflection would cost more than the group's layout.
            if (groupType == typeof(LayoutGroup))
                return new LayoutGroup();
            if (groupType != null && typeof(LayoutGroup).IsAssignableFrom(groupType))
                return (LayoutGroup)Activator.CreateInstance(groupType);
            throw new ArgumentException("A layout group must be a LayoutGroup or derive from it");
        }

        internal static LayoutGroup BeginLayoutGroup(GUIStyle style, LayoutOption[] options, Type groupType)
        {
            return OpenGroup(current.currentGroup, style, options, groupType);
        }

        // Areas are not arranged with their neighbours: they go to the free-standing window group.
        internal static LayoutGroup BeginLayoutArea(GUIStyle style, Type groupType)
        {
            return OpenGroup(current.windowGroup, style, null, groupType);
        }

        static LayoutGroup OpenGroup(LayoutGroup parent, GUIStyle style, LayoutOption[] options, Type groupType)
        {
            LayoutGroup group;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(groupType);
                group.style = style;
                if (options != null)
                    group.ApplyOptions(options);
                if (type == EventType.Layout)
                    group.TakePreviousEntries(parent.PreviousEntry() as LayoutGroup);
                parent.Add(group);
            }
            else
            {
                group = parent.GetNext() as LayoutGroup;
                if (group == null)
                    throw new ArgumentException("The GUI calls differ from those of the Layout event: a group was begun where a " +
                                                "control was laid out when doing " + Event.current.type);
                group.ResetCursor();
            }
            current.groupStack.Push(group);
            current.currentGroup = group;
            return group;
        }

        internal static void EndLayoutGroup()
        {
            current.currentGroup.previousEntries = null;
            current.groupStack.Pop();
            current.currentGroup = current.groupStack.Peek();
        }

        public static LayoutGroup CurrentGroup
        {
            get { return current.currentGroup; }
        }

        public static Rect ReserveRect(GUIContent content, GUIStyle style) { return DoReserveRect(content, style, null); }
        public static Rect ReserveRect(GUIContent content, GUIStyle style, params LayoutOption[] options) { return DoReserveRect(content, style, options); }
        public static Rect ReserveRect(float width, float height) { return DoReserveRect(width, width, height, height, GUIStyle.none, null); }
        public static Rect ReserveRect(float width, float height, GUIStyle style) { return DoReserveRect(width, width, height, height, style, null); }
        public static Rect ReserveRect(float width, float height, params LayoutOption[] options) { return DoReserveRect(width, width, height, height, GUIStyle.none, options); }
        public static Rect ReserveRect(float width, float height, GUIStyle style, params LayoutOption[] options) { return DoReserveRect(width, width, height, height, style, options); }
        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight) { return DoReserveRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null); }
        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style) { return DoReserveRect(minWidth, maxWidth, minHeight, maxHeight, style, null); }
        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, params LayoutOption[] options) { return DoReserveRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options); }
        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, params LayoutOption[] options) { return DoReserveRect(minWidth, maxWidth, minHeight, maxHeight, style, options); }
        public static Rect ReserveAspectRect(float aspect) { return DoReserveAspectRect(aspect, null); }
        public static Rect ReserveAspectRect(float aspect, params LayoutOption[] options) { return DoReserveAspectRect(aspect, options); }

        static Rect DoReserveRect(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.HeightDependsOnWidth)
                    {
                        LayoutGroup group = current.currentGroup;
                        WrappedTextLayoutEntry previous = group.PreviousEntry() as WrappedTextLayoutEntry;
                        WrappedTextLayoutEntry entry = previous != null ? previous.Reuse(style, content, options) : null;
                        group.Add(entry ?? new WrappedTextLayoutEntry(style, content, options));
                    }
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        current.currentGroup.Add(new LayoutEntry(size.x, size.x, size.y, size.y, style, options));
                    }
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.currentGroup.GetNext().rect;
            }
        }

        static Rect DoReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                  LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    current.currentGroup.Add(new LayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.currentGroup.GetNext().rect;
            }
        }

        // The aspect entry always has the empty style, so none is taken.
        static Rect DoReserveAspectRect(float aspect, LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    current.currentGroup.Add(new AspectLayoutEntry(aspect, options));
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.currentGroup.GetNext().rect;
            }
        }

        public static Rect GetLastRect()
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
                return placeholderRect;
            return current.currentGroup.GetLast();
        }

        // The marker style of gaps: they take no spacing and no margins.
        internal static GUIStyle GapStyle
        {
            get
            {
                if (s_GapStyle == null)
                    s_GapStyle = new GUIStyle();
                s_GapStyle.stretchWidth = false;
                return s_GapStyle;
            }
        }
    }
}
