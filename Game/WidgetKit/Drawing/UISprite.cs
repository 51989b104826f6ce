using KorvaEngine;

// Draws one image of an atlas, chosen by name: as one quad, nine-sliced around a stretchable
// centre, tiled, or partly filled for bars and radial gauges. The atlas record is resolved
// lazily and kept until the name, the atlas or a change invalidates it.
public class UISprite : UIWidget
{
    public enum Type
    {
        Simple,
        Sliced,
        Tiled,
        Filled,
    }

    public enum FillDirection
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360,
    }

    // A tile floor by area alone lets a thin tile write far more quads than one draw call holds;
    // this many quads fill a draw call to its limit.
    public const int MaxTiles = 16249;

    // The quarters of the 360-degree fill, each (x from, x to, y from, y to) in piece space.
    static readonly float[] sQuarters =
    {
        0.5f, 1f, 0f, 0.5f,
        0.5f, 1f, 0.5f, 1f,
        0f, 0.5f, 0.5f, 1f,
        0f, 0.5f, 0f, 0.5f,
    };

    [SerializeField] UIAtlas mAtlas;
    [SerializeField] string mSpriteName;
    UIAtlas.Sprite mSprite;
    [SerializeField] bool mFillCenter = true;
    [SerializeField] protected Type mType = Type.Simple;
    [SerializeField] protected FillDirection mFillDirection = FillDirection.Radial360;
    [SerializeField] protected float mFillAmount = 1f;
    [SerializeField] protected bool mInvert = false;
    protected Rect mInner;
    protected Rect mInnerUV;
    protected Rect mOuter;
    protected Rect mOuterUV;
    protected Vector3 mScale = Vector3.one;
    bool mSpriteSet = false;
    Color mLastColor = Color.white;

    public override Material material { get { return mAtlas != null ? mAtlas.spriteMaterial : null; } }

    public UIAtlas atlas
    {
        get { return mAtlas; }
        set
        {
            if (mAtlas == value)
                return;
            RemoveFromPanel();
            mAtlas = value;
            mSpriteSet = false;
            mSprite = null;
            if (string.IsNullOrEmpty(mSpriteName) && mAtlas != null && mAtlas.spriteList.Count > 0)
                SetAtlasSprite(mAtlas.spriteList[0]);
            if (!string.IsNullOrEmpty(mSpriteName))
            {
                string sprite = mSpriteName;
                mSpriteName = "";
                spriteName = sprite;
                MarkAsChanged();
                UpdateUVs(true);
            }
        }
    }

    public string spriteName
    {
        get { return mSpriteName; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (string.IsNullOrEmpty(mSpriteName))
                    return;
                mSpriteName = "";
                mSprite = null;
                mChanged = true;
                mSpriteSet = false;
            }
            else if (mSpriteName != value)
            {
                mSpriteName = value;
                mSprite = null;
                mChanged = true;
                mSpriteSet = false;
                if (isValid)
                    UpdateUVs(true);
            }
        }
    }

    public bool isValid { get { return GetAtlasSprite() != null; } }

    public virtual Type type
    {
        get { return mType; }
        set
        {
            if (mType != value)
            {
                mType = value;
                MarkAsChanged();
            }
        }
    }

    public Rect innerUV
    {
        get
        {
            UpdateUVs(false);
            return mInnerUV;
        }
    }

    public Rect outerUV
    {
        get
        {
            UpdateUVs(false);
            return mOuterUV;
        }
    }

    public bool fillCenter
    {
        get { return mFillCenter; }
        set
        {
            if (mFillCenter != value)
            {
                mFillCenter = value;
                MarkAsChanged();
            }
        }
    }

    public FillDirection fillDirection
    {
        get { return mFillDirection; }
        set
        {
            if (mFillDirection != value)
            {
                mFillDirection = value;
                mChanged = true;
            }
        }
    }

    public float fillAmount
    {
        get { return mFillAmount; }
        set
        {
            float val = Mathf.Clamp01(value);
            if (mFillAmount != val)
            {
                mFillAmount = val;
                mChanged = true;
            }
        }
    }

    public bool invert
    {
        get { return mInvert; }
        set
        {
            if (mInvert != value)
            {
                mInvert = value;
                mChanged = true;
            }
        }
    }

    public UIAtlas.Sprite GetAtlasSprite()
    {
        if (!mSpriteSet)
            mSprite = null;
        if (mSprite == null && mAtlas != null)
        {
            bool stored = false;
            if (!string.IsNullOrEmpty(mSpriteName))
            {
                UIAtlas.Sprite sp = mAtlas.GetSprite(mSpriteName);
                if (sp == null)
                    return null;
                SetAtlasSprite(sp);
                stored = true;
            }
            else if (mAtlas.spriteList.Count > 0)
            {
                UIAtlas.Sprite sp = mAtlas.spriteList[0];
                if (sp == null)
                    return null;
                SetAtlasSprite(sp);
                mSpriteName = sp.name;
                stored = true;
            }
            if (stored)
                UpdateUVs(true);
        }
        return mSprite;
    }

    protected void SetAtlasSprite(UIAtlas.Sprite sp)
    {
        mChanged = true;
        mSpriteSet = true;
        if (sp != null)
        {
            mSprite = sp;
            mSpriteName = sp.name;
        }
        else
        {
            mSpriteName = mSprite != null ? mSprite.name : "";
            mSprite = null;
        }
    }

    public virtual void UpdateUVs(bool force)
    {
        Type t = type;
        if ((t == Type.Sliced || t == Type.Tiled) && cachedTransform.localScale != mScale)
        {
            mScale = cachedTransform.localScale;
            mChanged = true;
        }
        if (isValid && force)
        {
            Texture tex = mainTexture;
            if (tex != null)
            {
                mInner = mSprite.inner;
                mOuter = mSprite.outer;
                mInnerUV = mInner;
                mOuterUV = mOuter;
                if (mAtlas.coordinates == UIAtlas.Coordinates.Pixels)
                {
                    mOuterUV = UIMath.PixelRectToUV(mOuterUV, tex.width, tex.height);
                    mInnerUV = UIMath.PixelRectToUV(mInnerUV, tex.width, tex.height);
                }
            }
        }
    }

    // Left, top, right and bottom border widths in widget units.
    public override Vector4 border
    {
        get
        {
            if (type != Type.Sliced)
                return base.border;
            UIAtlas.Sprite sp = GetAtlasSprite();
            if (sp == null)
                return Vector4.zero;
            Rect outer = sp.outer;
            Rect inner = sp.inner;
            Texture tex = mainTexture;
            if (mAtlas.coordinates == UIAtlas.Coordinates.TexCoords && tex != null)
            {
                outer = UIMath.UVRectToPixels(outer, tex.width, tex.height, true);
                inner = UIMath.UVRectToPixels(inner, tex.width, tex.height, true);
            }
            return new Vector4(inner.xMin - outer.xMin, inner.yMin - outer.yMin, outer.xMax - inner.xMax,
                               outer.yMax - inner.yMax) * mAtlas.pixelSize;
        }
    }

    public override Vector4 relativePadding
    {
        get
        {
            if (type == Type.Simple && isValid)
                return new Vector4(mSprite.paddingLeft, mSprite.paddingTop, mSprite.paddingRight, mSprite.paddingBottom);
            return base.relativePadding;
        }
    }

    public override bool pixelPerfectAfterResize { get { return type == Type.Sliced; } }

    public override void MakePixelPerfect()
    {
        if (!isValid)
            return;
        UpdateUVs(false);
        Type t = type;
        Transform trans = cachedTransform;
        Vector3 pos = trans.localPosition;
        Vector3 scale = trans.localScale;
        if (t == Type.Sliced || t == Type.Tiled)
        {
            pos = new Vector3(Mathf.RoundToInt(pos.x), Mathf.RoundToInt(pos.y), Mathf.RoundToInt(pos.z));
            if (t == Type.Sliced)
                scale = new Vector3(2 * Mathf.RoundToInt(scale.x * 0.5f), 2 * Mathf.RoundToInt(scale.y * 0.5f), 1f);
            else
                scale = new Vector3(Mathf.RoundToInt(scale.x), Mathf.RoundToInt(scale.y), 1f);
            trans.localPosition = pos;
            trans.localScale = scale;
            return;
        }
        Texture tex = mainTexture;
        if (tex != null)
        {
            Rect rect = UIMath.UVRectToPixels(mOuterUV, tex.width, tex.height, true);
            float pixelSize = mAtlas.pixelSize;
            scale.x = Mathf.RoundToInt(rect.width * pixelSize) * Mathf.Sign(scale.x);
            scale.y = Mathf.RoundToInt(rect.height * pixelSize) * Mathf.Sign(scale.y);
            scale.z = 1f;
            trans.localScale = scale;
        }
        int w = Mathf.RoundToInt(Mathf.Abs(scale.x) * (1f + mSprite.paddingLeft + mSprite.paddingRight));
        int h = Mathf.RoundToInt(Mathf.Abs(scale.y) * (1f + mSprite.paddingTop + mSprite.paddingBottom));
        pos.x = Mathf.CeilToInt(pos.x * 4f) >> 2;
        pos.y = Mathf.CeilToInt(pos.y * 4f) >> 2;
        pos.z = Mathf.RoundToInt(pos.z);
        if (w % 2 == 1 && (mPivot == Pivot.Top || mPivot == Pivot.Center || mPivot == Pivot.Bottom))
            pos.x += 0.5f;
        if (h % 2 == 1 && (mPivot == Pivot.Left || mPivot == Pivot.Center || mPivot == Pivot.Right))
            pos.y += 0.5f;
        trans.localPosition = pos;
    }

    protected override void OnStart()
    {
        if (mAtlas != null)
            UpdateUVs(true);
    }

    public override void Update()
    {
        base.Update();
        if (mLastColor != color)
        {
            mChanged = true;
            mLastColor = color;
        }
        if (mChanged || !mSpriteSet)
        {
            mSpriteSet = true;
            mSprite = null;
            mChanged = true;
            UpdateUVs(true);
        }
        else
        {
            UpdateUVs(false);
        }
    }

    public override void OnFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        switch (type)
        {
            case Type.Simple:
                SimpleFill(verts, uvs, cols);
                break;
            case Type.Sliced:
                SlicedFill(verts, uvs, cols);
                break;
            case Type.Tiled:
                TiledFill(verts, uvs, cols);
                break;
            case Type.Filled:
                FilledFill(verts, uvs, cols);
                break;
        }
    }

    // The widget colour faded by the panel, premultiplied for an atlas that needs it.
    Color32 FillColor()
    {
        Color c = color;
        c.a *= mPanel != null ? mPanel.alpha : 1f;
        if (mAtlas != null && mAtlas.premultipliedAlpha)
            c = UITools.PremultiplyAlpha(c);
        return c;
    }

    static void AddQuad(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols, Color32 col,
                        Vector2[] xy, Vector2[] uv)
    {
        for (int i = 0; i < 4; ++i)
        {
            verts.Add(new Vector3(xy[i].x, xy[i].y, 0f));
            uvs.Add(uv[i]);
            cols.Add(col);
        }
    }

    protected void SimpleFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        Vector2 uv0 = new Vector2(mOuterUV.xMin, mOuterUV.yMin);
        Vector2 uv1 = new Vector2(mOuterUV.xMax, mOuterUV.yMax);
        verts.Add(new Vector3(1f, 0f, 0f));
        verts.Add(new Vector3(1f, -1f, 0f));
        verts.Add(new Vector3(0f, -1f, 0f));
        verts.Add(new Vector3(0f, 0f, 0f));
        uvs.Add(uv1);
        uvs.Add(new Vector2(uv1.x, uv0.y));
        uvs.Add(uv0);
        uvs.Add(new Vector2(uv0.x, uv1.y));
        Color32 col = FillColor();
        cols.Add(col);
        cols.Add(col);
        cols.Add(col);
        cols.Add(col);
    }

    // Borders keep their size in pixels; a sprite narrower than its two borders keeps them whole
    // and grows away from its pivot.
    protected void SlicedFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        if (mOuterUV == mInnerUV)
        {
            SimpleFill(verts, uvs, cols);
            return;
        }
        var v = new Vector2[4];
        var uv = new Vector2[4];
        Texture tex = mainTexture;
        v[0] = Vector2.zero;
        v[1] = Vector2.zero;
        v[2] = new Vector2(1f, -1f);
        v[3] = new Vector2(1f, -1f);
        if (tex != null)
        {
            float pixelSize = mAtlas.pixelSize;
            float borderLeft = (mInnerUV.xMin - mOuterUV.xMin) * pixelSize;
            float borderRight = (mOuterUV.xMax - mInnerUV.xMax) * pixelSize;
            float borderTop = (mInnerUV.yMax - mOuterUV.yMax) * pixelSize;
            float borderBottom = (mOuterUV.yMin - mInnerUV.yMin) * pixelSize;
            Vector3 scale = cachedTransform.localScale;
            scale.x = Mathf.Max(0f, scale.x);
            scale.y = Mathf.Max(0f, scale.y);
            Vector2 sz = new Vector2(scale.x / tex.width, scale.y / tex.height);
            Vector2 tl = new Vector2(borderLeft / sz.x, borderTop / sz.y);
            Vector2 br = new Vector2(borderRight / sz.x, borderBottom / sz.y);
            Pivot pv = pivot;
            if (pv == Pivot.Right || pv == Pivot.TopRight || pv == Pivot.BottomRight)
            {
                v[0].x = Mathf.Min(0f, 1f - (br.x + tl.x));
                v[1].x = v[0].x + tl.x;
                v[2].x = v[0].x + Mathf.Max(tl.x, 1f - br.x);
                v[3].x = v[0].x + Mathf.Max(tl.x + br.x, 1f);
            }
            else
            {
                v[1].x = tl.x;
                v[2].x = Mathf.Max(tl.x, 1f - br.x);
                v[3].x = Mathf.Max(tl.x + br.x, 1f);
            }
            if (pv == Pivot.Bottom || pv == Pivot.BottomLeft || pv == Pivot.BottomRight)
            {
                v[0].y = Mathf.Max(0f, -1f - (br.y + tl.y));
                v[1].y = v[0].y + tl.y;
                v[2].y = v[0].y + Mathf.Min(tl.y, -1f - br.y);
                v[3].y = v[0].y + Mathf.Min(tl.y + br.y, -1f);
            }
            else
            {
                v[1].y = tl.y;
                v[2].y = Mathf.Min(tl.y, -1f - br.y);
                v[3].y = Mathf.Min(tl.y + br.y, -1f);
            }
            uv[0] = new Vector2(mOuterUV.xMin, mOuterUV.yMax);
            uv[1] = new Vector2(mInnerUV.xMin, mInnerUV.yMax);
            uv[2] = new Vector2(mInnerUV.xMax, mInnerUV.yMin);
            uv[3] = new Vector2(mOuterUV.xMax, mOuterUV.yMin);
        }
        Color32 col = FillColor();
        for (int x = 0; x < 3; ++x)
        {
            int x2 = x + 1;
            for (int y = 0; y < 3; ++y)
            {
                if (!mFillCenter && x == 1 && y == 1)
                    continue;
                int y2 = y + 1;
                verts.Add(new Vector3(v[x2].x, v[y].y, 0f));
                verts.Add(new Vector3(v[x2].x, v[y2].y, 0f));
                verts.Add(new Vector3(v[x].x, v[y2].y, 0f));
                verts.Add(new Vector3(v[x].x, v[y].y, 0f));
                uvs.Add(new Vector2(uv[x2].x, uv[y].y));
                uvs.Add(new Vector2(uv[x2].x, uv[y2].y));
                uvs.Add(new Vector2(uv[x].x, uv[y2].y));
                uvs.Add(new Vector2(uv[x].x, uv[y].y));
                cols.Add(col);
                cols.Add(col);
                cols.Add(col);
                cols.Add(col);
            }
        }
    }

    // Repeats the inner rectangle; the last row and column are cut, not scaled.
    protected void TiledFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        Material mat = material;
        Texture tex = mat != null ? mat.mainTexture : null;
        if (tex == null)
            return;
        Rect rect = mInner;
        if (mAtlas.coordinates == UIAtlas.Coordinates.TexCoords)
            rect = UIMath.UVRectToPixels(rect, tex.width, tex.height, true);
        Vector2 scale = cachedTransform.localScale;
        float pixelSize = mAtlas.pixelSize;
        float width = Mathf.Abs(rect.width / scale.x) * pixelSize;
        float height = Mathf.Abs(rect.height / scale.y) * pixelSize;
        // A NaN area (zero over zero) counts as too small as well.
        if (!(width * height >= 0.0001f))
        {
            width = 0.01f;
            height = 0.01f;
        }
        Vector2 min = new Vector2(rect.xMin / tex.width, rect.yMin / tex.height);
        Vector2 max = new Vector2(rect.xMax / tex.width, rect.yMax / tex.height);
        Vector2 clipped = max;
        Color32 col = FillColor();
        int tiles = 0;
        float y = 0f;
        while (y < 1f)
        {
            float x = 0f;
            clipped.x = max.x;
            float y2 = y + height;
            if (y2 > 1f)
            {
                clipped.y = min.y + (max.y - min.y) * (1f - y) / (y2 - y);
                y2 = 1f;
            }
            while (x < 1f)
            {
                if (tiles == MaxTiles)
                {
                    Debug.LogWarning("The tiled sprite '" + name + "' stops at " + MaxTiles +
                                     " tiles, as many as one draw call holds: its tile is too small for its size");
                    return;
                }
                ++tiles;
                float x2 = x + width;
                if (x2 > 1f)
                {
                    clipped.x = min.x + (max.x - min.x) * (1f - x) / (x2 - x);
                    x2 = 1f;
                }
                verts.Add(new Vector3(x2, -y, 0f));
                verts.Add(new Vector3(x2, -y2, 0f));
                verts.Add(new Vector3(x, -y2, 0f));
                verts.Add(new Vector3(x, -y, 0f));
                uvs.Add(new Vector2(clipped.x, 1f - min.y));
                uvs.Add(new Vector2(clipped.x, 1f - clipped.y));
                uvs.Add(new Vector2(min.x, 1f - clipped.y));
                uvs.Add(new Vector2(min.x, 1f - min.y));
                cols.Add(col);
                cols.Add(col);
                cols.Add(col);
                cols.Add(col);
                x += width;
            }
            y += height;
        }
    }

    // Bars from an edge, or radial sweeps of 90, 180 and 360 degrees.
    protected void FilledFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        float x0 = 0f;
        float y0 = 0f;
        float x1 = 1f;
        float y1 = -1f;
        float u0 = mOuterUV.xMin;
        float v0 = mOuterUV.yMin;
        float u1 = mOuterUV.xMax;
        float v1 = mOuterUV.yMax;
        if (mFillDirection == FillDirection.Horizontal || mFillDirection == FillDirection.Vertical)
        {
            float du = (u1 - u0) * mFillAmount;
            float dv = (v1 - v0) * mFillAmount;
            if (mFillDirection == FillDirection.Horizontal)
            {
                if (mInvert)
                {
                    x0 = 1f - mFillAmount;
                    u0 = u1 - du;
                }
                else
                {
                    x1 *= mFillAmount;
                    u1 = u0 + du;
                }
            }
            else
            {
                if (mInvert)
                {
                    y1 = -mFillAmount;
                    v0 = v1 - dv;
                }
                else
                {
                    y0 = -(1f - mFillAmount);
                    v1 = v0 + dv;
                }
            }
        }
        Vector2[] xy = { new Vector2(x1, y0), new Vector2(x1, y1), new Vector2(x0, y1), new Vector2(x0, y0) };
        Vector2[] uv = { new Vector2(u1, v1), new Vector2(u1, v0), new Vector2(u0, v0), new Vector2(u0, v1) };
        Color32 col = FillColor();
        if (mFillDirection == FillDirection.Radial90)
        {
            if (!AdjustRadial(xy, uv, mFillAmount, mInvert))
                return;
        }
        else if (mFillDirection == FillDirection.Radial180)
        {
            var oxy = new Vector2[4];
            var ouv = new Vector2[4];
            for (int i = 0; i < 2; ++i)
            {
                ResetPieceCorners(oxy, ouv);
                if (mInvert)
                {
                    if (i > 0)
                    {
                        Rotate(oxy, i);
                        Rotate(ouv, i);
                    }
                }
                else if (i < 1)
                {
                    Rotate(oxy, 1 - i);
                    Rotate(ouv, 1 - i);
                }
                float from, to;
                if (i == 1)
                {
                    from = mInvert ? 0.5f : 1f;
                    to = mInvert ? 1f : 0.5f;
                }
                else
                {
                    from = mInvert ? 1f : 0.5f;
                    to = mInvert ? 0.5f : 1f;
                }
                oxy[1].y = Mathf.Lerp(from, to, oxy[1].y);
                oxy[2].y = Mathf.Lerp(from, to, oxy[2].y);
                ouv[1].y = Mathf.Lerp(from, to, ouv[1].y);
                ouv[2].y = Mathf.Lerp(from, to, ouv[2].y);
                float amount = mFillAmount * 2 - i;
                if (AdjustRadial(oxy, ouv, amount, i % 2 == 0))
                    AddPiece(verts, uvs, cols, col, xy, uv, oxy, ouv, i);
            }
            return;
        }
        else if (mFillDirection == FillDirection.Radial360)
        {
            var oxy = new Vector2[4];
            var ouv = new Vector2[4];
            for (int i = 0; i < 4; ++i)
            {
                ResetPieceCorners(oxy, ouv);
                if (mInvert)
                {
                    Rotate(oxy, i);
                    Rotate(ouv, i);
                }
                else
                {
                    Rotate(oxy, 3 - i);
                    Rotate(ouv, 3 - i);
                }
                int row = mInvert ? 3 - i : i;
                float xa = sQuarters[row * 4];
                float xb = sQuarters[row * 4 + 1];
                float ya = sQuarters[row * 4 + 2];
                float yb = sQuarters[row * 4 + 3];
                for (int b = 0; b < 4; ++b)
                {
                    oxy[b] = new Vector2(Mathf.Lerp(xa, xb, oxy[b].x), Mathf.Lerp(ya, yb, oxy[b].y));
                    ouv[b] = new Vector2(Mathf.Lerp(xa, xb, ouv[b].x), Mathf.Lerp(ya, yb, ouv[b].y));
                }
                float amount = mFillAmount * 4 - i;
                if (AdjustRadial(oxy, ouv, amount, i % 2 == 0))
                    AddPiece(verts, uvs, cols, col, xy, uv, oxy, ouv, i);
            }
            return;
        }
        AddQuad(verts, uvs, cols, col, xy, uv);
    }

    static void ResetPieceCorners(Vector2[] oxy, Vector2[] ouv)
    {
        oxy[0] = ouv[0] = new Vector2(0f, 0f);
        oxy[1] = ouv[1] = new Vector2(0f, 1f);
        oxy[2] = ouv[2] = new Vector2(1f, 1f);
        oxy[3] = ouv[3] = new Vector2(1f, 0f);
    }

    // A piece in piece space, (0, 0) on the sprite's top-right corner and (1, 1) on its
    // bottom-left, written so that every piece keeps the same winding.
    void AddPiece(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols, Color32 col,
                  Vector2[] xy, Vector2[] uv, Vector2[] oxy, Vector2[] ouv, int i)
    {
        bool odd = i % 2 == 1;
        if (mInvert)
            odd = !odd;
        for (int k = 0; k < 4; ++k)
        {
            int b = odd ? k : 3 - k;
            verts.Add(new Vector3(Mathf.Lerp(xy[0].x, xy[2].x, oxy[b].x), Mathf.Lerp(xy[0].y, xy[2].y, oxy[b].y), 0f));
            uvs.Add(new Vector2(Mathf.Lerp(uv[0].x, uv[2].x, ouv[b].x), Mathf.Lerp(uv[0].y, uv[2].y, ouv[b].y)));
            cols.Add(col);
        }
    }

    // Cuts the quad by the angle fill x 90 degrees around corner 2; false when nothing is left.
    public static bool AdjustRadial(Vector2[] xy, Vector2[] uv, float fill, bool invert)
    {
        if (fill < 0.001f)
            return false;
        if (!invert && fill > 0.999f)
            return true;
        float angle = Mathf.Clamp01(fill);
        if (!invert)
            angle = 1f - angle;
        angle *= 1.5707964f;
        float fx = Mathf.Sin(angle);
        float fy = Mathf.Cos(angle);
        if (fx > fy)
        {
            fy = fy / fx;
            fx = 1f;
            if (!invert)
            {
                xy[0].y = Mathf.Lerp(xy[2].y, xy[0].y, fy);
                xy[3].y = xy[0].y;
                uv[0].y = Mathf.Lerp(uv[2].y, uv[0].y, fy);
                uv[3].y = uv[0].y;
            }
        }
        else if (fy > fx)
        {
            fx = fx / fy;
            fy = 1f;
            if (invert)
            {
                xy[0].x = Mathf.Lerp(xy[2].x, xy[0].x, fx);
                xy[1].x = xy[0].x;
                uv[0].x = Mathf.Lerp(uv[2].x, uv[0].x, fx);
                uv[1].x = uv[0].x;
            }
        }
        else
        {
            fx = 1f;
            fy = 1f;
        }
        if (invert)
        {
            xy[1].y = Mathf.Lerp(xy[2].y, xy[0].y, fy);
            uv[1].y = Mathf.Lerp(uv[2].y, uv[0].y, fy);
        }
        else
        {
            xy[3].x = Mathf.Lerp(xy[2].x, xy[0].x, fx);
            uv[3].x = Mathf.Lerp(uv[2].x, uv[0].x, fx);
        }
        return true;
    }

    // Moves the corners round, swapping x and y at each step.
    public static void Rotate(Vector2[] v, int offset)
    {
        for (int i = 0; i < offset; ++i)
        {
            Vector2 t = v[3];
            v[3] = new Vector2(v[2].y, v[2].x);
            v[2] = new Vector2(v[1].y, v[1].x);
            v[1] = new Vector2(v[0].y, v[0].x);
            v[0] = new Vector2(t.y, t.x);
        }
    }
}
