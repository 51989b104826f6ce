using KorvaEngine;

// Shows the collected thumbnails on its renderer's material, cross-fading through the shader's
// blend factor and second texture; the material's own texture while there is none.
public class ThumbnailMaterialSlideshow : ThumbnailSlideshow
{
    public const string BlendProperty = "_Blend";
    public const string SecondTextureProperty = "_Texture2";

    Renderer targetRenderer;
    Texture defaultTexture;

    void Awake()
    {
        targetRenderer = GetComponent<Renderer>();
    }

    void Start()
    {
        if (!FindCollector())
            return;
        defaultTexture = targetRenderer.material.mainTexture;
        ResetThumbnail();
    }

    protected override void ResetThumbnail()
    {
        currentIndex = -1;
        StopTransition();
        blend = 0f;
        Material material = targetRenderer.material;
        material.SetFloat(BlendProperty, 0f);
        if (material.mainTexture != defaultTexture)
        {
            material.mainTextureScale = new Vector2(1f, 1f);
            material.mainTexture = defaultTexture;
        }
    }

    protected override void ShowFirst(Texture texture, Vector2 scale)
    {
        targetRenderer.material.mainTextureScale = scale;
        targetRenderer.material.mainTexture = texture;
    }

    protected override void PrepareNext(Texture texture, Vector2 scale)
    {
        targetRenderer.material.SetTextureScale(SecondTextureProperty, scale);
        targetRenderer.material.SetTexture(SecondTextureProperty, texture);
    }

    protected override void ApplyBlend(float value)
    {
        targetRenderer.material.SetFloat(BlendProperty, value);
    }

    protected override void FinishFade()
    {
        Material material = targetRenderer.material;
        material.mainTexture = material.GetTexture(SecondTextureProperty);
        material.mainTextureScale = material.GetTextureScale(SecondTextureProperty);
    }
}
