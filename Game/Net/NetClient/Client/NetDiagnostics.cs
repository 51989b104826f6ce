using System;

namespace KorvaNet
{
    // The library's console lines: diagnostics only when switched on (off by default),
    // warnings always.
    public static class NetDiagnostics
    {
        public static bool Enabled { get; set; }

        public static void Diagnostic(string text)
        {
            if (Enabled)
                Console.WriteLine("KorvaNet: " + text);
        }

        public static void Warning(string text)
        {
            Console.WriteLine("KorvaNet warning: " + text);
        }
    }
}
