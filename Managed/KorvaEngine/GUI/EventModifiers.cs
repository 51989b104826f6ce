using System;

namespace KorvaEngine
{
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Flag1 = 1,
        Flag2 = 2,
        Flag4 = 4,
        Flag8 = 8,
        Flag16 = 16,
        Flag32 = 32,
        Flag64 = 64
    }
}
