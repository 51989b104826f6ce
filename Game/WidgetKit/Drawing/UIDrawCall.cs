using KorvaEngine;

// The renderable end of the kit: one per material of a panel, on a game object of its own. Each
// refill uploads the batched buffers into one of two alternating meshes with a quad index list;
// the draw call renders a private copy of the material, switched to a clipping shader when the
// panel clips, optionally after a depth-only material, and writes the clip rectangle into it just
// before the engine renders the object. A cut batch's opaque pieces (UIHiddenQuads) are a second
// subset of the mesh, drawn unblended by a material of their own in the slot after the batch's,
// whose shader has it drawn just before the batch, in the batch's place among the other draws.
public class UIDrawCall : MonoBehaviour
{
    public enum Clipping
    {
        None,
        HardClip,
        AlphaClip,
        SoftClip,
    }

    // Batches of this many vertices or more are not drawn at all.
    public const int MaxVertices = 65000;

    Transform mTrans;
    Material mSharedMat;
    Mesh mMesh0;
    Mesh mMesh1;
    MeshFilter mFilter;
    MeshRenderer mRen;
    Material mClippedMat;
    Material mDepthMat;
    Material mOpaqueMat;
    // The opaque pieces' shader, looked up once it is needed (every refill asks).
    Shader mOpaqueShader;
    int[] mIndices;
    // The opaque pieces' vertices at the end of each mesh (0 when it has one subset); -1 unknown.
    int mOpaque0 = -1;
    int mOpaque1 = -1;
    bool mOpaqueFirst;
    bool mNoOpaqueShader;
    Clipping mClipping = Clipping.None;
    Vector4 mClipRange = Vector4.zero;
    Vector2 mClipSoft = Vector2.zero;
    bool mDepthPass = false;
    bool mReset = true;
    bool mEven = true;
    int mDepth = 0;
    // The counts of the last refused batch, so a batch that keeps failing the same way is
    // reported once.
    int mRefusedVertices = -1;
    int mRefusedUVs = -1;
    int mRefusedColours = -1;
    // The pose last given to the transform: the same values given again store the same pose, so an
    // unmoved panel leaves its batches' transforms (and their renderers' bounds) alone.
    bool mPlaced;
    Vector3 mPlacedPosition;
    Quaternion mPlacedRotation;
    Vector3 mPlacedScale;

    public bool depthPass
    {
        get { return mDepthPass; }
        set
        {
            if (mDepthPass != value)
            {
                mDepthPass = value;
                mReset = true;
            }
        }
    }

    public int depth
    {
        get { return mDepth; }
        set
        {
            if (mDepth != value)
            {
                mDepth = value;
                if (mClippedMat != null && mSharedMat != null)
                    mClippedMat.renderQueue = mSharedMat.renderQueue + value;
                if (mOpaqueMat != null && mSharedMat != null)
                    mOpaqueMat.renderQueue = mSharedMat.renderQueue + value;
            }
        }
    }

    public Transform cachedTransform
    {
        get
        {
            if (mTrans == null)
                mTrans = transform;
            return mTrans;
        }
    }

    // Puts the batch where its panel is; a pose equal to the last one given sets nothing.
    public void Place(Vector3 position, Quaternion rotation, Vector3 scale)
    {
        if (mPlaced && Same(position, mPlacedPosition) && Same(scale, mPlacedScale) && rotation.x == mPlacedRotation.x
            && rotation.y == mPlacedRotation.y && rotation.z == mPlacedRotation.z && rotation.w == mPlacedRotation.w)
            return;
        Transform t = cachedTransform;
        t.position = position;
        t.rotation = rotation;
        t.localScale = scale;
        mPlaced = true;
        mPlacedPosition = position;
        mPlacedRotation = rotation;
        mPlacedScale = scale;
    }

