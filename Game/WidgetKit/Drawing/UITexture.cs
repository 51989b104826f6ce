using KorvaEngine;

// Draws a whole texture, or a rectangle of it, as one quad without an atlas: with a material
// given to it, unchanged, or with a material of its own made around the texture.
public class UITexture : UIWidget
{
    [SerializeField] Shader mShader;
    [SerializeField] Texture mTexture;
    [SerializeField] Material mMat;
    Material mDynamicMat;
    [SerializeField] Rect mRect = new Rect(0f, 0f, 1f, 1f);
    bool mCreatingMat = false;
    int mPMA = -1;

    public Rect uvRect
    {
        get { return mRect; }
        set
        {
            if (mRect != value)
            {
                mRect = value;
                MarkAsChanged();
            }
        }
    }

    public Shader shader
    {
        get
        {
            if (mShader == null)
            {
                Material mat = material;
                if (mat != null)
                    mShader = mat.shader;
                if (mShader == null)
                    mShader = Shader.Find(UILiterals.TextureFallbackShader);
            }
            return mShader;
        }
        set
        {
            if (mShader != value)
            {
                mShader = value;
                Material mat = material;
                if (mat != null)
                    mat.shader = value;
                mPMA = -1;
            }
        }
    }

    public bool hasDynamicMaterial { get { return mDynamicMat != null; } }

    public override Material material
    {
        get
        {
            if (mMat != null)
                return mMat;
            if (mDynamicMat != null)
                return mDynamicMat;
            if (!mCreatingMat)
            {
                mCreatingMat = true;
                if (mShader == null)
                    mShader = Shader.Find(UILiterals.TextureDefaultShader);
                Cleanup();
                mDynamicMat = new Material(mShader);
                mDynamicMat.hideFlags = (HideFlags)4;
                mDynamicMat.mainTexture = mTexture;
                mPMA = 0;
                mCreatingMat = false;
            }
            return mDynamicMat;
        }
        set
        {
            if (mMat != value)
            {
                Cleanup();
                mMat = value;
                mPMA = -1;
                MarkAsChanged();
            }
        }
    }

    public bool premultipliedAlpha
    {
        get
        {
            if (mPMA == -1)
            {
                Material mat = material;
                mPMA = mat != null && mat.shader != null && mat.shader.name.Contains(UILiterals.PremultipliedShaderMarker) ? 1 : 0;
            }
            return mPMA == 1;
        }
    }

    public override Texture mainTexture
    {
        get { return mMat != null ? mMat.mainTexture : mTexture; }
        set
        {
            RemoveFromPanel();
            Material mat = material;
            if (mat != null)
            {
                mPanel = null;
                mTexture = value;
                mat.mainTexture = value;
                if (enabled)
                    CreatePanel();
            }
        }
    }

    public void SetTexture(string propertyName, Texture texture)
    {
        Material mat = material;
        if (mat != null)
            mat.SetTexture(propertyName, texture);
    }

    public void Cleanup()
    {
        if (mDynamicMat != null)
        {
            UITools.DestroyObject(mDynamicMat);
            mDynamicMat = null;
        }
    }

    protected override void OnDestroyWidget()
    {
        Cleanup();
    }

    public override void MakePixelPerfect()
    {
        Texture tex = mainTexture;
        if (tex != null)
        {
            Vector3 scale = cachedTransform.localScale;
            scale.x = tex.width * mRect.width;
            scale.y = tex.height * mRect.height;
            scale.z = 1f;
            cachedTransform.localScale = scale;
        }
        base.MakePixelPerfect();
    }

    public override void OnFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        Color colF = color;
        colF.a *= mPanel.alpha;
        Color32 col = premultipliedAlpha ? UITools.PremultiplyAlpha(colF) : colF;
        verts.Add(new Vector3(1f, 0f, 0f));
        verts.Add(new Vector3(1f, -1f, 0f));
        verts.Add(new Vector3(0f, -1f, 0f));
        verts.Add(new Vector3(0f, 0f, 0f));
        uvs.Add(new Vector2(mRect.xMax, mRect.yMax));
        uvs.Add(new Vector2(mRect.xMax, mRect.yMin));
        uvs.Add(new Vector2(mRect.xMin, mRect.yMin));
        uvs.Add(new Vector2(mRect.xMin, mRect.yMax));
        cols.Add(col);
        cols.Add(col);
        cols.Add(col);
        cols.Add(col);
    }
}
