using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Makes its camera draw the GUI elements and answer which one lies under a screen point.
    public sealed class GUILayer : Behaviour
    {
        public GUILayer()
        {
        }

        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
