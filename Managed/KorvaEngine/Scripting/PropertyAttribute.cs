using System;

namespace KorvaEngine
{
    // The base of the attributes that say how a script field is to be shown; it carries nothing.
    public class PropertyAttribute : Attribute
    {
        public PropertyAttribute()
        {
        }
    }
}
