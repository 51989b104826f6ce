using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The test host's physics.
    static class PhysicsHost
    {
        // Fixed steps of the physics manager alone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(int count);
    }
}
