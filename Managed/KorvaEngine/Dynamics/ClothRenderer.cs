using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Draws the interactive cloth of its game object.
    public class ClothRenderer : Renderer
    {
        public ClothRenderer()
        {
        }

        // Holds the simulation while the renderer is not seen; a change takes effect at the next
        // visibility change.
        public extern bool pauseWhenNotVisible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
