using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A part of a game object.
    public class Component : Object
    {
        public extern GameObject gameObject
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
