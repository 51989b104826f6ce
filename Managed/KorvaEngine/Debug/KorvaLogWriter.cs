using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace KorvaEngine
{
    // The base library console's standard output: text goes unchanged to the device console.
    public sealed class KorvaLogWriter : TextWriter
    {
        // UTF-8, printed as it stands: no line break added, no log entry made.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToKorvaLog(string s);

        public static void Init()
        {
            Console.SetOut(new KorvaLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToKorvaLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToKorvaLog(s);
        }

        // The line and its break in one write: the base class writes them apart, each a write of
        // the device console (a system call apiece).
        public override void WriteLine(string s)
        {
            WriteStringToKorvaLog(s + NewLine);
        }
    }
}
