using System;
using System.Reflection;

namespace KorvaEngine
{
    // Calls by name through reflection, for the engine's calls whose argument does not match
    // the parameter directly. Exceptions reach the engine, which logs them.
    public static class SetupCoroutine
    {
        const BindingFlags kInstanceMember = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;
        const BindingFlags kStaticMember = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, kInstanceMember, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return klass.InvokeMember(name, kStaticMember, null, null, arguments, null, null, null);
        }
    }
}
