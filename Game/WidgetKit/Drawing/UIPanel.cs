using KorvaEngine;

// Turns widgets into draw calls. Once per frame, in its late update, the panel asks each of its
// widgets to update its geometry, re-sorts them by depth when needed, and for each material whose
// widgets changed concatenates their panel-space quads in depth order into that material's draw
// call. It may clip its content to a rectangle, culling widgets wholly outside it.
public class UIPanel : MonoBehaviour
{
    public enum DebugInfo
    {
        None,
        Gizmos,
        Geometry,
    }

    public delegate void OnChangeDelegate();

    public OnChangeDelegate onChange;
    BetterList<UIWidget> mWidgets = new BetterList<UIWidget>();
    BetterList<Material> mChanged = new BetterList<Material>();
    BetterList<UIDrawCall> mDrawCalls = new BetterList<UIDrawCall>();
    BetterList<Vector3> mVerts = new BetterList<Vector3>();
    BetterList<Vector3> mNorms = new BetterList<Vector3>();
    BetterList<Vector4> mTans = new BetterList<Vector4>();
    BetterList<Vector2> mUvs = new BetterList<Vector2>();
    BetterList<Color32> mCols = new BetterList<Color32>();
    GameObject mGo;
    Transform mTrans;
    Camera mCam;
    UIPanel[] mChildPanels;
    public bool sortByDepth = false;
    public bool generateNormals = false;
    public bool depthPass = false;
    public bool widgetsAreStatic = false;
    public bool cullWhileDragging = false;
    public Matrix4x4 worldToLocal = Matrix4x4.identity;
    [SerializeField] float mAlpha = 1f;
    [SerializeField] DebugInfo mDebugInfo = DebugInfo.Gizmos;
    [SerializeField] UIDrawCall.Clipping mClipping = UIDrawCall.Clipping.None;
    [SerializeField] Vector4 mClipRange = Vector4.zero;
    [SerializeField] Vector2 mClipSoftness = new Vector2(40f, 40f);
    int mLayer = -1;
    bool mDepthChanged = false;
    float mCullTime = 0f;
    float mUpdateTime = 0f;
    float mMatrixTime = 0f;
    Vector2 mMin = Vector2.zero;
    Vector2 mMax = Vector2.zero;
    // What of an atlas's batch cannot show is left out (UIHiddenQuads) while this frame's camera
    // keeps the panel's axes; mCutScale is the largest screen scale a batch drawn now was cut at.
    UIHiddenQuads mHidden;
    float mFillScale = -1f;
    float mCutScale = 0f;
    // The materials whose batches are cut, with the texture each was cut for: a material given
    // another texture is filled again (its widgets need not change).
    BetterList<Material> mCutMats = new BetterList<Material>();
    BetterList<Texture> mCutTextures = new BetterList<Texture>();
    // The panel's world pose, read once a late update for both the cut's scale and the batches'
    // placing; read again after onChange, whose handlers may move the panel.
    Vector3 mPosition;
    Quaternion mRotation;
    Vector3 mScale;
    bool mPoseRead;
    // The platform the player runs on does not change while it runs.
    static int sPlatform = -1;

    static float[] mTemp = new float[4];

