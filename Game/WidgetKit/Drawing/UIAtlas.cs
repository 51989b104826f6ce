using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// One texture atlas: a material whose main texture holds many small images, and the records
// that say where each lies. Sprites find their images here by name. An atlas given a replacement
// answers every query from it, so everything bound to the first draws from the second untouched.
public class UIAtlas : MonoBehaviour
{
    [System.Serializable]
    public class Sprite
    {
        public string name = UILiterals.UnnamedSprite;
        public Rect outer = new Rect(0f, 0f, 1f, 1f);
        public Rect inner = new Rect(0f, 0f, 1f, 1f);
        // Trimmed transparent space, as fractions of the outer width and height.
        public float paddingLeft = 0f;
        public float paddingRight = 0f;
        public float paddingTop = 0f;
        public float paddingBottom = 0f;

        public bool hasPadding
        {
            get { return paddingLeft != 0f || paddingRight != 0f || paddingTop != 0f || paddingBottom != 0f; }
        }
    }

    public enum Coordinates
    {
        Pixels,
        TexCoords,
    }

    [SerializeField] Material mMaterial;
    [SerializeField] List<Sprite> mSprites = new List<Sprite>();
    [SerializeField] UIAtlas mReplacement;
    [SerializeField] Coordinates mCoordinates = Coordinates.Pixels;
    [SerializeField] float mPixelSize = 1f;
    int mPMA = -1;
    bool mCycleReported;

    // The end of the replacement chain, which answers every forwarded query. Loaded content can
    // hold a chain that leads back to itself: then this atlas answers for itself, once logged.
    UIAtlas final
    {
        get
        {
            UIAtlas slow = this;
            UIAtlas fast = this;
            while (fast.mReplacement != null)
            {
                fast = fast.mReplacement;
                if (fast.mReplacement == null)
                    break;
                fast = fast.mReplacement;
                slow = slow.mReplacement;
                if (slow == fast)
                {
                    if (!mCycleReported)
                    {
                        mCycleReported = true;
                        Debug.LogError("The replacements of atlas '" + name + "' lead back to it; it answers for itself");
                    }
                    return this;
                }
            }
            return fast;
        }
    }

    public Material spriteMaterial
    {
        get { return final.mMaterial; }
        set
        {
            UIAtlas atlas = final;
            if (atlas.mMaterial == null)
            {
                atlas.mPMA = 0;
                atlas.mMaterial = value;
                return;
            }
            atlas.MarkAsDirty();
            atlas.mPMA = -1;
            atlas.mMaterial = value;
            atlas.MarkAsDirty();
        }
    }

    public bool premultipliedAlpha
    {
        get
        {
            UIAtlas atlas = final;
            if (atlas.mPMA == -1)
            {
                Material mat = atlas.mMaterial;
                atlas.mPMA = mat != null && mat.shader != null &&
                             mat.shader.name.Contains(UILiterals.PremultipliedShaderMarker) ? 1 : 0;
            }
            return atlas.mPMA == 1;
        }
    }

    public List<Sprite> spriteList
    {
        get { return final.mSprites; }
        set { final.mSprites = value; }
    }

    public Texture texture
    {
        get
        {
            Material mat = final.mMaterial;
            return mat != null ? mat.mainTexture : null;
        }
    }

    public Coordinates coordinates
    {
        get { return final.mCoordinates; }
        set
        {
            UIAtlas atlas = final;
            if (atlas.mCoordinates == value || atlas.mMaterial == null || atlas.mMaterial.mainTexture == null)
                return;
            atlas.mCoordinates = value;
            Texture tex = atlas.mMaterial.mainTexture;
            for (int i = 0; i < atlas.mSprites.Count; ++i)
            {
                Sprite s = atlas.mSprites[i];
                if (s == null)
                    continue;
                if (value == Coordinates.TexCoords)
                {
                    s.outer = UIMath.PixelRectToUV(s.outer, tex.width, tex.height);
                    s.inner = UIMath.PixelRectToUV(s.inner, tex.width, tex.height);
                }
                else
                {
                    s.outer = UIMath.UVRectToPixels(s.outer, tex.width, tex.height, true);
                    s.inner = UIMath.UVRectToPixels(s.inner, tex.width, tex.height, true);
                }
            }
        }
    }

    public float pixelSize
    {
        get { return final.mPixelSize; }
        set
        {
            UIAtlas atlas = final;
            float val = Mathf.Clamp(value, 0.25f, 4f);
            if (atlas.mPixelSize != val)
            {
                atlas.mPixelSize = val;
                atlas.MarkAsDirty();
            }
        }
    }

