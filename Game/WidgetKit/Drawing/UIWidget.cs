using KorvaEngine;

// The base of everything the kit draws. A widget registers with the nearest panel above it,
// keeps a changed flag, and when its panel asks once per frame decides whether it is visible and
// whether it moved, and rebuilds its quads by calling the subclass's fill. Geometry is built in
// relative units; the transform's scale turns them into local units.
public abstract class UIWidget : MonoBehaviour
{
    public enum Pivot
    {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    }

    GameObject mGo;
    Transform mTrans;
    protected UIPanel mPanel;
    protected UIGeometry mGeom = new UIGeometry();
    [SerializeField] protected Color mColor = Color.white;
    [SerializeField] protected Pivot mPivot = Pivot.Center;
    [SerializeField] protected int mDepth = 0;
    protected bool mChanged = true;
    bool mStarted;
    Matrix4x4 mLocalToPanel;
    bool mVisibleByPanel = true;
    float mLastAlpha = 0f;
    bool mForceVisible;
    Vector3 mOldV0;
    Vector3 mOldV1;

    static BetterList<UIWidget>.CompareFunc sDeeperFirst;

    public Color color
    {
        get { return mColor; }
        set
        {
            // Exact, as Equals compares, without boxing the colour on every call.
            if (mColor.r != value.r || mColor.g != value.g || mColor.b != value.b || mColor.a != value.a)
            {
                mColor = value;
                mChanged = true;
            }
        }
    }

    public float alpha
    {
        get { return mColor.a; }
        set
        {
            Color c = mColor;
            c.a = value;
            color = c;
        }
    }

    public float finalAlpha
    {
        get
        {
            if (mPanel == null)
                CreatePanel();
            return mPanel != null ? mColor.a * mPanel.alpha : mColor.a;
        }
    }

    public bool isVisible { get { return mVisibleByPanel && finalAlpha > 0.001f; } }

    // The quads last filled, in widget space.
    public UIGeometry geometry { get { return mGeom; } }

