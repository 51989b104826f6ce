namespace KorvaEngine
{
    // Stands in for the engine module's Bounds (centre, then extents) until the module has one.
    public struct Bounds
    {
        public Vector3 center;
        public Vector3 extents;

        public Bounds(Vector3 center, Vector3 extents)
        {
            this.center = center;
            this.extents = extents;
        }
    }
}
