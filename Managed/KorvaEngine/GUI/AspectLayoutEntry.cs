namespace KorvaEngine
{
    // An entry whose height follows its placed width: width divided by height is the aspect.
    public class AspectLayoutEntry : LayoutEntry
    {
        float aspect;

        public AspectLayoutEntry(float aspect, LayoutOption[] options) : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyOptions(options);
        }

        public override void CalcHeight()
        {
            minHeight = maxHeight = rect.width / aspect;
        }
    }
}
