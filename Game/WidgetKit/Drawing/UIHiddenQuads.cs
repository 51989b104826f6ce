using System.Collections.Generic;
using KorvaEngine;

// Leaves out of an atlas material's batch the parts of quads that cannot show: those lying under a
// later quad of the same draw that is opaque there (its texels all of alpha 255, sampled bilinearly,
// at vertex alpha 255). A blend with source alpha 1 writes the source, so whatever was drawn under
// such a quad is lost, and a software rasterizer still pays for every one of its fragments. Only
// what keeps every pixel is cut: quads of one colour and one depth whose edges and texture axes
// follow the panel's axes, drawn by an orthographic camera that keeps those axes on the screen's
// (so the pieces' shared edges and corners fall on the same lines), from a texture of one level
// whose texels are read once for each size (an atlas's texture is taken to keep what was read).
public class UIHiddenQuads
{
    // How far inside an opaque quad a left-out part keeps: in texels, for the sampled footprint,
    // and in screen pixels, for the pixel centres the quad covers.
    const float TexelMargin = 1f / 64f;
    const float PixelMargin = 0.05f;
    // At most this many opaque quads are looked under, the nearest kept, and at most so many
    // quad-and-cover pairs tried a batch: the quads past that are drawn whole.
    const int MaxCovers = 128;
    const int MaxTries = 16384;

    // Each texture's texels of alpha below 255, a bit each, rows of whole words, by instance id,
    // with the size they were read at and the texture they were read from: a texture resized, or
    // another one under the same id, is read again. The texture is held weakly, so that the table
    // keeps no atlas from an unused-asset sweep; a destroyed texture's bits go at the next read.
    class Alpha
    {
        public int width, height;
        public ulong[] translucent;
        public System.WeakReference texture;
    }
    static Dictionary<int, Alpha> sTranslucent = new Dictionary<int, Alpha>();
    static List<int> sGone = new List<int>();

    // Whether the alpha of the texture of that instance id is held.
    public static bool HoldsAlphaOf(int instanceID)
    {
        return sTranslucent.ContainsKey(instanceID);
    }

    struct Quad
    {
        public float x0, x1, y0, y1, z, u0, u1, v0, v1;
        // For each of the four vertices, two bits: bit 0 set when at x1, bit 1 when at y1.
        public int corners;
        public bool plain;
        // Its pieces in the piece list, or a count of -1 when it is kept whole.
        public int firstPiece, pieceCount;
        // Where every pixel centre it covers is drawn opaque (vertex alpha 255, every texel sampled
        // of alpha 255), when anywhere; whole when that is all of it.
        public bool opaque, whole;
        public Vector4 opaqueRect;
        // Drawn unblended before the batch.
        public bool first;
    }

    struct Cover
    {
        public Vector4 rect;
        public float z;
    }

    Quad[] mQuads = new Quad[0];
    List<Cover> mCovers = new List<Cover>();
    // The later quads' hiding parts (HidingRect): only what lies wholly inside one is left out by it.
    List<Cover> mHides = new List<Cover>();
    List<Vector4> mPieces = new List<Vector4>();
    List<Vector4> mWork = new List<Vector4>();
    List<Vector4> mNext = new List<Vector4>();
    BetterList<Vector3> mVerts = new BetterList<Vector3>();
    BetterList<Vector3> mNorms = new BetterList<Vector3>();
    BetterList<Vector4> mTans = new BetterList<Vector4>();
    BetterList<Vector2> mUvs = new BetterList<Vector2>();
    BetterList<Color32> mCols = new BetterList<Color32>();
    BetterList<Vector3> mOpaqueVerts = new BetterList<Vector3>();
    BetterList<Vector3> mOpaqueNorms = new BetterList<Vector3>();
    BetterList<Vector4> mOpaqueTans = new BetterList<Vector4>();
    BetterList<Vector2> mOpaqueUvs = new BetterList<Vector2>();
    BetterList<Color32> mOpaqueCols = new BetterList<Color32>();

