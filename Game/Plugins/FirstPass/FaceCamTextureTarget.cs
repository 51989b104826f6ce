using KorvaEngine;

// Gives the face cam a texture to draw into and shows it on a material while a session runs.
public class FaceCamTextureTarget : MonoBehaviour
{
    public Material targetMaterial;
    Texture defaultTexture;
    Texture2D faceCamTexture;
    public int textureSize = 128;
    public TextureFormat textureFormat = (TextureFormat)4;
    public TextureWrapMode wrapMode = (TextureWrapMode)0;

    public Texture2D FaceCamTexture
    {
        get { return faceCamTexture; }
    }

    void Start()
    {
        faceCamTexture = new Texture2D(textureSize, textureSize, textureFormat, false);
        faceCamTexture.wrapMode = wrapMode;
        if (targetMaterial != null && faceCamTexture != null)
        {
            defaultTexture = targetMaterial.mainTexture;
            Clipcast.FaceCamSetTargetTextureId(faceCamTexture.GetNativeTextureID());
            Clipcast.FaceCamSetTargetTextureWidth(textureSize);
            Clipcast.FaceCamSetTargetTextureHeight(textureSize);
        }
        Clipcast.FaceCamSessionStarted += OnSessionStarted;
        Clipcast.FaceCamSessionStopped += OnSessionStopped;
    }

    void OnSessionStarted()
    {
        if (targetMaterial != null && faceCamTexture != null)
            targetMaterial.mainTexture = faceCamTexture;
    }

    void OnSessionStopped()
    {
        if (targetMaterial != null)
            targetMaterial.mainTexture = defaultTexture;
    }

    void OnDestroy()
    {
        Clipcast.FaceCamSessionStarted -= OnSessionStarted;
        Clipcast.FaceCamSessionStopped -= OnSessionStopped;
    }
}
