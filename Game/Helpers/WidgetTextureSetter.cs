using KorvaEngine;

// Gives the material of the texture widget on its own game object one more texture at start, for
// shaders that blend a second texture over the widget's.
public class WidgetTextureSetter : MonoBehaviour
{
    public string propertyName = "_Decal";
    public Texture texture;

    void Start()
    {
        if (string.IsNullOrEmpty(propertyName) || texture == null)
            return;
        UITexture widget = GetComponent<UITexture>();
        if (widget == null)
        {
            Debug.LogWarning("WidgetTextureSetter on " + name + " finds no texture widget");
            return;
        }
        widget.SetTexture(propertyName, texture);
    }
}
