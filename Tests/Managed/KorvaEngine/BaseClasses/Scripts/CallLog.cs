using System.Collections.Generic;

namespace KorvaEngine.Tests
{
    // What the test scripts were called with, in call order.
    public static class CallLog
    {
        static readonly List<string> s_Calls = new List<string>();

        public static void Add(string call)
        {
            s_Calls.Add(call);
        }

        public static string Take()
        {
            string calls = string.Join(" ", s_Calls.ToArray());
            s_Calls.Clear();
            return calls;
        }
    }
}
