using KorvaEngine;

// The loops of the managed math benchmark: each runs one operation of the value types count
// times on values that change every step, and returns a result that depends on every step.
public static class MathLoops
{
    public static float Vector3MulAdd(int count)
    {
        Vector3 a = new Vector3(0.1f, 0.2f, 0.3f);
        Vector3 b = new Vector3(0.5f, -0.25f, 0.125f);
        for (int i = 0; i < count; ++i)
            a = a * 0.5f + b;
        return a.x + a.y + a.z;
    }

    public static float Vector3CrossDot(int count)
    {
        Vector3 a = new Vector3(0.1f, 0.2f, 0.3f);
        Vector3 b = new Vector3(0.5f, -0.25f, 0.125f);
        float sum = 0f;
        for (int i = 0; i < count; ++i)
        {
            a = Vector3.Cross(a, b) + b;
            sum += Vector3.Dot(a, b);
        }
        return sum;
    }

    public static float QuaternionProduct(int count)
    {
        Quaternion q = new Quaternion(0.1f, 0.2f, 0.3f, 0.927f);
        Quaternion r = new Quaternion(0.0f, 0.0499792f, 0.0f, 0.99875f);
        for (int i = 0; i < count; ++i)
            q = q * r;
        return q.x + q.y + q.z + q.w;
    }

    public static float QuaternionRotate(int count)
    {
        Quaternion q = new Quaternion(0.1f, 0.2f, 0.3f, 0.927f);
        Vector3 v = new Vector3(1f, 0f, 0f);
        for (int i = 0; i < count; ++i)
            v = q * v;
        return v.x + v.y + v.z;
    }

    public static float Matrix4x4Product(int count)
    {
        Matrix4x4 m = Matrix4x4.identity;
        Matrix4x4 n = Matrix4x4.identity;
        n.m01 = 0.01f;
        n.m13 = 0.5f;
        for (int i = 0; i < count; ++i)
            m = m * n;
        return m.m01 + m.m13;
    }

    public static float Matrix4x4MultiplyPoint(int count)
    {
        Matrix4x4 m = Matrix4x4.identity;
        m.m01 = 0.5f;
        m.m03 = 0.25f;
        m.m10 = -0.5f;
        Vector3 v = new Vector3(1f, 2f, 3f);
        for (int i = 0; i < count; ++i)
            v = m.MultiplyPoint3x4(v) * 0.5f;
        return v.x + v.y + v.z;
    }
}
