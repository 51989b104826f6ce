namespace KorvaEngine
{
    // Draws the mesh of its game object's MeshFilter.
    public sealed class MeshRenderer : Renderer
    {
        public MeshRenderer()
        {
        }
    }
}
