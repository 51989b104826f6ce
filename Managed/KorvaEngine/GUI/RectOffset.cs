using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // Offsets of a rectangle's four edges. Made by a script it owns its native record; asked from
    // a style it is a view into the style's record and keeps the style alive.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        internal IntPtr nativePtr;
        readonly GUIStyle sourceStyle;

        public RectOffset()
        {
            Init();
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            this.sourceStyle = sourceStyle;
            nativePtr = source;
        }

        ~RectOffset()
        {
            if (sourceStyle == null)
                Cleanup();
        }


        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Cleanup();

        // The native record is four 32-bit edges, left, right, top, bottom: the layout passes read
        // them for every entry, so they are read here rather than through a call into the engine
        // (a released record's null pointer faults into a NullReferenceException as a field would).
        public int left { get { unsafe { return ((int*)nativePtr)[0]; } } set { SetEdge(0, value); } }
        public int right { get { unsafe { return ((int*)nativePtr)[1]; } } set { SetEdge(1, value); } }
        public int top { get { unsafe { return ((int*)nativePtr)[2]; } } set { SetEdge(2, value); } }
        public int bottom { get { unsafe { return ((int*)nativePtr)[3]; } } set { SetEdge(3, value); } }
        // A style's edge that changes is a change of the style for the layout.
        void SetEdge(int edge, int value)
        {
            unsafe
            {
                int* edges = (int*)nativePtr;
                if (edges[edge] == value)
                    return;
                edges[edge] = value;
            }
            if (sourceStyle != null)
                GUIStyle.Internal_NoteChange();
        }

        public int horizontal { get { unsafe { int* edges = (int*)nativePtr; return edges[0] + edges[1]; } } }
        public int vertical { get { unsafe { int* edges = (int*)nativePtr; return edges[2] + edges[3]; } } }

        public Rect Add(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Add(this, ref rect, out result);
            return result;
        }

        public Rect Remove(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Remove(this, ref rect, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Add(RectOffset self, ref Rect rect, out Rect result);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Remove(RectOffset self, ref Rect rect, out Rect result);

        public override string ToString()
        {
            return FormatHelper.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
        }
    }
}