    // The last cut batch, valid until the next cut: what is blended, and the opaque pieces drawn
    // unblended just before it (none when opaqueVerts is empty).
    public BetterList<Vector3> verts { get { return mVerts; } }
    public BetterList<Vector3> normals { get { return mNorms; } }
    public BetterList<Vector4> tangents { get { return mTans; } }
    public BetterList<Vector2> uvs { get { return mUvs; } }
    public BetterList<Color32> colours { get { return mCols; } }
    public BetterList<Vector3> opaqueVerts { get { return mOpaqueVerts; } }
    public BetterList<Vector3> opaqueNormals { get { return mOpaqueNorms; } }
    public BetterList<Vector4> opaqueTangents { get { return mOpaqueTans; } }
    public BetterList<Vector2> opaqueUvs { get { return mOpaqueUvs; } }
    public BetterList<Color32> opaqueColours { get { return mOpaqueCols; } }

    // Whether the material's draw can be cut at all: the kit's two blended shaders over a texture
    // of one level, sampled without anisotropy.
    public static bool CanCut(Material mat)
    {
        if (mat == null || mat.shader == null)
            return false;
        string shader = mat.shader.name;
        if (shader != UILiterals.TextureDefaultShader && shader != UILiterals.PremultipliedDefaultShader)
            return false;
        var texture = mat.mainTexture as Texture2D;
        return texture != null && texture.mipmapCount == 1 && texture.anisoLevel <= 1 &&
               Texture.anisotropicFiltering != AnisotropicFiltering.ForceEnable &&
               Mathf.IsPowerOfTwo(texture.width) && Mathf.IsPowerOfTwo(texture.height);
    }

    // The screen pixels per panel unit along the panel's axes as the camera draws a panel placed
    // so, or 0 when that camera would turn, skew or project them.
    public static float PixelsPerUnit(Camera cam, Matrix4x4 panelToWorld)
    {
        if (cam == null || !cam.orthographic)
            return 0f;
        Matrix4x4 m = cam.projectionMatrix * cam.worldToCameraMatrix * panelToWorld;
        // Screen x from x alone, y from y alone, depth from neither (so quads of one depth test alike).
        if (m.m01 != 0f || m.m10 != 0f || m.m20 != 0f || m.m21 != 0f || m.m30 != 0f || m.m31 != 0f ||
            m.m32 != 0f || m.m33 == 0f)
            return 0f;
        float x = Mathf.Abs(m.m00 / m.m33) * cam.pixelWidth * 0.5f;
        float y = Mathf.Abs(m.m11 / m.m33) * cam.pixelHeight * 0.5f;
        float least = Mathf.Min(x, y);
        return least > 0f && !float.IsInfinity(least) && !float.IsNaN(least) ? least : 0f;
    }

