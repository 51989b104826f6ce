using System;

namespace KorvaEngine
{
    // Marks a script class that runs in edit mode; the player only answers whether it is there.
    public sealed class EditModeScriptAttribute : Attribute
    {
        public EditModeScriptAttribute()
        {
        }
    }
}
