using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A lens flare in the world, drawn by every camera with a flare layer while its position is in
    // view and no collider outside its ignored layers hides it.
    public sealed class LensFlare : Behaviour
    {
        public LensFlare()
        {
        }

        public extern Flare flare { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float brightness { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Color color
        {
            get { Color value = new Color(); INTERNAL_get_color(ref value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_color(ref Color value);
    }
}