    // Writes the batch without what cannot show into this object's lists; returns false when
    // nothing was cut (or the cut batch would be too large to draw), and the batch is drawn as it is.
    // With opaqueFirst (the caller draws the opaque lists unblended just before the others, in the
    // same place among every other draw), each wholly opaque quad that no earlier quad of the batch
    // reaches (those of its depth it lies over are cut at its edges) goes to the opaque lists, whole
    // or its pieces: drawn first or in its turn, it writes the same pixels. The pieces of earlier
    // quads wholly inside it, which it hides, are left out.
    public bool Cut(Texture2D texture, float pixelsPerUnit, bool opaqueFirst, BetterList<Vector3> verts,
                    BetterList<Vector2> uvs, BetterList<Color32> cols, BetterList<Vector3> norms, BetterList<Vector4> tans)
    {
        if (pixelsPerUnit <= 0f || verts.size % 4 != 0 || verts.size == 0)
            return false;
        ulong[] translucent = TranslucentOf(texture);
        if (translucent == null)
            return false;
        int count = verts.size / 4;
        if (mQuads.Length < count)
            mQuads = new Quad[count];
        float margin = PixelMargin / pixelsPerUnit;
        int width = texture.width, height = texture.height;
        mCovers.Clear();
        mHides.Clear();
        mPieces.Clear();
        bool cut = false;
        int tries = MaxTries;
        // Last quad first: each is cut by the opaque parts of those drawn after it.
        for (int q = count - 1; q >= 0; --q)
        {
            Quad quad = Describe(verts, uvs, cols, q * 4);
            quad.pieceCount = -1;
            if (quad.plain && mCovers.Count > 0 && tries > 0)
            {
                tries -= mCovers.Count;
                mWork.Clear();
                mWork.Add(new Vector4(quad.x0, quad.x1, quad.y0, quad.y1));
                bool changed = false;
                for (int c = 0; c < mCovers.Count && mWork.Count > 0; ++c)
                    if (mCovers[c].z == quad.z)
                        changed |= Subtract(mCovers[c].rect);
                if (changed)
                {
                    cut = true;
                    quad.firstPiece = mPieces.Count;
                    quad.pieceCount = mWork.Count;
                    mPieces.AddRange(mWork);
                }
            }
            // Then what lies wholly under a later quad's hiding part is left out, whole or a piece.
            if (quad.plain && mHides.Count > 0 && tries > 0)
            {
                tries -= mHides.Count;
                if (quad.pieceCount < 0)
                {
                    if (Hidden(new Vector4(quad.x0, quad.x1, quad.y0, quad.y1), quad.z))
                    {
                        cut = true;
                        quad.firstPiece = mPieces.Count;
                        quad.pieceCount = 0;
                    }
                }
                else
                {
                    for (int p = quad.firstPiece; p < quad.firstPiece + quad.pieceCount; ++p)
                        if (Hidden(mPieces[p], quad.z))
                            mPieces[p] = Vector4.zero;
                }
            }
            bool full = quad.plain && cols[q * 4].a == 255;
            quad.opaque = full && OpaqueRect(quad, translucent, width, height, margin, out quad.opaqueRect, out quad.whole);
            if (quad.opaque && mCovers.Count < MaxCovers)
            {
                Cover cover;
                cover.rect = quad.opaqueRect;
                cover.z = quad.z;
                mCovers.Add(cover);
            }
            Cover hide;
            if (full && !quad.whole && mHides.Count < MaxCovers &&
                HidingRect(quad, translucent, width, height, margin, out hide.rect))
            {
                hide.z = quad.z;
                mHides.Add(hide);
            }
            mQuads[q] = quad;
        }
        // First quad first: a wholly opaque quad goes first only when nothing an earlier quad draws
        // reaches into it but pieces lying wholly inside it (those it hides: they are left out).
        bool opaque = false;
        int checks = opaqueFirst ? MaxTries : 0;
        for (int q = 0; q < count; ++q)
        {
            mQuads[q].first = false;
            if (!mQuads[q].opaque || !mQuads[q].whole || checks <= 0)
                continue;
            Quad quad = mQuads[q];
            var rect = new Vector4(quad.x0, quad.x1, quad.y0, quad.y1);
            bool alone = true;
            for (int e = 0; e < q && alone; ++e)
                alone = --checks > 0 && !Reaches(mQuads[e], verts, e * 4, rect, false);
            if (!alone)
                continue;
            for (int e = 0; e < q; ++e)
                Reaches(mQuads[e], verts, e * 4, rect, true);
            mQuads[q].first = true;
            opaque = true;
        }
        if (!cut && !opaque)
            return false;

        mVerts.Clear();
        mNorms.Clear();
        mTans.Clear();
        mUvs.Clear();
        mCols.Clear();
        mOpaqueVerts.Clear();
        mOpaqueNorms.Clear();
        mOpaqueTans.Clear();
        mOpaqueUvs.Clear();
        mOpaqueCols.Clear();
        for (int q = 0; q < count; ++q)
        {
            Quad quad = mQuads[q];
            int first = q * 4;
            if (quad.pieceCount < 0)
            {
                BetterList<Vector3> outVerts = quad.first ? mOpaqueVerts : mVerts;
                BetterList<Vector2> outUvs = quad.first ? mOpaqueUvs : mUvs;
                BetterList<Color32> outCols = quad.first ? mOpaqueCols : mCols;
                for (int k = 0; k < 4; ++k)
                {
                    outVerts.Add(verts.buffer[first + k]);
                    outUvs.Add(uvs.buffer[first + k]);
                    outCols.Add(cols.buffer[first + k]);
                    if (norms != null)
                    {
                        (quad.first ? mOpaqueNorms : mNorms).Add(norms.buffer[first + k]);
                        (quad.first ? mOpaqueTans : mTans).Add(tans.buffer[first + k]);
                    }
                }
                continue;
            }
            for (int p = 0; p < quad.pieceCount; ++p)
            {
                Vector4 piece = mPieces[quad.firstPiece + p];
                // Left out: under a later quad that goes first.
                if (piece.x < piece.y)
                    AddPiece(quad, piece, first, cols, norms, tans, quad.first);
            }
        }
        return mVerts.size + mOpaqueVerts.size < UIDrawCall.MaxVertices;
    }

