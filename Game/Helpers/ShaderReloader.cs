using KorvaEngine;

// Binds its renderer's material again to the shader of the same name that the game has, so a
// material that came from an asset bundle draws with the built-in shader.
public class ShaderReloader : MonoBehaviour
{
    void Start()
    {
        Renderer own = renderer;
        if (own == null || own.material == null || own.material.shader == null)
            return;
        string shaderName = own.material.shader.name;
        Shader found = Shader.Find(shaderName);
        if (found == null)
        {
            Debug.LogWarning("ShaderReloader: no shader \"" + shaderName + "\" on " + name);
            return;
        }
        own.material.shader = found;
    }
}