    static bool Same(Vector3 a, Vector3 b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    public Material material
    {
        get { return mSharedMat; }
        set { mSharedMat = value; }
    }

    public Texture mainTexture
    {
        get { return mClippedMat != null ? mClippedMat.mainTexture : null; }
        set
        {
            if (mClippedMat != null)
                mClippedMat.mainTexture = value;
            if (mOpaqueMat != null)
                mOpaqueMat.mainTexture = value;
        }
    }

    public int triangles
    {
        get
        {
            Mesh mesh = mEven ? mMesh0 : mMesh1;
            return mesh != null ? mesh.vertexCount >> 1 : 0;
        }
    }

    public bool isClipped { get { return mClipping != Clipping.None; } }

    // Whether a batch's opaque pieces can be drawn first: unclipped, without a depth pass, and the
    // shader that draws them is there.
    public bool canDrawOpaqueFirst
    {
        get
        {
            if (mClipping != Clipping.None || mDepthPass || mNoOpaqueShader)
                return false;
            if (OpaqueShader() != null)
                return true;
            mNoOpaqueShader = true;
            Debug.LogWarning("The kit's shader \"" + UILiterals.OpaqueShader + "\" is missing: its batches are drawn blended whole");
            return false;
        }
    }

    Shader OpaqueShader()
    {
        if (mOpaqueShader == null)
            mOpaqueShader = Shader.Find(UILiterals.OpaqueShader);
        return mOpaqueShader;
    }

    public Clipping clipping
    {
        get { return mClipping; }
        set
        {
            if (mClipping != value)
            {
                mClipping = value;
                mReset = true;
            }
        }
    }

    public Vector4 clipRange
    {
        get { return mClipRange; }
        set { mClipRange = value; }
    }

    public Vector2 clipSoftness
    {
        get { return mClipSoft; }
        set { mClipSoft = value; }
    }

    Mesh GetMesh(ref bool rebuildIndices, int vertexCount)
    {
        mEven = !mEven;
        if (mEven)
        {
            if (mMesh0 == null)
            {
                mMesh0 = NewMesh(UILiterals.EvenMeshPrefix);
                rebuildIndices = true;
            }
            else if (rebuildIndices || mMesh0.vertexCount != vertexCount)
            {
                rebuildIndices = true;
                mMesh0.Clear();
            }
            return mMesh0;
        }
        if (mMesh1 == null)
        {
            mMesh1 = NewMesh(UILiterals.OddMeshPrefix);
            rebuildIndices = true;
        }
        else if (rebuildIndices || mMesh1.vertexCount != vertexCount)
        {
            rebuildIndices = true;
            mMesh1.Clear();
        }
        return mMesh1;
    }

    Mesh NewMesh(string prefix)
    {
        var mesh = new Mesh();
        mesh.hideFlags = (HideFlags)4;
        mesh.name = prefix + mSharedMat.name;
        mesh.MarkDynamic();
        return mesh;
    }

    void UpdateMaterials()
    {
        if (mClippedMat == null)
        {
            mClippedMat = new Material(mSharedMat);
            mClippedMat.hideFlags = (HideFlags)4;
            mClippedMat.CopyPropertiesFromMaterial(mSharedMat);
            mClippedMat.renderQueue = mSharedMat.renderQueue + mDepth;
        }
        else if (mClippedMat.mainTexture != mSharedMat.mainTexture)
        {
            // A dynamic font's glyph texture is made, and remade, after the copy was taken.
            mClippedMat.mainTexture = mSharedMat.mainTexture;
        }
        if (mClipping != Clipping.None)
        {
            string shaderName = mSharedMat.shader.name;
            shaderName = shaderName.Replace(UILiterals.AlphaClipSuffix, "").Replace(UILiterals.SoftClipSuffix, "");
            shaderName += mClipping == Clipping.SoftClip ? UILiterals.SoftClipSuffix : UILiterals.AlphaClipSuffix;
            Shader shader = Shader.Find(shaderName);
            if (shader != null)
                mClippedMat.shader = shader;
            else
                mClipping = Clipping.None;
        }
        if (mDepthPass)
        {
            if (mDepthMat == null)
            {
                mDepthMat = new Material(Shader.Find(UILiterals.DepthShader));
                mDepthMat.hideFlags = (HideFlags)4;
            }
            mDepthMat.mainTexture = mSharedMat.mainTexture;
        }
        else if (mDepthMat != null)
        {
            UITools.DestroyObject(mDepthMat);
            mDepthMat = null;
        }
        bool opaqueFirst = mOpaqueFirst && mDepthMat == null && mClipping == Clipping.None;
        if (opaqueFirst)
        {
            if (mOpaqueMat == null)
            {
                Shader shader = OpaqueShader();
                if (shader != null)
                {
                    mOpaqueMat = new Material(shader);
                    mOpaqueMat.hideFlags = (HideFlags)4;
                }
            }
            if (mOpaqueMat != null)
            {
                mOpaqueMat.mainTexture = mClippedMat.mainTexture;
                mOpaqueMat.renderQueue = mClippedMat.renderQueue;
            }
        }
        Material[] wanted = null;
        if (mDepthMat != null)
            wanted = new[] { mDepthMat, mClippedMat };
        else if (opaqueFirst && mOpaqueMat != null)
            wanted = new[] { mClippedMat, mOpaqueMat };
        if (wanted != null)
        {
            Material[] current = mRen.sharedMaterials;
            if (current == null || current.Length != 2 || current[0] != wanted[0] || current[1] != wanted[1])
                mRen.sharedMaterials = wanted;
        }
        else
        {
            Material[] current = mRen.sharedMaterials;
            if (current == null || current.Length != 1 || current[0] != mClippedMat)
                mRen.sharedMaterials = new[] { mClippedMat };
        }
    }

    // Uploads one batch. Batches that cannot be drawn (empty, mismatched counts, not whole quads,
    // 65000 vertices or more) empty the current mesh; each new way of failing is reported once.
    public void Set(BetterList<Vector3> verts, BetterList<Vector3> norms, BetterList<Vector4> tans,
                    BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        Set(verts, norms, tans, uvs, cols, null, null, null, null, null);
    }

    // The same, with opaque pieces (whole quads, their counts matching) drawn unblended just
    // before the batch; none when opaqueVerts is null or empty.
    public void Set(BetterList<Vector3> verts, BetterList<Vector3> norms, BetterList<Vector4> tans,
                    BetterList<Vector2> uvs, BetterList<Color32> cols, BetterList<Vector3> opaqueVerts,
                    BetterList<Vector3> opaqueNorms, BetterList<Vector4> opaqueTans, BetterList<Vector2> opaqueUvs,
                    BetterList<Color32> opaqueCols)
    {
        int opaque = opaqueVerts != null && canDrawOpaqueFirst ? opaqueVerts.size : 0;
        if (opaque > 0 && (opaque % 4 != 0 || opaqueUvs.size != opaque || opaqueCols.size != opaque ||
                           (norms != null) != (opaqueNorms != null)))
            opaque = 0;
        int count = verts.size;
        if (count <= 0 || count != uvs.size || count != cols.size || (count % 4) != 0)
        {
            Refuse(count, uvs.size, cols.size, count == 0 ? "it is empty"
                                     : "its " + uvs.size + " texture coordinates and " + cols.size +
                                       " colours do not make whole quads with them");
            if (mFilter != null && mFilter.sharedMesh != null)
                mFilter.sharedMesh.Clear();
            return;
        }
        if (mFilter == null)
            mFilter = gameObject.GetComponent<MeshFilter>();
        if (mFilter == null)
            mFilter = gameObject.AddComponent<MeshFilter>();
        if (mRen == null)
            mRen = gameObject.GetComponent<MeshRenderer>();
        if (mRen == null)
        {
            mRen = gameObject.AddComponent<MeshRenderer>();
            UpdateMaterials();
        }
        else if (mClippedMat != null && mClippedMat.mainTexture != mSharedMat.mainTexture)
            UpdateMaterials();
        if ((opaque > 0) != mOpaqueFirst)
        {
            mOpaqueFirst = opaque > 0;
            UpdateMaterials();
        }

        if (count + opaque >= MaxVertices)
        {
            Refuse(count, uvs.size, cols.size, "it has " + MaxVertices + " vertices or more");
            if (mFilter.sharedMesh != null)
                mFilter.sharedMesh.Clear();
            return;
        }
        mRefusedVertices = -1;

        int indexCount = (count >> 1) * 3;
        bool rebuildIndices = mIndices == null || mIndices.Length != indexCount;
        if (rebuildIndices)
            mIndices = QuadIndices(0, count);
        // A mesh that had the other layout is cleared and indexed again.
        if ((mEven ? mOpaque1 : mOpaque0) != opaque)
            rebuildIndices = true;
        Mesh mesh = GetMesh(ref rebuildIndices, count + opaque);
        if (mEven)
            mOpaque0 = opaque;
        else
            mOpaque1 = opaque;
        if (opaque == 0)
        {
            mesh.vertices = verts.ToArray();
            if (norms != null)
                mesh.normals = norms.ToArray();
            if (tans != null)
                mesh.tangents = tans.ToArray();
            mesh.uv = uvs.ToArray();
            mesh.colors32 = cols.ToArray();
            if (rebuildIndices)
                mesh.triangles = mIndices;
        }
        else
        {
            mesh.vertices = Joined(verts, opaqueVerts);
            if (norms != null)
                mesh.normals = Joined(norms, opaqueNorms);
            if (tans != null)
                mesh.tangents = Joined(tans, opaqueTans);
            mesh.uv = Joined(uvs, opaqueUvs);
            mesh.colors32 = Joined(cols, opaqueCols);
            // Indexed every time: the split moves as widgets change.
            mesh.subMeshCount = 2;
            mesh.SetTriangles(QuadIndices(0, count), 0);
            mesh.SetTriangles(QuadIndices(count, opaque), 1);
        }
        mesh.RecalculateBounds();
        // The shared slot: reading the filter's own mesh would copy one it does not own.
        mFilter.sharedMesh = mesh;
    }

    static T[] Joined<T>(BetterList<T> first, BetterList<T> second)
    {
        var joined = new T[first.size + second.size];
        System.Array.Copy(first.buffer, 0, joined, 0, first.size);
        System.Array.Copy(second.buffer, 0, joined, first.size, second.size);
        return joined;
    }

    // Two triangles a quad, the batch's own index list and its opaque subset's alike.
    static int[] QuadIndices(int firstVertex, int vertexCount)
    {
        var indices = new int[(vertexCount >> 1) * 3];
        for (int i = firstVertex, index = 0; i < firstVertex + vertexCount; i += 4)
        {
            indices[index++] = i;
            indices[index++] = i + 1;
            indices[index++] = i + 2;
            indices[index++] = i + 2;
            indices[index++] = i + 3;
            indices[index++] = i;
        }
        return indices;
    }

    void Refuse(int count, int uvCount, int colourCount, string reason)
    {
        if (mRefusedVertices == count && mRefusedUVs == uvCount && mRefusedColours == colourCount)
            return;
        mRefusedVertices = count;
        mRefusedUVs = uvCount;
        mRefusedColours = colourCount;
        Debug.LogWarning("The widgets of material '" + (mSharedMat != null ? mSharedMat.name : "(none)") +
                         "' are not drawn: a batch of " + count + " vertices, but " + reason);
    }

    void OnWillRenderObject()
    {
        if (mReset)
        {
            mReset = false;
            UpdateMaterials();
        }
        if (mClippedMat != null && mClipping != Clipping.None)
        {
            // The shader maps a panel-space position p to (p - centre) / half size: the clip
            // rectangle spans -1 to 1 on both axes.
            mClippedMat.mainTextureOffset = new Vector2(-mClipRange.x / mClipRange.z, -mClipRange.y / mClipRange.w);
            mClippedMat.mainTextureScale = new Vector2(1f / mClipRange.z, 1f / mClipRange.w);
            var sharpness = new Vector2(1000f, 1000f);
            if (mClipSoft.x > 0f)
                sharpness.x = mClipRange.z / mClipSoft.x;
            if (mClipSoft.y > 0f)
                sharpness.y = mClipRange.w / mClipSoft.y;
            mClippedMat.SetVector(UILiterals.ClipSharpnessProperty, new Vector4(sharpness.x, sharpness.y, 0f, 0f));
        }
    }

    void OnDestroy()
    {
        UITools.DestroyNow(mMesh0);
        UITools.DestroyNow(mMesh1);
        UITools.DestroyNow(mClippedMat);
        UITools.DestroyNow(mDepthMat);
        UITools.DestroyNow(mOpaqueMat);
    }
}
