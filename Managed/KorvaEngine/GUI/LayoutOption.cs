namespace KorvaEngine
{
    // One override of a layout entry's size, stretch or spacing, made by GUILayoutControls'
    // option factories and applied in array order when the entry or group is made.
    public sealed class LayoutOption
    {
        public enum Kind
        {
            FixedWidth = 0,
            FixedHeight = 1,
            MinWidth = 2,
            MaxWidth = 3,
            MinHeight = 4,
            MaxHeight = 5,
            StretchWidth = 6,
            StretchHeight = 7,
            Spacing = 13,
        }

        internal Kind kind;
        // A float for the sizes, an int for the stretch weights and the spacing.
        internal object value;

        public LayoutOption(Kind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
