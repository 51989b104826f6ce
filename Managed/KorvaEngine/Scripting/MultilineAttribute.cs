using System;

namespace KorvaEngine
{
    // A script's string field shown over several lines; 3 unless the script says otherwise.
    public sealed class MultilineAttribute : Attribute
    {
        public readonly int lines;

        public MultilineAttribute()
        {
            lines = 3;
        }

        public MultilineAttribute(int lines)
        {
            this.lines = lines;
        }
    }
}
