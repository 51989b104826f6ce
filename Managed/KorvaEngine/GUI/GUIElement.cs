using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A screen-space element (a texture or a text) that the cameras with a GUILayer draw.
    public class GUIElement : Behaviour
    {
        public GUIElement()
        {
        }

        // Whether the screen position lies in the element's rectangle for the camera (null: the whole screen).
        public bool HitTest(Vector3 screenPosition, Camera camera)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, camera);
        }

        public bool HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_HitTest(GUIElement self, ref Vector3 screenPosition, Camera camera);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Rect GetScreenRect(Camera camera);

        public Rect GetScreenRect()
        {
            return GetScreenRect(null);
        }
    }
}