    // One rectangle of a quad, in the quad's corner order, its texture coordinates along the quad's.
    void AddPiece(Quad quad, Vector4 piece, int first, BetterList<Color32> cols, BetterList<Vector3> norms,
                  BetterList<Vector4> tans, bool opaque)
    {
        BetterList<Vector3> outVerts = opaque ? mOpaqueVerts : mVerts;
        BetterList<Vector2> outUvs = opaque ? mOpaqueUvs : mUvs;
        BetterList<Color32> outCols = opaque ? mOpaqueCols : mCols;
        for (int k = 0; k < 4; ++k)
        {
            int corner = (quad.corners >> (2 * k)) & 3;
            bool high = (corner & 1) != 0, top = (corner & 2) != 0;
            float x = high ? piece.y : piece.x, y = top ? piece.w : piece.z;
            outVerts.Add(new Vector3(x, y, quad.z));
            outUvs.Add(new Vector2(Along(x, quad.x0, quad.x1, quad.u0, quad.u1),
                                   Along(y, quad.y0, quad.y1, quad.v0, quad.v1)));
            outCols.Add(cols.buffer[first]);
            if (norms != null)
            {
                (opaque ? mOpaqueNorms : mNorms).Add(norms.buffer[first]);
                (opaque ? mOpaqueTans : mTans).Add(tans.buffer[first]);
            }
        }
    }

    // Whether what an earlier quad draws (its pieces, or its vertices' box when kept whole) reaches
    // into the rectangle, but for pieces lying wholly inside it; with leaveOut, those are emptied.
    bool Reaches(Quad quad, BetterList<Vector3> verts, int first, Vector4 rect, bool leaveOut)
    {
        if (quad.pieceCount < 0)
        {
            Vector3 a = verts.buffer[first];
            float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
            for (int k = 1; k < 4; ++k)
            {
                Vector3 v = verts.buffer[first + k];
                x0 = Mathf.Min(x0, v.x);
                x1 = Mathf.Max(x1, v.x);
                y0 = Mathf.Min(y0, v.y);
                y1 = Mathf.Max(y1, v.y);
            }
            return Overlaps(new Vector4(x0, x1, y0, y1), rect);
        }
        for (int p = 0; p < quad.pieceCount; ++p)
        {
            Vector4 piece = mPieces[quad.firstPiece + p];
            if (!(piece.x < piece.y) || !Overlaps(piece, rect))
                continue;
            if (piece.x < rect.x || piece.y > rect.y || piece.z < rect.z || piece.w > rect.w)
                return true;
            if (leaveOut)
                mPieces[quad.firstPiece + p] = Vector4.zero;
        }
        return false;
    }

    bool Hidden(Vector4 r, float z)
    {
        for (int h = 0; h < mHides.Count; ++h)
        {
            Vector4 c = mHides[h].rect;
            if (mHides[h].z == z && r.x >= c.x && r.y <= c.y && r.z >= c.z && r.w <= c.w)
                return true;
        }
        return false;
    }

    static bool Overlaps(Vector4 a, Vector4 b)
    {
        return Mathf.Max(a.x, b.x) < Mathf.Min(a.y, b.y) && Mathf.Max(a.z, b.z) < Mathf.Min(a.w, b.w);
    }

