// Call chains of known length for the script warm-up's depth: one reached through a script's own
// helpers, one reached first by a script far from it and then by one next to it, and one through
// a value type's own helpers.
namespace WarmUpChains
{
    public class HelperScript
    {
        void Update() { First(); }
        void First() { Second(); }
        void Second() { HelperChain.One(); }
    }

    public static class HelperChain
    {
        public static int One() { return Two() + 1; }
        public static int Two() { return Three() + 1; }
        public static int Three() { return Four() + 1; }
        public static int Four() { return 4; }
    }

    public class FarScript
    {
        void Update() { Far.A(); }
    }

    public static class Far
    {
        public static int A() { return B() + 1; }
        public static int B() { return SharedChain.One() + 1; }
    }

    public class NearScript
    {
        void Update() { SharedChain.One(); }
    }

    public static class SharedChain
    {
        public static int One() { return Two() + 1; }
        public static int Two() { return Three() + 1; }
        public static int Three() { return Four() + 1; }
        public static int Four() { return 4; }
    }

    public class ValueScript
    {
        void Update() { ValueChain.One(); }
    }

    public struct ValueChain
    {
        public static int One() { return Two() + 1; }
        public static int Two() { return Three() + 1; }
        public static int Three() { return Four() + 1; }
        public static int Four() { return ValueOutside.One() + 1; }
    }

    public static class ValueOutside
    {
        public static int One() { return Two() + 1; }
        public static int Two() { return Three() + 1; }
        public static int Three() { return 3; }
    }
}
