using System;
using KorvaEngine;

namespace QVXNetKit
{
    // Raises events whose handlers may belong to engine objects that were destroyed meanwhile
    // (the plugin managers' HandlerListExtensions.Raise).
    public static class ActionFiring
    {
        public static void Fire(Action handlers)
        {
            FireAll(handlers, new object[0]);
        }

        public static void Fire<A>(Action<A> handlers, A a)
        {
            FireAll(handlers, new object[] { a });
        }

        public static void Fire<A, B>(Action<A, B> handlers, A a, B b)
        {
            FireAll(handlers, new object[] { a, b });
        }

        public static void Fire<A, B, C>(Action<A, B, C> handlers, A a, B b, C c)
        {
            FireAll(handlers, new object[] { a, b, c });
        }

        static void FireAll(Delegate handlers, object[] arguments)
        {
            if (handlers == null)
                return;
            foreach (Delegate handler in handlers.GetInvocationList())
                FireHandler(handler, arguments);
        }

        // A handler of an instance whose target is gone (or an engine object whose native part
        // was destroyed) is skipped with an error line.
        public static void FireHandler(Delegate handler, object[] arguments)
        {
            if (!handler.Method.IsStatic && (handler.Target == null || handler.Target.Equals(null)))
            {
                Debug.LogError("ActionFiring: the handler " + handler.Method.Name + " belongs to a destroyed object and is skipped");
                return;
            }
            handler.Method.Invoke(handler.Target, arguments);
        }
    }
}
