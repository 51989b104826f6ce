using System;

namespace KorvaNet
{
    // The library's one exception type: raised only for programming errors (a bad argument, a
    // value over a fixed limit, misuse of a call). Bad data from the network never raises it.
    public class NetException : Exception
    {
        public NetException(string message) : base(message)
        {
        }

        internal static void ThrowIndex(int index, int count)
        {
            throw new NetException("index " + index + " is outside the valid range 0.." + count);
        }

        internal static void ThrowArgument(string what)
        {
            throw new NetException("invalid argument: " + what);
        }
    }
}
