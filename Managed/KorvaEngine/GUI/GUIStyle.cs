using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // The look of a GUI control. The values live in a native GUIStyle that this object owns; the
    // engine reads and writes it through m_Ptr, so m_Ptr stays the first field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        IntPtr m_Ptr;
        // The name as last read from the native style; Apply drops it after the engine changed
        // the native value behind this object.
        string m_CachedName;

        public GUIStyle()
        {
            Init();
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        // Called by the engine after it has read or remapped the native value.
        internal void Apply()
        {
            m_CachedName = null;
        }

        public string name
        {
            get
            {
                if (m_CachedName == null)
                    m_CachedName = INTERNAL_GetName();
                return m_CachedName;
            }
            set
            {
                INTERNAL_SetName(value);
                m_CachedName = null;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern string INTERNAL_GetName();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_SetName(string value);

        public extern int fontSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool wordWrap
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float fixedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public override string ToString()
        {
            return String.Format("GUIStyle '{0}'", name);
        }
    }
}
