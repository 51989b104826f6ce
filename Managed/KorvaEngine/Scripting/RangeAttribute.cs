using System;

namespace KorvaEngine
{
    // The range a script's float or int field is shown within. The ends are kept as given, in
    // their order: nothing here limits the value the field holds.
    public sealed class RangeAttribute : Attribute
    {
        public readonly float min;
        public readonly float max;

        public RangeAttribute(float min, float max)
        {
            this.min = min;
            this.max = max;
        }
    }
}