    public UIAtlas replacement
    {
        get { return mReplacement; }
        set
        {
            UIAtlas rep = value;
            if (rep == this)
                rep = null;
            if (mReplacement == rep)
                return;
            // Two atlases never point at each other: the older link goes.
            if (rep != null && rep.replacement == this)
                rep.replacement = null;
            // A longer loop would make every forwarded query run for ever.
            if (rep != null && rep.References(this))
            {
                Debug.LogError("Atlas '" + rep.name + "' cannot replace '" + name + "': its replacements lead back to it");
                return;
            }
            if (mReplacement != null)
                MarkAsDirty();
            mReplacement = rep;
            MarkAsDirty();
        }
    }

    public Sprite GetSprite(string name)
    {
        if (string.IsNullOrEmpty(name))
            return null;
        List<Sprite> sprites = final.mSprites;
        for (int i = 0; i < sprites.Count; ++i)
        {
            Sprite s = sprites[i];
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(name, s.name, System.StringComparison.Ordinal))
                return s;
        }
        return null;
    }

    public BetterList<string> GetListOfSprites()
    {
        List<Sprite> sprites = final.mSprites;
        var list = new BetterList<string>();
        for (int i = 0; i < sprites.Count; ++i)
        {
            Sprite s = sprites[i];
            if (s != null && !string.IsNullOrEmpty(s.name))
                list.Add(s.name);
        }
        return list;
    }

    // One name that equals the match but for case; else every name holding all its words.
    public BetterList<string> GetListOfSprites(string match)
    {
        if (string.IsNullOrEmpty(match))
            return GetListOfSprites();
        List<Sprite> sprites = final.mSprites;
        var list = new BetterList<string>();
        for (int i = 0; i < sprites.Count; ++i)
        {
            Sprite s = sprites[i];
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(match, s.name, System.StringComparison.OrdinalIgnoreCase))
            {
                list.Add(s.name);
                return list;
            }
        }
        string[] keywords = match.Split(new[] { ' ' }, System.StringSplitOptions.RemoveEmptyEntries);
        for (int i = 0; i < keywords.Length; ++i)
            keywords[i] = keywords[i].ToLower(CultureInfo.CurrentCulture);
        for (int i = 0; i < sprites.Count; ++i)
        {
            Sprite s = sprites[i];
            if (s == null || string.IsNullOrEmpty(s.name))
                continue;
            string lower = s.name.ToLower(CultureInfo.CurrentCulture);
            bool all = true;
            for (int k = 0; k < keywords.Length && all; ++k)
                all = lower.Contains(keywords[k]);
            if (all)
                list.Add(s.name);
        }
        return list;
    }

    // This atlas, or one its replacement chain reaches.
    bool References(UIAtlas atlas)
    {
        if (atlas == null)
            return false;
        // The chain is free of loops (replacement refuses them), but stays bounded for content
        // that was loaded with one.
        UIAtlas step = this;
        for (int hops = 0; step != null && hops <= MaxReplacementChain; ++hops, step = step.mReplacement)
            if (step == atlas)
                return true;
        return false;
    }

    const int MaxReplacementChain = 1024;

    public static bool CheckIfRelated(UIAtlas a, UIAtlas b)
    {
        if (a == null || b == null)
            return false;
        return a == b || a.References(b) || b.References(a);
    }

    public static int CompareString(string a, string b)
    {
        return string.Compare(a, b, System.StringComparison.CurrentCulture);
    }

    // Everything that draws from this atlas or a related one resolves its image again, from the
    // end of the replacement chain back to this atlas.
    public void MarkAsDirty()
    {
        var chain = new List<UIAtlas>();
        for (UIAtlas atlas = this; atlas != null && !chain.Contains(atlas); atlas = atlas.mReplacement)
            chain.Add(atlas);
        for (int i = chain.Count - 1; i >= 0; --i)
            chain[i].RefreshUsers();
    }

    void RefreshUsers()
    {
        UISprite[] sprites = UITools.FindAllActive<UISprite>();
        for (int i = 0; i < sprites.Length; ++i)
        {
            UISprite sprite = sprites[i];
            if (CheckIfRelated(this, sprite.atlas))
            {
                UIAtlas atlas = sprite.atlas;
                sprite.atlas = null;
                sprite.atlas = atlas;
            }
        }
        // Fonts of every kind, inactive ones and assets included, then the labels printing with them.
        Object[] fonts = Resources.FindObjectsOfTypeAll(typeof(UIFont));
        for (int i = 0; i < fonts.Length; ++i)
        {
            var font = (UIFont)fonts[i];
            if (CheckIfRelated(this, font.atlas))
            {
                UIAtlas atlas = font.atlas;
                font.atlas = null;
                font.atlas = atlas;
            }
        }
        UILabel[] labels = UITools.FindAllActive<UILabel>();
        for (int i = 0; i < labels.Length; ++i)
        {
            UILabel label = labels[i];
            if (label.font != null && CheckIfRelated(this, label.font.atlas))
            {
                UIFont font = label.font;
                label.font = null;
                label.font = font;
            }
        }
    }
}
