using KorvaEngine;

// Gives the face cam a texture to draw into and shows it on a material while a session runs.
public class FaceCamTextureTarget : MonoBehaviour
{
    public Material targetMaterial;
    Texture defaultTexture;
    Texture2D faceCamTexture;
    bool targetPassed;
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
            targetPassed = true;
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
        if (faceCamTexture == null)
            return;
        // The texture is this component's own. The face cam must not draw into its freed name (GL
        // hands it to the next texture made), and a material still showing it gets its own back.
        if (targetPassed)
            Clipcast.FaceCamSetTargetTextureId(0);
        if (targetMaterial != null && targetMaterial.mainTexture == faceCamTexture)
            targetMaterial.mainTexture = defaultTexture;
        Destroy(faceCamTexture);
        faceCamTexture = null;
    }
}
