using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The test host's physics.
    static class PhysicsHost
    {
        // Fixed steps as the player takes them: the fixed behaviours (FixedUpdate, constant
        // forces), then the physics manager's step.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(int count);
    }
}
