using System;

namespace KorvaEngine
{
    // What editors show and scenes save of an object; DontSave also hides it from scene searches.
    [Flags]
    public enum HideFlags
    {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSave = 4,
        NotEditable = 8,
        HideAndDontSave = 13
    }
}
