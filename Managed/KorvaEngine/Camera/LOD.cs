namespace KorvaEngine
{
    // One level of a LODGroup: drawn while the group covers more than screenRelativeHeight of the screen.
    public struct LOD
    {
        public float screenRelativeHeight;
        public Renderer[] renderers;

        public LOD(float screenRelativeTransitionHeight, Renderer[] renderers)
        {
            this.screenRelativeHeight = screenRelativeTransitionHeight;
            this.renderers = renderers;
        }
    }
}
