using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A camera's own sky material, drawn in place of the scene's.
    public sealed class Skybox : Behaviour
    {
        public Skybox()
        {
        }

        public extern Material material { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
