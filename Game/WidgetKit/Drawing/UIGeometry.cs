using KorvaEngine;

// The quads of one widget: filled in widget space, shifted by the pivot offset, and kept
// transformed into the space of the panel that draws them, so a panel can rebuild a material's
// mesh without asking unchanged widgets to fill again. The lists are never replaced, so a widget
// whose quad count does not grow fills without allocating.
public class UIGeometry
{
    public BetterList<Vector3> verts = new BetterList<Vector3>();
    public BetterList<Vector2> uvs = new BetterList<Vector2>();
    public BetterList<Color32> cols = new BetterList<Color32>();
    BetterList<Vector3> mRtpVerts = new BetterList<Vector3>();
    Vector3 mRtpNormal;
    Vector4 mRtpTan;

    public bool hasVertices { get { return verts.size > 0; } }

    public bool hasTransformed { get { return mRtpVerts.size != 0 && mRtpVerts.size == verts.size; } }

    public void Clear()
    {
        verts.Clear();
        uvs.Clear();
        cols.Clear();
        mRtpVerts.Clear();
    }

    public void ApplyOffset(Vector3 pivotOffset)
    {
        for (int i = 0; i < verts.size; ++i)
            verts.buffer[i] += pivotOffset;
    }

    // A widget is flat: one normal and tangent serve all its vertices.
    public void ApplyTransform(Matrix4x4 widgetToPanel)
    {
        mRtpVerts.Clear();
        if (verts.size == 0)
            return;
        for (int i = 0; i < verts.size; ++i)
            mRtpVerts.Add(widgetToPanel.MultiplyPoint3x4(verts.buffer[i]));
        mRtpNormal = widgetToPanel.MultiplyVector(Vector3.back).normalized;
        Vector3 tangent = widgetToPanel.MultiplyVector(Vector3.right).normalized;
        mRtpTan = new Vector4(tangent.x, tangent.y, tangent.z, -1f);
    }

    // The panel passes the normal and tangent lists both or neither.
    public void WriteToBuffers(BetterList<Vector3> v, BetterList<Vector2> u, BetterList<Color32> c,
                               BetterList<Vector3> n, BetterList<Vector4> t)
    {
        for (int i = 0; i < mRtpVerts.size; ++i)
        {
            v.Add(mRtpVerts.buffer[i]);
            u.Add(uvs.buffer[i]);
            c.Add(cols.buffer[i]);
            if (n != null)
            {
                n.Add(mRtpNormal);
                t.Add(mRtpTan);
            }
        }
    }
}
