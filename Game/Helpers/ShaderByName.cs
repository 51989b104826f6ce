using KorvaEngine;

// Gives a renderer's material the shader of a name at start.
public class ShaderByName : MonoBehaviour
{
    public Renderer targetRenderer;
    public string shaderName;

    void Start()
    {
        if (targetRenderer == null || targetRenderer.material == null || string.IsNullOrEmpty(shaderName))
            return;
        Shader found = Shader.Find(shaderName);
        if (found == null)
        {
            Debug.LogWarning("ShaderByName: no shader \"" + shaderName + "\" on " + name);
            return;
        }
        targetRenderer.material.shader = found;
    }
}
