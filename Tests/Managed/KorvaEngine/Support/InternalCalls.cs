using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    static class InternalCalls
    {
        // "Class::method" of each internal call of the engine assembly without a native function.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string[] Unresolved();
    }
}