    // A texture coordinate at p between the edges p0 and p1, exact at the edges themselves.
    static float Along(float p, float p0, float p1, float t0, float t1)
    {
        if (p == p0)
            return t0;
        if (p == p1)
            return t1;
        return t0 + (p - p0) / (p1 - p0) * (t1 - t0);
    }

    // Takes the cover's rectangle out of every piece it overlaps, leaving up to four pieces of each:
    // the rows below and above it, and the parts left and right of it between them.
    bool Subtract(Vector4 cover)
    {
        bool changed = false;
        mNext.Clear();
        for (int i = 0; i < mWork.Count; ++i)
        {
            Vector4 s = mWork[i];
            float x0 = Mathf.Max(s.x, cover.x), x1 = Mathf.Min(s.y, cover.y);
            float y0 = Mathf.Max(s.z, cover.z), y1 = Mathf.Min(s.w, cover.w);
            if (!(x0 < x1) || !(y0 < y1))
            {
                mNext.Add(s);
                continue;
            }
            changed = true;
            if (s.z < y0)
                mNext.Add(new Vector4(s.x, s.y, s.z, y0));
            if (y1 < s.w)
                mNext.Add(new Vector4(s.x, s.y, y1, s.w));
            if (s.x < x0)
                mNext.Add(new Vector4(s.x, x0, y0, y1));
            if (x1 < s.y)
                mNext.Add(new Vector4(x1, s.y, y0, y1));
        }
        List<Vector4> swap = mWork;
        mWork = mNext;
        mNext = swap;
        return changed;
    }

