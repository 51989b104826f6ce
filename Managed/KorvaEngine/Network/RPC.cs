using System;

namespace KorvaEngine
{
    // Marks a script method as callable by remote procedure call.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
        public RPC()
        {
        }
    }
}
