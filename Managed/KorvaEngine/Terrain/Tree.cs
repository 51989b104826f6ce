using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Sits on tree prefabs and hands their renderer the wind before it draws. It keeps no data
    // object: data reads null.
    public sealed class Tree : Component
    {
        public extern ScriptableObject data { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
