using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The engine's own sizes and field offsets of the records it shares with managed code, as the
    // test host's compiler lays them out.
    static class NativeLayout
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int SizeOf(string type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int OffsetOf(string type, string field);

        // The managed size and the offsets of the named fields equal the native ones.
        public static void AssertMatches(System.Type type, params string[] fields)
        {
            int nativeSize = SizeOf(type.Name);
            Assert.AreNotEqual(-1, nativeSize, "no native layout for " + type.Name);
            Assert.AreEqual(nativeSize, Marshal.SizeOf(type), "size of " + type.Name);
            foreach (string field in fields)
            {
                int nativeOffset = OffsetOf(type.Name, field);
                Assert.AreNotEqual(-1, nativeOffset, "no native offset for " + type.Name + "." + field);
                Assert.AreEqual(nativeOffset, (int)Marshal.OffsetOf(type, field), "offset of " + type.Name + "." + field);
            }
        }
    }
}