    // A quad's rectangle, texture rectangle and corner order; plain when it is one the cut keeps
    // exact: one colour, one depth, its edges along the panel's axes and its texture coordinates
    // following them (u with x alone, v with y alone), neither rectangle empty.
    static Quad Describe(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols, int first)
    {
        var quad = new Quad();
        Vector3 a = verts.buffer[first];
        quad.x0 = quad.x1 = a.x;
        quad.y0 = quad.y1 = a.y;
        quad.z = a.z;
        for (int k = 1; k < 4; ++k)
        {
            Vector3 v = verts.buffer[first + k];
            if (v.z != a.z)
                return quad;
            quad.x0 = Mathf.Min(quad.x0, v.x);
            quad.x1 = Mathf.Max(quad.x1, v.x);
            quad.y0 = Mathf.Min(quad.y0, v.y);
            quad.y1 = Mathf.Max(quad.y1, v.y);
        }
        if (!(quad.x0 < quad.x1) || !(quad.y0 < quad.y1))
            return quad;
        Color32 colour = cols.buffer[first];
        int seen = 0, haveU = 0, haveV = 0;
        for (int k = 0; k < 4; ++k)
        {
            Vector3 p = verts.buffer[first + k];
            Vector2 uv = uvs.buffer[first + k];
            Color32 c = cols.buffer[first + k];
            if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a)
                return quad;
            int xi = p.x == quad.x1 ? 1 : p.x == quad.x0 ? 0 : -1;
            int yi = p.y == quad.y1 ? 1 : p.y == quad.y0 ? 0 : -1;
            if (xi < 0 || yi < 0)
                return quad;
            int corner = xi | (yi << 1);
            if ((seen & (1 << corner)) != 0)
                return quad;
            seen |= 1 << corner;
            quad.corners |= corner << (2 * k);
            float u = xi == 1 ? quad.u1 : quad.u0, v = yi == 1 ? quad.v1 : quad.v0;
            if (((haveU >> xi) & 1) != 0 && u != uv.x)
                return quad;
            if (((haveV >> yi) & 1) != 0 && v != uv.y)
                return quad;
            haveU |= 1 << xi;
            haveV |= 1 << yi;
            if (xi == 1)
                quad.u1 = uv.x;
            else
                quad.u0 = uv.x;
            if (yi == 1)
                quad.v1 = uv.y;
            else
                quad.v0 = uv.y;
        }
        quad.plain = quad.u0 != quad.u1 && quad.v0 != quad.v1;
        return quad;
    }

    // The part of an opaque quad that every pixel centre inside it is drawn opaque: the whole quad
    // when every texel its samples reach is opaque, else the part whose samples reach only the
    // texels wholly inside its texture rectangle, when those are.
    static bool OpaqueRect(Quad quad, ulong[] translucent, int width, int height, float margin, out Vector4 rect,
                           out bool whole)
    {
        rect = Vector4.zero;
        whole = false;
        float ax0, ax1, ay0, ay1;
        for (int choice = 0; choice < 4; ++choice)
        {
            int x0, x1, y0, y1;
            bool innerX = (choice & 1) != 0, innerY = (choice & 2) != 0;
            if (!Span(quad.u0 * width, quad.u1 * width, quad.x0, quad.x1, innerX, innerX, out x0, out x1, out ax0, out ax1) ||
                !Span(quad.v0 * height, quad.v1 * height, quad.y0, quad.y1, innerY, innerY, out y0, out y1, out ay0, out ay1))
                continue;
            if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height || AnyTranslucent(translucent, width, x0, y0, x1, y1))
                continue;
            whole = choice == 0;
            // A whole quad covers its own rectangle exactly: the pieces cut at its edges end on the
            // same vertex values, so on the same screen lines, and a pixel centre on such a line is
            // drawn by one side alone, as where two quads share an edge. So nothing earlier is left
            // overlapping it, and it can go first. An inner part keeps the margin: its edges lie
            // inside the quad's texture, where no vertex of the quad's own is.
            float inset = whole ? 0f : margin;
            rect = new Vector4(Mathf.Max(ax0, quad.x0) + inset, Mathf.Min(ax1, quad.x1) - inset,
                               Mathf.Max(ay0, quad.y0) + inset, Mathf.Min(ay1, quad.y1) - inset);
            return rect.x < rect.y && rect.z < rect.w;
        }
        return false;
    }

    // The ends of a quad's texture rectangle left out of its hiding part, four bits (u's lower and
    // higher texel end, v's lower and higher), fewest first.
    static readonly int[] sEndsLeft = { 1, 2, 4, 8, 3, 5, 6, 9, 10, 12, 7, 11, 13, 14, 15 };

    // The part of an opaque quad that is drawn opaque at every pixel centre inside it, kept to the
    // quad's own edges wherever the texels beyond its texture rectangle are opaque too (a sliced
    // sprite's side, opaque up to its edge towards the middle): an earlier piece lying wholly
    // inside it cannot show. Only such pieces are left out by it, so no other piece moves.
    static bool HidingRect(Quad quad, ulong[] translucent, int width, int height, float margin, out Vector4 rect)
    {
        rect = Vector4.zero;
        float tx0 = quad.u0 * width, tx1 = quad.u1 * width, ty0 = quad.v0 * height, ty1 = quad.v1 * height;
        for (int choice = 0; choice < sEndsLeft.Length; ++choice)
        {
            int ends = sEndsLeft[choice];
            bool lowX = (ends & 1) != 0, highX = (ends & 2) != 0, lowY = (ends & 4) != 0, highY = (ends & 8) != 0;
            int x0, x1, y0, y1;
            float ax0, ax1, ay0, ay1;
            if (!Span(tx0, tx1, quad.x0, quad.x1, lowX, highX, out x0, out x1, out ax0, out ax1) ||
                !Span(ty0, ty1, quad.y0, quad.y1, lowY, highY, out y0, out y1, out ay0, out ay1))
                continue;
            if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height || AnyTranslucent(translucent, width, x0, y0, x1, y1))
                continue;
            // An end left out lies inside the texture and keeps the margin; a kept end is the quad's
            // own edge, the same screen line as a piece's edge cut there.
            bool leftX = tx0 <= tx1 ? lowX : highX, rightX = tx0 <= tx1 ? highX : lowX;
            bool bottomY = ty0 <= ty1 ? lowY : highY, topY = ty0 <= ty1 ? highY : lowY;
            rect = new Vector4(leftX ? Mathf.Max(ax0, quad.x0) + margin : quad.x0,
                               rightX ? Mathf.Min(ax1, quad.x1) - margin : quad.x1,
                               bottomY ? Mathf.Max(ay0, quad.y0) + margin : quad.y0,
                               topY ? Mathf.Min(ay1, quad.y1) - margin : quad.y1);
            return rect.x < rect.y && rect.z < rect.w;
        }
        return false;
    }

    // Along one axis: t0 and t1 the texel coordinates at the quad's edges p0 and p1. The texels
    // first to last that bilinear samples reach, and the positions from and to between which they
    // reach no others; at an end left out (lowInner for the lower texel end, highInner for the
    // higher), the samples reach only the texels wholly inside the texture rectangle there.
    static bool Span(float t0, float t1, float p0, float p1, bool lowInner, bool highInner, out int first, out int last,
                     out float from, out float to)
    {
        float lo = Mathf.Min(t0, t1), hi = Mathf.Max(t0, t1);
        float pLo = t0 <= t1 ? p0 : p1, pHi = t0 <= t1 ? p1 : p0;
        from = to = 0f;
        first = lowInner ? Mathf.CeilToInt(lo) : Mathf.FloorToInt(lo - TexelMargin - 0.5f);
        last = highInner ? Mathf.FloorToInt(hi) - 1 : Mathf.FloorToInt(hi + TexelMargin - 0.5f) + 1;
        if (last < first)
            return false;
        // Samples from first + 1/2 up read no texel below first, and up to last + 1/2 none above last.
        float a = lowInner ? first + 0.5f + TexelMargin : lo, b = highInner ? last + 0.5f - TexelMargin : hi;
        if (!(a < b))
            return false;
        float pa = lowInner ? p0 + (a - t0) / (t1 - t0) * (p1 - p0) : pLo;
        float pb = highInner ? p0 + (b - t0) / (t1 - t0) * (p1 - p0) : pHi;
        from = Mathf.Min(pa, pb);
        to = Mathf.Max(pa, pb);
        return true;
    }

    static bool AnyTranslucent(ulong[] bits, int width, int x0, int y0, int x1, int y1)
    {
        int words = (width + 63) >> 6;
        int first = x0 >> 6, last = x1 >> 6;
        ulong firstMask = ~0UL << (x0 & 63), lastMask = ~0UL >> (63 - (x1 & 63));
        for (int y = y0; y <= y1; ++y)
        {
            int row = y * words;
            for (int w = first; w <= last; ++w)
            {
                ulong mask = ~0UL;
                if (w == first)
                    mask &= firstMask;
                if (w == last)
                    mask &= lastMask;
                if ((bits[row + w] & mask) != 0)
                    return true;
            }
        }
        return false;
    }

    static ulong[] TranslucentOf(Texture2D texture)
    {
        int id = texture.GetInstanceID();
        int width = texture.width, height = texture.height;
        Alpha alpha;
        if (sTranslucent.TryGetValue(id, out alpha) && alpha.width == width && alpha.height == height &&
            ReferenceEquals(alpha.texture.Target, texture))
            return alpha.translucent;
        ForgetDestroyedTextures();
        alpha = new Alpha { width = width, height = height, texture = new System.WeakReference(texture) };
        sTranslucent[id] = alpha;
        Color32[] texels = texture.GetPixels32();
        if (texels == null || texels.Length != width * height)
            return null;
        int words = (width + 63) >> 6;
        ulong[] bits = new ulong[words * height];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (texels[y * width + x].a != 255)
                    bits[y * words + (x >> 6)] |= 1UL << (x & 63);
        alpha.translucent = bits;
        return bits;
    }

    static void ForgetDestroyedTextures()
    {
        sGone.Clear();
        foreach (KeyValuePair<int, Alpha> entry in sTranslucent)
        {
            var held = entry.Value.texture.Target as Texture2D;
            if (held == null)
                sGone.Add(entry.Key);
        }
        for (int i = 0; i < sGone.Count; ++i)
            sTranslucent.Remove(sGone[i]);
    }
}
