using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A banner of the platform's own advertising. Without the platform's advertising every member
    // answers that nothing is loaded and does nothing.
    public sealed class ADBannerView
    {
        IntPtr m_Ptr;

        public ADBannerView()
        {
            InitWrapper();
        }

        ~ADBannerView()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWrapper();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Show();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Hide();

        public extern bool visible { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool loaded { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool actionInProgress { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void CancelAction();

        // Null when the last load did not fail.
        public extern ADError error { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern ADSizeIdentifier[] requiredSizeIdentifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern ADSizeIdentifier currentSizeIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Setting either lays every banner out again at once.
        public extern bool autoSize { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern ADPosition autoPosition { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        // The banner's origin in points.
        public Vector2 position
        {
            get { Vector2 value; INTERNAL_get_position(out value); return value; }
            set { INTERNAL_set_position(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_position(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_position(ref Vector2 value);

        public static Vector2 GetSizeFromSizeIdentifier(ADSizeIdentifier identifier)
        {
            Vector2 size;
            GetSizeFromSizeIdentifier((int)identifier, out size);
            return size;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSizeFromSizeIdentifier(int identifier, out Vector2 size);
    }
}
