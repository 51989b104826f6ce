using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // One GUI input event: a view of a native event record that this object owns. During a GUI
    // pass the engine dispatches through the master event.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        IntPtr nativePtr;

        static Event s_current;
        static Event masterEvent;
        static Dictionary<string, Event> keyNameMap;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        // Adopts a native record.
        internal Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        ~Event()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitCopy(Event other);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitPtr(IntPtr ptr);

        public extern EventType rawType { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // rawType read from the native record, whose first field it is (the layout asks it for every
        // reservation; a released record's null pointer faults into a NullReferenceException).
        internal EventType recordType
        {
            get { unsafe { return (EventType)(*(int*)nativePtr); } }
        }

        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern EventType GetTypeForControl(int controlID);

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
        }

        public Vector2 mouseDelta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMousePosition(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_GetMouseDelta(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

        public Ray ray
        {
            get { return new Ray(new Vector3(0, 1, 0), new Vector3(0, 1, 0)); }
            set { }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        bool HasModifier(EventModifiers bit) { return (modifiers & bit) != 0; }

        void SetModifier(EventModifiers bit, bool on)
        {
            if (on)
                modifiers |= bit;
            else
                modifiers &= ~bit;
        }

        public bool modifierFlag1 { get { return HasModifier(EventModifiers.Flag1); } set { SetModifier(EventModifiers.Flag1, value); } }
        public bool modifierFlag2 { get { return HasModifier(EventModifiers.Flag2); } set { SetModifier(EventModifiers.Flag2, value); } }
        public bool modifierFlag4 { get { return HasModifier(EventModifiers.Flag4); } set { SetModifier(EventModifiers.Flag4, value); } }
        public bool modifierFlag8 { get { return HasModifier(EventModifiers.Flag8); } set { SetModifier(EventModifiers.Flag8, value); } }
        public bool modifierFlag16 { get { return HasModifier(EventModifiers.Flag16); } set { SetModifier(EventModifiers.Flag16, value); } }
        public bool modifierFlag32 { get { return HasModifier(EventModifiers.Flag32); } set { SetModifier(EventModifiers.Flag32, value); } }
        public bool modifierFlag64 { get { return HasModifier(EventModifiers.Flag64); } }

        public bool isKeyEvent
        {
            get { EventType t = type; return t == EventType.KeyDown || t == EventType.KeyUp; }
        }

        public bool isMouseEvent
        {
            get { EventType t = type; return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove || t == EventType.MouseDrag; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Use();

        // A null value stands for the master event.
        public static Event current
        {
            get { return s_current; }
            set
            {
                s_current = value ?? masterEvent;
                if (s_current != null)
                    Internal_SetNativeEvent(s_current.nativePtr);
            }
        }

        // The engine's call before it dispatches an event to scripts.
        static void Internal_MakeMasterEventCurrent()
        {
            if (masterEvent == null)
                masterEvent = new Event();
            s_current = masterEvent;
            Internal_SetNativeEvent(masterEvent.nativePtr);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetNativeEvent(IntPtr ptr);

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKeyEvent)
                return keyCode == other.keyCode;
            if (isMouseEvent)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKeyEvent)
                hash = (ushort)keyCode;
            if (isMouseEvent)
                hash = mousePosition.GetHashCode();
            return unchecked(hash * 37) | (int)modifiers;
        }

        public override string ToString()
        {
            if (isKeyEvent)
            {
                if (character == '\0')
                    return FormatHelper.Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, modifiers, keyCode);
                return "Event:" + type + "   Character:" + (int)character + "   Modifiers:" + modifiers + "   KeyCode:" + keyCode;
            }
            if (isMouseEvent)
                return FormatHelper.Format("Event: {0}   Position: {1} Modifiers: {2}", type, mousePosition, modifiers);
            if (type == EventType.ValidateCommand || type == EventType.ExecuteCommand)
                return FormatHelper.Format("Event: {0}  \"{1}\"", type, commandName);
            return type.ToString();
        }

        // A key-down event from a short description: prefixes # ^ & % for modifiers 1, 2, 4, 8,
        // then a key name, one character, or a KeyCode member's name.
        public static Event FromKeyDescription(string description)
        {
            Event result = new Event();
            result.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(description))
                return result;
            int index = 0;
            EventModifiers prefixes = EventModifiers.None;
            for (; index < description.Length; ++index)
            {
                char c = description[index];
                if (c == '#') prefixes |= EventModifiers.Flag1;
                else if (c == '^') prefixes |= EventModifiers.Flag2;
                else if (c == '&') prefixes |= EventModifiers.Flag4;
                else if (c == '%') prefixes |= EventModifiers.Flag8;
                else break;
            }
            result.modifiers = prefixes;
            // Invariant: under a Turkish culture "INSERT" would lower to a dotless "ınsert".
            string name = description.Substring(index).ToLowerInvariant();
            Event entry;
            if (KeyNameMap().TryGetValue(name, out entry))
            {
                result.keyCode = entry.keyCode;
                result.character = entry.character;
                if (entry.modifierFlag64)
                    result.modifiers |= EventModifiers.Flag64;
                if (entry.keyCode == KeyCode.Return || entry.keyCode == KeyCode.Space)
                    result.modifiers &= ~EventModifiers.Flag64;
                return result;
            }
            if (name.Length == 1)
            {
                result.character = name[0];
                result.keyCode = (KeyCode)name[0];
                if (result.modifiers != EventModifiers.None)
                    result.character = '\0';
                return result;
            }
            try
            {
                result.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError(FormatHelper.Format("Unable to find key name that matches '{0}'", name));
            }
            return result;
        }

        static Event KeyEntry(int keyCode, char character, bool flag64)
        {
            Event entry = new Event();
            entry.keyCode = (KeyCode)keyCode;
            entry.character = character;
            if (flag64)
                entry.modifiers = EventModifiers.Flag64;
            return entry;
        }

        static Dictionary<string, Event> KeyNameMap()
        {
            if (keyNameMap != null)
                return keyNameMap;
            Dictionary<string, Event> map = new Dictionary<string, Event>();
            for (int digit = 0; digit < 10; ++digit)
                map["[" + digit + "]"] = KeyEntry(256 + digit, (char)('0' + digit), false);
            map["[.]"] = KeyEntry(266, '.', false);
            map["[/]"] = KeyEntry(267, '/', false);
            map["[-]"] = KeyEntry(269, '-', false);
            map["[+]"] = KeyEntry(270, '+', false);
            map["[=]"] = KeyEntry(272, '=', false);
            map["[equals]"] = KeyEntry(272, '=', false);
            map["[enter]"] = KeyEntry(271, '\n', false);
            map["up"] = KeyEntry(273, '\0', true);
            map["down"] = KeyEntry(274, '\0', true);
            map["left"] = KeyEntry(276, '\0', true);
            map["right"] = KeyEntry(275, '\0', true);
            map["insert"] = KeyEntry(277, '\0', true);
            map["home"] = KeyEntry(278, '\0', true);
            map["end"] = KeyEntry(279, '\0', true);
            map["pgup"] = KeyEntry(280, '\0', true);
            map["page up"] = KeyEntry(280, '\0', true);
            map["pgdown"] = KeyEntry(281, '\0', true);
            map["page down"] = KeyEntry(281, '\0', true);
            map["backspace"] = KeyEntry(8, '\0', true);
            map["delete"] = KeyEntry(127, '\0', true);
            map["tab"] = KeyEntry(9, '\0', false);
            for (int f = 1; f <= 15; ++f)
                map["f" + f] = KeyEntry(281 + f, '\0', true);
            map["escape"] = KeyEntry(27, '\0', false);
            map["return"] = KeyEntry(13, '\n', false);
            map["space"] = KeyEntry(32, ' ', false);
            keyNameMap = map;
            return map;
        }
    }
}
