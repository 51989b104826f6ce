using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The layout trees between GUI events: one per behaviour and one per window. The Layout event
    // builds a tree from the controls' reservations and places it; every later event replays the
    // same reservations, each taking the rectangle its entry received. A behaviour's Layout event
    // that makes the reservations of the one before again, with no style changed, keeps the tree
    // and its rectangles: each reservation is checked against the entry in its place, and the
    // first that differs continues the tree anew from there, placed by the passes.
    public class GUILayoutUtility
    {
        public sealed class LayoutCache
        {
            internal LayoutGroup currentGroup = new LayoutGroup();
            internal Stack<LayoutGroup> groupStack = new Stack<LayoutGroup>();
            internal LayoutGroup windowGroup = new LayoutGroup();
            // The cache the current one stands for (current only).
            internal LayoutCache owner;

            // A behaviour's tree: placed by the passes of a finished Layout event; that event changed
            // no style (by the style change count at its beginning and end); it was placed at this
            // screen size. A Layout event's reservations are under way, and have differed.
            internal bool placed, quietBefore, reserving, changed;
            internal int changesAtBegin, placedWidth, placedHeight;

            public LayoutCache()
            {
                groupStack.Push(currentGroup);
            }

            public LayoutCache(LayoutCache other)
            {
                currentGroup = other.currentGroup;
                groupStack = other.groupStack;
                windowGroup = other.windowGroup;
                owner = other.owner;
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
            current.owner = cache;
            return cache;
        }

        // The number of the Layout event under way, for what an event asks once of a style.
        internal static int layoutEvent;

        static void NextLayoutEvent()
        {
            if (++layoutEvent == 0)
                ++layoutEvent;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetReservationState(out int styleChanges);

        // The event's type for a reservation, with what the engine is asked in one call: whether
        // OnGUI runs (outside it throws, as GUIUtility.CheckOnGUI does, when asked to check) and the
        // style change count. A reservation may repeat the kept entry in its place only while no
        // style changed since the Layout event began: an entry measured before a change would not
        // be measured again. The type is the event record's own: Layout and Used are the same as
        // Event.type gives, and every other type is replayed alike.
        static EventType ReservationEvent(bool checkOnGUI, out bool stylesUnchanged)
        {
            EventType type = Event.current.recordType;
            int changes;
            if (Internal_GetReservationState(out changes) == 0 && checkOnGUI)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
            stylesUnchanged = current.owner != null && changes == current.owner.changesAtBegin;
            return type;
        }

        // A change of the tree under reservation: its passes must run.
        internal static void NoteTreeChanged()
        {
            if (current.owner != null)
                current.owner.changed = true;
        }

        // Other events than Layout replay the tree the selection just made current. A placed tree is
        // kept for the Layout event to repeat; one whose Layout event did not finish is made anew.
        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectCache(instanceID, false);
            if (Event.current.type != EventType.Layout)
                return;
            NextLayoutEvent();
            // After a Layout event that changed a style its entries may have been measured in
            // states other than the one the next reservations see.
            bool repeat = cache.placed && !cache.reserving && cache.quietBefore;
            cache.reserving = true;
            cache.changed = !repeat;
            cache.changesAtBegin = GUIStyle.Internal_GetChangeCount();
            if (repeat)
            {
                cache.currentGroup.BeginRepeat();
                cache.currentGroup.kept = true;
                cache.windowGroup.BeginRepeat();
            }
            else
            {
                cache.currentGroup = LayoutGroup.Following(cache.currentGroup);
                cache.windowGroup = LayoutGroup.Following(cache.windowGroup);
            }
            current.currentGroup = cache.currentGroup;
            current.windowGroup = cache.windowGroup;
            current.groupStack.Clear();
            current.groupStack.Push(current.currentGroup);
        }

        // A window's tree is always made anew and placed: its passes move the native window.
        internal static void BeginWindow(int windowID, GUIStyle style, LayoutOption[] options)
        {
            LayoutCache cache = SelectCache(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                NextLayoutEvent();
                cache.changed = true;
                cache.placed = false;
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

        // Ends the Layout event's reservations: false when they repeated those of the placed tree,
        // which keeps its rectangles (the next events take them from the first entries again).
        static bool EndReservations(bool placedToScreen)
        {
            LayoutCache cache = current.owner;
            if (cache == null)
                return true;
            // Groups left open end here too (their Layout event placed no whole tree).
            foreach (LayoutGroup open in current.groupStack)
                open.EndReservations();
            cache.currentGroup.EndReservations();
            cache.windowGroup.EndReservations();
            cache.currentGroup.ResetCursor();
            cache.windowGroup.ResetCursor();
            bool whole = placedToScreen && current.groupStack.Count == 1 && ReferenceEquals(current.currentGroup, cache.currentGroup);
            bool quiet = GUIStyle.Internal_GetChangeCount() == cache.changesAtBegin;
            int width = Screen.width, height = Screen.height;
            bool repeated = cache.placed && !cache.changed && quiet && whole && width == cache.placedWidth &&
                            height == cache.placedHeight;
            cache.quietBefore = quiet;
            cache.reserving = false;
            if (repeated)
                return false;
            cache.placed = whole;
            cache.placedWidth = width;
            cache.placedHeight = height;
            return true;
        }

        internal static void Layout()
        {
            if (!EndReservations(true))
                return;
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
            EndReservations(false);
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
            EndReservations(false);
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
            return OpenGroup(current.currentGroup, style, options, groupType, true, false);
        }

        // A row or a column: the group of a repeated reservation is kept.
        internal static LayoutGroup BeginLine(GUIStyle style, LayoutOption[] options, bool vertical)
        {
            return OpenGroup(current.currentGroup, style, options, typeof(LayoutGroup), vertical, true);
        }

        // Areas are not arranged with their neighbours: they go to the free-standing window group.
        internal static LayoutGroup BeginLayoutArea(GUIStyle style, Type groupType)
        {
            return OpenGroup(current.windowGroup, style, null, groupType, true, false);
        }

        static LayoutGroup OpenGroup(LayoutGroup parent, GUIStyle style, LayoutOption[] options, Type groupType, bool vertical,
                                     bool repeatable)
        {
            LayoutGroup group;
            bool stylesUnchanged;
            EventType type = ReservationEvent(false, out stylesUnchanged);
            LayoutGroup kept =
                type == EventType.Layout && repeatable && stylesUnchanged ? parent.KeepRepeatedGroup(style, options, vertical) : null;
            if (kept != null)
            {
                group = kept;
                group.BeginRepeat();
            }
            else if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(groupType);
                group.style = style;
                group.isVertical = vertical;
                if (options != null)
                    group.ApplyOptions(options);
                if (type == EventType.Layout)
                {
                    group.TakePreviousEntries(parent.PreviousEntry() as LayoutGroup);
                    if (repeatable)
                        group.ReservedAsGroup(options);
                    group.SaveReserved();
                }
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
            current.currentGroup.EndReservations();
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

        // Every reservation of every event comes here: what is not repeated is apart.
        static Rect DoReserveRect(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            bool stylesUnchanged;
            EventType type = ReservationEvent(true, out stylesUnchanged);
            if (type == EventType.Layout)
            {
                if (!stylesUnchanged || current.currentGroup.KeepRepeatedContent(style, content, options) == null)
                    AddContentEntry(content, style, options);
                return placeholderRect;
            }
            if (type == EventType.Used)
                return placeholderRect;
            return current.currentGroup.GetNext().rect;
        }

        static void AddContentEntry(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            LayoutGroup group = current.currentGroup;
            LayoutEntry entry;
            if (style.HeightDependsOnWidth)
            {
                WrappedTextLayoutEntry previous = group.PreviousEntry() as WrappedTextLayoutEntry;
                entry = (previous != null ? previous.Reuse(style, content, options) : null) ??
                        new WrappedTextLayoutEntry(style, content, options);
            }
            else
            {
                Vector2 size = style.CalcSize(content);
                entry = new LayoutEntry(size.x, size.x, size.y, size.y, style, options);
            }
            if (ReferenceEquals(content.image, null))
                entry.ReservedAs(content.text, options);
            group.Add(entry);
        }

        static Rect DoReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                  LayoutOption[] options)
        {
            bool stylesUnchanged;
            switch (ReservationEvent(false, out stylesUnchanged))
            {
                case EventType.Layout:
                {
                    LayoutGroup group = current.currentGroup;
                    if (stylesUnchanged && group.KeepRepeatedSize(minWidth, maxWidth, minHeight, maxHeight, style, options) != null)
                        return placeholderRect;
                    var entry = new LayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options);
                    entry.ReservedAs(minWidth, maxWidth, minHeight, maxHeight, options);
                    group.Add(entry);
                    return placeholderRect;
                }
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