    // Keeps the widget where it is on screen.
    public Pivot pivot
    {
        get { return mPivot; }
        set
        {
            if (mPivot == value)
                return;
            Vector3 before = UIMath.GetWidgetCorners(this)[0];
            mPivot = value;
            mChanged = true;
            Vector3 after = UIMath.GetWidgetCorners(this)[0];
            Transform t = cachedTransform;
            Vector3 pos = t.position;
            float z = t.localPosition.z;
            pos.x += before.x - after.x;
            pos.y += before.y - after.y;
            t.position = pos;
            pos = t.localPosition;
            pos.x = Mathf.Round(pos.x);
            pos.y = Mathf.Round(pos.y);
            pos.z = z;
            t.localPosition = pos;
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
                if (mPanel != null)
                    mPanel.MarkMaterialAsChanged(material, true);
            }
        }
    }

    // With no padding a widget spans x from offset.x to offset.x + 1 and y from offset.y down to
    // offset.y - 1, in relative units.
    public Vector2 pivotOffset
    {
        get
        {
            Vector2 v = Vector2.zero;
            Vector4 p = relativePadding;
            Pivot pv = mPivot;
            if (pv == Pivot.Top || pv == Pivot.Center || pv == Pivot.Bottom)
                v.x = (p.x - p.z - 1f) * 0.5f;
            else if (pv == Pivot.TopRight || pv == Pivot.Right || pv == Pivot.BottomRight)
                v.x = -1f - p.z;
            else
                v.x = p.x;
            if (pv == Pivot.Left || pv == Pivot.Center || pv == Pivot.Right)
                v.y = (p.w - p.y + 1f) * 0.5f;
            else if (pv == Pivot.BottomLeft || pv == Pivot.Bottom || pv == Pivot.BottomRight)
                v.y = 1f + p.w;
            else
                v.y = -p.y;
            return v;
        }
    }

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

    public UIPanel panel
    {
        get
        {
            if (mPanel == null)
                CreatePanel();
            return mPanel;
        }
        set { mPanel = value; }
    }

    public virtual bool pixelPerfectAfterResize { get { return false; } }

    public virtual Vector4 border { get { return Vector4.zero; } }

    public virtual Vector4 relativePadding { get { return Vector4.zero; } }

    public virtual Vector2 relativeSize { get { return Vector2.one; } }

    public virtual Texture mainTexture
    {
        get
        {
            Material mat = material;
            return mat != null ? mat.mainTexture : null;
        }
        set { throw new System.NotImplementedException(GetType() + UILiterals.TextureSetterNotImplemented); }
    }

    public virtual Material material
    {
        get { return null; }
        set { throw new System.NotImplementedException(GetType() + UILiterals.MaterialSetterNotImplemented); }
    }

    public void MarkAsChangedLite()
    {
        mChanged = true;
    }

    // Outside play mode the widget also re-registers at once, as the editor shows changes live.
    public virtual void MarkAsChanged()
    {
        mChanged = true;
        if (!Application.isPlaying && mPanel != null && enabled && UITools.IsActiveInScene(cachedGameObject) && material != null)
        {
            mPanel.AddWidget(this);
            CheckLayer();
        }
    }

    public void CreatePanel()
    {
        if (mPanel != null || !enabled || !UITools.IsActiveInScene(cachedGameObject) || material == null)
            return;
        mPanel = UIPanel.Find(cachedTransform, mStarted);
        if (mPanel != null)
        {
            CheckLayer();
            mPanel.AddWidget(this);
            mChanged = true;
        }
    }

    public void RemoveFromPanel()
    {
        if (mPanel != null)
        {
            mPanel.RemoveWidget(this);
            mPanel = null;
        }
    }

    public void CheckLayer()
    {
        if (mPanel != null && mPanel.gameObject.layer != cachedGameObject.layer)
            cachedGameObject.layer = mPanel.gameObject.layer;
    }

    public void CheckParent()
    {
        ParentHasChanged();
    }

    public void ParentHasChanged()
    {
        if (mPanel != null)
        {
            UIPanel p = UIPanel.Find(cachedTransform, true);
            if (mPanel != p)
            {
                RemoveFromPanel();
                CreatePanel();
            }
        }
    }

    protected virtual void Awake()
    {
        mGo = gameObject;
    }

    protected virtual void OnEnable()
    {
        mChanged = true;
        mPanel = null;
    }

    void Start()
    {
        mStarted = true;
        OnStart();
        CreatePanel();
    }

    public virtual void Update()
    {
        if (mPanel == null)
            CreatePanel();
    }

    protected virtual void OnDisable()
    {
        RemoveFromPanel();
    }

    void OnDestroy()
    {
        RemoveFromPanel();
        OnDestroyWidget();
    }

    // What a subclass owns and must let go of when the widget is destroyed.
    protected virtual void OnDestroyWidget()
    {
    }

    protected virtual void OnStart()
    {
    }

    Matrix4x4 ComputeLocalToPanel(UIPanel p, out Vector3 v0, out Vector3 v1)
    {
        Vector2 size = relativeSize;
        Vector2 offset = pivotOffset;
        Vector4 pad = relativePadding;
        float x0 = offset.x * size.x - pad.x;
        float y0 = offset.y * size.y + pad.y;
        float x1 = x0 + size.x + pad.x + pad.z;
        float y1 = y0 - size.y - pad.y - pad.w;
        Matrix4x4 m = p.worldToLocal * cachedTransform.localToWorldMatrix;
        v0 = m.MultiplyPoint3x4(new Vector3(x0, y0, 0f));
        v1 = m.MultiplyPoint3x4(new Vector3(x1, y1, 0f));
        return m;
    }

    // Called by the panel once per frame: true when the geometry was rebuilt or cleared.
    public bool UpdateGeometry(UIPanel p, bool forceVisible)
    {
        if (material == null || p == null)
            return false;
        mPanel = p;
        bool hasMatrix = false;
        // finalAlpha with the panel known.
        float final = mColor.a * p.alpha;
        bool visibleByAlpha = final > 0.001f;
        bool visibleByPanel = forceVisible || mVisibleByPanel;
        if (cachedTransform.hasChanged)
        {
            mTrans.hasChanged = false;
            if (!p.widgetsAreStatic)
            {
                Vector3 v0, v1;
                mLocalToPanel = ComputeLocalToPanel(p, out v0, out v1);
                hasMatrix = true;
                if (Vector3.SqrMagnitude(mOldV0 - v0) > 0.000001f || Vector3.SqrMagnitude(mOldV1 - v1) > 0.000001f)
                {
                    mChanged = true;
                    mOldV0 = v0;
                    mOldV1 = v1;
                }
            }
            if (visibleByAlpha || mForceVisible != forceVisible)
            {
                mForceVisible = forceVisible;
                visibleByPanel = forceVisible || p.IsVisible(this);
            }
        }
        else if (visibleByAlpha && mForceVisible != forceVisible)
        {
            mForceVisible = forceVisible;
            visibleByPanel = p.IsVisible(this);
        }

        if (mVisibleByPanel != visibleByPanel)
        {
            mVisibleByPanel = visibleByPanel;
            mChanged = true;
        }
        if (mVisibleByPanel && mLastAlpha != final)
            mChanged = true;
        mLastAlpha = final;

        if (mChanged)
        {
            mChanged = false;
            if (mVisibleByPanel && visibleByAlpha)
            {
                mGeom.Clear();
                OnFill(mGeom.verts, mGeom.uvs, mGeom.cols);
                if (mGeom.hasVertices)
                {
                    Vector3 offset = pivotOffset;
                    Vector2 size = relativeSize;
                    offset.x *= size.x;
                    offset.y *= size.y;
                    if (!hasMatrix)
                    {
                        Vector3 v0, v1;
                        mLocalToPanel = ComputeLocalToPanel(p, out v0, out v1);
                    }
                    mGeom.ApplyOffset(offset);
                    mGeom.ApplyTransform(mLocalToPanel);
                }
                return true;
            }
            if (mGeom.hasVertices)
            {
                mGeom.Clear();
                return true;
            }
        }
        return false;
    }

    public void WriteToBuffers(BetterList<Vector3> v, BetterList<Vector2> u, BetterList<Color32> c,
                               BetterList<Vector3> n, BetterList<Vector4> t)
    {
        mGeom.WriteToBuffers(v, u, c, n, t);
    }

    // An odd-sized widget centred on an axis lands on half units, so its edges fall on whole pixels.
    public virtual void MakePixelPerfect()
    {
        Transform t = cachedTransform;
        Vector3 scale = t.localScale;
        int w = Mathf.RoundToInt(scale.x);
        int h = Mathf.RoundToInt(scale.y);
        scale = new Vector3(w, h, 1f);
        Vector3 pos = t.localPosition;
        pos.z = Mathf.RoundToInt(pos.z);
        if (w % 2 == 1 && (mPivot == Pivot.Top || mPivot == Pivot.Center || mPivot == Pivot.Bottom))
            pos.x = Mathf.Floor(pos.x) + 0.5f;
        else
            pos.x = Mathf.Round(pos.x);
        if (h % 2 == 1 && (mPivot == Pivot.Left || mPivot == Pivot.Center || mPivot == Pivot.Right))
            pos.y = Mathf.Ceil(pos.y) - 0.5f;
        else
            pos.y = Mathf.Round(pos.y);
        t.localPosition = pos;
        t.localScale = scale;
    }

    public virtual void OnFill(BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
    }

    // The widgets at or below root under the screen position, deepest first.
    public static BetterList<UIWidget> Raycast(GameObject root, Vector2 mousePos)
    {
        var list = new BetterList<UIWidget>();
        UICamera uiCam = UICamera.FindCameraForLayer(root.layer);
        if (uiCam == null)
            return list;
        Camera cam = uiCam.cachedCamera;
        UIWidget[] widgets = root.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
        {
            Vector3[] corners = UIMath.GetWidgetCorners(widgets[i]);
            if (UIMath.DistanceToQuad(corners, mousePos, cam) == 0f)
                list.Add(widgets[i]);
        }
        if (sDeeperFirst == null)
            sDeeperFirst = (w1, w2) => w2.mDepth.CompareTo(w1.mDepth);
        list.Sort(sDeeperFirst);
        return list;
    }

    public static int CompareFunc(UIWidget left, UIWidget right)
    {
        if (left.mDepth > right.mDepth)
            return 1;
        if (left.mDepth < right.mDepth)
            return -1;
        return 0;
    }
}
