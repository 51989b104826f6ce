namespace KorvaEngine
{
    // Stands in for the engine module's Rect (x, y, width, height) until the module has one.
    public struct Rect
    {
        public float x;
        public float y;
        public float width;
        public float height;

        public Rect(float x, float y, float width, float height)
        {
            this.x = x;
            this.y = y;
            this.width = width;
            this.height = height;
        }
    }
}