    public GameObject cachedGameObject
    {
        get
        {
            if (mGo == null)
                mGo = gameObject;
            return mGo;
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

    public float alpha
    {
        get { return mAlpha; }
        set
        {
            float v = Mathf.Clamp01(value);
            if (mAlpha != v)
            {
                mAlpha = v;
                for (int i = 0; i < mDrawCalls.size; ++i)
                    MarkMaterialAsChanged(mDrawCalls[i].material, false);
                for (int i = 0; i < mWidgets.size; ++i)
                    mWidgets[i].MarkAsChangedLite();
            }
        }
    }

    public void SetAlphaRecursive(float val, bool rebuildList)
    {
        if (rebuildList || mChildPanels == null)
            mChildPanels = GetComponentsInChildren<UIPanel>(true);
        for (int i = 0; i < mChildPanels.Length; ++i)
            mChildPanels[i].alpha = val;
    }

    public UIDrawCall.Clipping clipping
    {
        get { return mClipping; }
        set
        {
            if (mClipping != value)
            {
                mClipping = value;
                mMatrixTime = 0f;
                UpdateDrawcalls();
            }
        }
    }

    // Widgets are not culled for 0.15 s after each move of the clip range (but the first), so
    // content dragged into view is not cut while it moves.
    public Vector4 clipRange
    {
        get { return mClipRange; }
        set
        {
            if (mClipRange != value)
            {
                mCullTime = mCullTime == 0f ? 0.001f : Time.realtimeSinceStartup + 0.15f;
                mClipRange = value;
                mMatrixTime = 0f;
                UpdateDrawcalls();
            }
        }
    }

    public Vector2 clipSoftness
    {
        get { return mClipSoftness; }
        set
        {
            if (mClipSoftness != value)
            {
                mClipSoftness = value;
                UpdateDrawcalls();
            }
        }
    }

    public DebugInfo debugInfo
    {
        get { return mDebugInfo; }
        set
        {
            if (mDebugInfo != value)
            {
                mDebugInfo = value;
                BetterList<UIDrawCall> list = drawCalls;
                HideFlags flags = mDebugInfo == DebugInfo.Geometry ? (HideFlags)12 : (HideFlags)13;
                for (int i = 0; i < list.size; ++i)
                {
                    GameObject go = list[i].gameObject;
                    UITools.SetSelfActive(go, false);
                    go.hideFlags = flags;
                    UITools.SetSelfActive(go, true);
                }
            }
        }
    }

    public BetterList<UIWidget> widgets { get { return mWidgets; } }

    public BetterList<UIDrawCall> drawCalls
    {
        get
        {
            for (int i = mDrawCalls.size; i > 0;)
            {
                UIDrawCall dc = mDrawCalls[--i];
                if (dc == null)
                    mDrawCalls.RemoveAt(i);
            }
            return mDrawCalls;
        }
    }

    public void MarkAllMaterialsAsChanged()
    {
        for (int i = 0; i < mDrawCalls.size; ++i)
            MarkMaterialAsChanged(mDrawCalls[i].material, false);
    }

    public void AddWidget(UIWidget w)
    {
        if (w != null && !mWidgets.Contains(w))
        {
            mWidgets.Add(w);
            if (!mChanged.Contains(w.material))
                mChanged.Add(w.material);
            mDepthChanged = true;
        }
    }

    public void RemoveWidget(UIWidget w)
    {
        if (w != null && mWidgets.Remove(w) && w.material != null)
            MarkMaterialAsChanged(w.material, false);
    }

    public void MarkMaterialAsChanged(Material mat, bool sort)
    {
        if (mat != null)
        {
            if (sort)
                mDepthChanged = true;
            if (!mChanged.Contains(mat))
                mChanged.Add(mat);
        }
    }

    public UIDrawCall GetDrawCall(Material mat, bool createIfMissing)
    {
        BetterList<UIDrawCall> list = drawCalls;
        for (int i = 0; i < list.size; ++i)
            if (list.buffer[i].material == mat)
                return list.buffer[i];
        if (!createIfMissing)
            return null;
        var go = new GameObject(UILiterals.DrawCallPrefix + mat.name + UILiterals.DrawCallSuffix);
        DontDestroyOnLoad(go);
        go.layer = cachedGameObject.layer;
        UIDrawCall dc = go.AddComponent<UIDrawCall>();
        dc.material = mat;
        mDrawCalls.Add(dc);
        return dc;
    }

    public bool IsVisible(Vector3 worldPos)
    {
        if (mAlpha < 0.001f)
            return false;
        if (mClipping == UIDrawCall.Clipping.None)
            return true;
        UpdateTransformMatrix();
        Vector3 pos = worldToLocal.MultiplyPoint3x4(worldPos);
        return pos.x >= mMin.x && pos.y >= mMin.y && pos.x <= mMax.x && pos.y <= mMax.y;
    }

    // Any overlap counts, touching included.
    public bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        UpdateTransformMatrix();
        a = worldToLocal.MultiplyPoint3x4(a);
        b = worldToLocal.MultiplyPoint3x4(b);
        c = worldToLocal.MultiplyPoint3x4(c);
        d = worldToLocal.MultiplyPoint3x4(d);
        mTemp[0] = a.x;
        mTemp[1] = b.x;
        mTemp[2] = c.x;
        mTemp[3] = d.x;
        float minX = Mathf.Min(mTemp);
        float maxX = Mathf.Max(mTemp);
        mTemp[0] = a.y;
        mTemp[1] = b.y;
        mTemp[2] = c.y;
        mTemp[3] = d.y;
        float minY = Mathf.Min(mTemp);
        float maxY = Mathf.Max(mTemp);
        if (maxX < mMin.x || maxY < mMin.y || minX > mMax.x || minY > mMax.y)
            return false;
        return true;
    }

    // Padding is not included.
    public bool IsVisible(UIWidget w)
    {
        if (mAlpha < 0.001f)
            return false;
        if (!w.enabled || !UITools.IsActiveInScene(w.cachedGameObject) || w.color.a < 0.001f)
            return false;
        if (mClipping == UIDrawCall.Clipping.None)
            return true;
        Vector2 size = w.relativeSize;
        Vector2 a = Vector2.Scale(w.pivotOffset, size);
        Vector2 b = a;
        a.x += size.x;
        a.y -= size.y;
        Transform wt = w.cachedTransform;
        return IsVisible(wt.TransformPoint(a.x, a.y, 0f), wt.TransformPoint(a.x, b.y, 0f),
                         wt.TransformPoint(b.x, a.y, 0f), wt.TransformPoint(b.x, b.y, 0f));
    }

    public void UpdateTransformMatrix()
    {
        if (mUpdateTime != 0f && mMatrixTime == mUpdateTime)
            return;
        mMatrixTime = mUpdateTime;
        worldToLocal = cachedTransform.worldToLocalMatrix;
        if (mClipping != UIDrawCall.Clipping.None)
        {
            Vector2 size = new Vector2(mClipRange.z, mClipRange.w);
            if (size.x == 0f)
                size.x = mCam == null ? Screen.width : mCam.pixelWidth;
            if (size.y == 0f)
                size.y = mCam == null ? Screen.height : mCam.pixelHeight;
            size *= 0.5f;
            mMin.x = mClipRange.x - size.x;
            mMin.y = mClipRange.y - size.y;
            mMax.x = mClipRange.x + size.x;
            mMax.y = mClipRange.y + size.y;
        }
    }

    public void UpdateDrawcalls()
    {
        Transform t = cachedTransform;
        PlaceDrawcalls(t.position, t.rotation, t.lossyScale);
    }

    void PlaceDrawcalls(Vector3 position, Quaternion rotation, Vector3 scale)
    {
        Vector4 range = Vector4.zero;
        if (mClipping != UIDrawCall.Clipping.None)
            range = new Vector4(mClipRange.x, mClipRange.y, mClipRange.z * 0.5f, mClipRange.w * 0.5f);
        if (range.z == 0f)
            range.z = Screen.width * 0.5f;
        if (range.w == 0f)
            range.w = Screen.height * 0.5f;
        if (sPlatform < 0)
            sPlatform = (int)Application.platform;
        if (sPlatform == 2 || sPlatform == 5 || sPlatform == 7)
        {
            range.x -= 0.5f;
            range.y += 0.5f;
        }
        for (int i = 0; i < mDrawCalls.size; ++i)
        {
            UIDrawCall dc = mDrawCalls.buffer[i];
            dc.clipping = mClipping;
            dc.clipRange = range;
            dc.clipSoftness = mClipSoftness;
            dc.depthPass = depthPass && mClipping == UIDrawCall.Clipping.None;
            dc.Place(position, rotation, scale);
        }
    }

    void Fill(Material mat)
    {
        ForgetCut(mat);
        int highest = -100;
        bool atlas = false;
        for (int i = 0; i < mWidgets.size;)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w == null)
            {
                mWidgets.RemoveAt(i);
                continue;
            }
            if (w.material == mat && w.isVisible)
            {
                if (w.panel == this)
                {
                    if (highest < w.depth)
                        highest = w.depth;
                    if (!atlas)
                    {
                        var sprite = w as UISprite;
                        atlas = sprite != null && sprite.atlas != null && sprite.atlas.spriteMaterial == mat;
                    }
                    if (generateNormals)
                        w.WriteToBuffers(mVerts, mUvs, mCols, mNorms, mTans);
                    else
                        w.WriteToBuffers(mVerts, mUvs, mCols, null, null);
                }
                else
                {
                    mWidgets.RemoveAt(i);
                    continue;
                }
            }
            ++i;
        }
        if (mVerts.size > 0)
        {
            UIDrawCall dc = GetDrawCall(mat, true);
            dc.depthPass = depthPass && mClipping == UIDrawCall.Clipping.None;
            dc.depth = sortByDepth ? highest : 0;
            if (atlas && UIHiddenQuads.CanCut(mat) && FillScale() > 0f)
            {
                if (mHidden == null)
                    mHidden = new UIHiddenQuads();
                if (mHidden.Cut((Texture2D)mat.mainTexture, FillScale(), dc.canDrawOpaqueFirst, mVerts, mUvs, mCols,
                                generateNormals ? mNorms : null, generateNormals ? mTans : null))
                {
                    mCutScale = Mathf.Max(mCutScale, mFillScale);
                    mCutMats.Add(mat);
                    mCutTextures.Add(mat.mainTexture);
                    dc.Set(mHidden.verts, generateNormals ? mHidden.normals : null,
                           generateNormals ? mHidden.tangents : null, mHidden.uvs, mHidden.colours, mHidden.opaqueVerts,
                           generateNormals ? mHidden.opaqueNormals : null, generateNormals ? mHidden.opaqueTangents : null,
                           mHidden.opaqueUvs, mHidden.opaqueColours);
                }
                else
                    dc.Set(mVerts, generateNormals ? mNorms : null, generateNormals ? mTans : null, mUvs, mCols);
            }
            else
                dc.Set(mVerts, generateNormals ? mNorms : null, generateNormals ? mTans : null, mUvs, mCols);
            dc.mainTexture = mat.mainTexture;
        }
        else
        {
            UIDrawCall dc = GetDrawCall(mat, false);
            if (dc != null)
            {
                mDrawCalls.Remove(dc);
                UITools.DestroyNow(dc.gameObject);
            }
        }
        mVerts.Clear();
        mNorms.Clear();
        mTans.Clear();
        mUvs.Clear();
        mCols.Clear();
    }

    void FindCamera()
    {
        UICamera uiCam = UICamera.FindCameraForLayer(cachedGameObject.layer);
        mCam = uiCam != null ? uiCam.cachedCamera : UITools.FindCameraSeeingLayer(cachedGameObject.layer);
    }

    void Awake()
    {
        mGo = gameObject;
        mTrans = transform;
    }

    void Start()
    {
        mLayer = cachedGameObject.layer;
        FindCamera();
    }

    void OnEnable()
    {
        for (int i = 0; i < mWidgets.size;)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w != null)
            {
                MarkMaterialAsChanged(w.material, true);
                ++i;
            }
            else
                mWidgets.RemoveAt(i);
        }
    }

    void OnDisable()
    {
        for (int i = mDrawCalls.size; i > 0;)
        {
            UIDrawCall dc = mDrawCalls.buffer[--i];
            if (dc != null)
                UITools.DestroyNow(dc.gameObject);
        }
        mDrawCalls.Release();
        mChanged.Release();
    }

    void LateUpdate()
    {
        mPoseRead = false;
        mUpdateTime = Time.realtimeSinceStartup;
        // Always taken again here: a refresh earlier in the frame (a checkbox's object shown as a
        // level loads) cached it at this time before the root took its scale, and widgets then
        // rebuilt against that matrix would stay drawn at the old scale.
        mMatrixTime = -1f;
        UpdateTransformMatrix();
        if (mLayer != cachedGameObject.layer)
        {
            mLayer = mGo.layer;
            FindCamera();
            SetChildLayer(cachedTransform, mLayer);
            for (int i = 0; i < mDrawCalls.size; ++i)
                mDrawCalls.buffer[i].gameObject.layer = mLayer;
        }
        bool forceVisible = cullWhileDragging ? false : (mClipping == UIDrawCall.Clipping.None || mUpdateTime < mCullTime);
        for (int i = 0, count = mWidgets.size; i < count; ++i)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w != null && w.UpdateGeometry(this, forceVisible) && !mChanged.Contains(w.material))
                mChanged.Add(w.material);
        }
        mFillScale = -1f;
        // A cut stays exact while the camera keeps the panel's axes and draws it no smaller than
        // half the scale it was cut at (its margins then still above a 40th of a pixel).
        if (mCutScale > 0f && FillScale() < mCutScale * 0.5f)
        {
            mCutScale = 0f;
            MarkAllMaterialsAsChanged();
        }
        for (int i = 0; i < mCutMats.size; ++i)
        {
            Material mat = mCutMats.buffer[i];
            if (mat != null && mat.mainTexture != mCutTextures.buffer[i])
                MarkMaterialAsChanged(mat, false);
        }
        if (mChanged.size != 0 && onChange != null)
        {
            onChange();
            mPoseRead = false;
        }
        if (mDepthChanged)
        {
            mDepthChanged = false;
            mWidgets.Sort(UIWidget.CompareFunc);
        }
        for (int i = 0; i < mChanged.size; ++i)
            Fill(mChanged.buffer[i]);
        if (!mPoseRead)
            ReadPose();
        PlaceDrawcalls(mPosition, mRotation, mScale);
        mPoseRead = false;
        mChanged.Clear();
    }

    void ReadPose()
    {
        Transform t = cachedTransform;
        mPosition = t.position;
        mRotation = t.rotation;
        mScale = t.lossyScale;
        mPoseRead = true;
    }

    void ForgetCut(Material mat)
    {
        for (int i = mCutMats.size - 1; i >= 0; --i)
        {
            if (mCutMats.buffer[i] == mat || mCutMats.buffer[i] == null)
            {
                mCutMats.RemoveAt(i);
                mCutTextures.RemoveAt(i);
            }
        }
    }

    // The screen pixels per unit this frame's batches may be cut at (0 when none may be), taken
    // once a late update from the pose the draw calls will be placed at.
    float FillScale()
    {
        if (mFillScale < 0f)
        {
            mFillScale = 0f;
            if (mClipping == UIDrawCall.Clipping.None && !depthPass)
            {
                if (!mPoseRead)
                    ReadPose();
                mFillScale = UIHiddenQuads.PixelsPerUnit(mCam, Matrix4x4.TRS(mPosition, mRotation, mScale));
            }
        }
        return mFillScale;
    }

    // Runs the widgets' updates and this late update at once.
    public void Refresh()
    {
        UIWidget[] found = GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < found.Length; ++i)
            found[i].Update();
        LateUpdate();
    }

    public Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max)
    {
        float hw = mClipRange.z * 0.5f;
        float hh = mClipRange.w * 0.5f;
        Vector2 minArea = new Vector2(mClipRange.x - hw, mClipRange.y - hh);
        Vector2 maxArea = new Vector2(mClipRange.x + hw, mClipRange.y + hh);
        if (mClipping == UIDrawCall.Clipping.SoftClip)
        {
            minArea.x += mClipSoftness.x;
            minArea.y += mClipSoftness.y;
            maxArea.x -= mClipSoftness.x;
            maxArea.y -= mClipSoftness.y;
        }
        Vector2 offset = UIMath.KeepInsideOffset(min, max, minArea, maxArea);
        return new Vector3(offset.x, offset.y, 0f);
    }

    public bool ConstrainTargetToBounds(Transform target, ref Bounds targetBounds, bool immediate)
    {
        Vector3 offset = CalculateConstrainOffset(targetBounds.min, targetBounds.max);
        if (offset.magnitude <= 0f)
            return false;
        if (immediate)
        {
            target.localPosition += offset;
            targetBounds.center += offset;
            SpringPosition sp = target.GetComponent<SpringPosition>();
            if (sp != null)
                sp.enabled = false;
        }
        else
        {
            SpringPosition sp = SpringPosition.Begin(target.gameObject, target.localPosition + offset, 13f);
            sp.ignoreTimeScale = true;
            sp.worldSpace = false;
        }
        return true;
    }

    public bool ConstrainTargetToBounds(Transform target, bool immediate)
    {
        Bounds bounds = UIMath.GetWidgetBoundsLocal(cachedTransform, target);
        return ConstrainTargetToBounds(target, ref bounds, immediate);
    }

    // A child with its own panel is skipped with its whole subtree.
    public static void SetChildLayer(Transform t, int layer)
    {
        var pending = new System.Collections.Generic.Stack<Transform>();
        for (int i = t.childCount - 1; i >= 0; --i)
            pending.Push(t.GetChild(i));
        while (pending.Count > 0)
        {
            Transform child = pending.Pop();
            if (child.GetComponent<UIPanel>() != null)
                continue;
            if (child.GetComponent<UIWidget>() != null)
                child.gameObject.layer = layer;
            for (int i = child.childCount - 1; i >= 0; --i)
                pending.Push(child.GetChild(i));
        }
    }

    public static UIPanel Find(Transform trans, bool createIfMissing)
    {
        Transform origin = trans;
        UIPanel panel = null;
        while (panel == null && trans != null)
        {
            panel = trans.GetComponent<UIPanel>();
            if (panel != null || trans.parent == null)
                break;
            trans = trans.parent;
        }
        if (createIfMissing && panel == null && trans != origin)
        {
            panel = trans.gameObject.AddComponent<UIPanel>();
            panel.sortByDepth = true;
            SetChildLayer(panel.cachedTransform, panel.cachedGameObject.layer);
        }
        return panel;
    }

    public static UIPanel Find(Transform trans)
    {
        return Find(trans, true);
    }
}
