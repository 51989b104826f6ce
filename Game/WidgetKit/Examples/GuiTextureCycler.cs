using KorvaEngine;

// A screen image that a left click moves to the next texture and a middle click to the previous.
public class GuiTextureCycler : MonoBehaviour
{
    const string TextureProperty = "_MainTex";

    public Material material;
    public Texture[] textures;

    int mIndex = 0;

    void Update()
    {
        GUITexture image = guiTexture;
        if (image == null)
            return;
        if (image.GetScreenRect().Contains(Input.mousePosition))
        {
            image.color = new Color(0.65f, 0.65f, 0.65f, 0.5f);
            if (Input.GetMouseButtonDown(0))
                Show(1);
            else if (Input.GetMouseButtonDown(2))
                Show(-1);
        }
        else
        {
            image.color = new Color(0.5f, 0.5f, 0.5f, 1f);
        }
    }

    void Show(int step)
    {
        if (textures == null || textures.Length == 0)
            return;
        mIndex = (mIndex + step + textures.Length) % textures.Length;
        if (material != null)
            material.SetTexture(TextureProperty, textures[mIndex]);
        guiTexture.texture = textures[mIndex];
    }
}
