using System;
using System.Collections.Generic;

namespace KorvaEngine
{
    // One state object per control identifier for the whole process, so a control drawn anew in
    // every event finds its state again.
    public class GUIStateObjects
    {
        static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        // The object kept for the identifier when it is exactly of the type; otherwise a new one
        // (made with the type's parameterless constructor) replaces it.
        public static object GetOrCreateStateObject(Type type, int controlID)
        {
            object kept;
            if (s_StateCache.TryGetValue(controlID, out kept) && kept != null && kept.GetType() == type)
                return kept;
            object made = Activator.CreateInstance(type);
            s_StateCache[controlID] = made;
            return made;
        }

        // The kept object when it is an instance of the type (or a derived one); null otherwise,
        // also for an identifier under which nothing was kept.
        public static object FindStateObject(Type type, int controlID)
        {
            object kept;
            if (!s_StateCache.TryGetValue(controlID, out kept) || kept == null)
                return null;
            return type.IsAssignableFrom(kept.GetType()) ? kept : null;
        }
    }
}
