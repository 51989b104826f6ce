using System.Runtime.InteropServices;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // One hit of a ray or sweep; the engine writes these fields directly.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }

        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
            set { m_UV = new Vector2(value.y, value.z); }
        }

        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public int faceIndex { get { return m_FaceID; } }
        public Vector2 textureCoord { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0); } }
        public Vector2 textureCoord2 { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1); } }
        public Vector2 textureCoord1 { get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1); } }

        // The second texture coordinate through the hit renderer's lightmap tiling and offset; a
        // miss has no collider to ask (NullReferenceException).
        public Vector2 lightmapCoord
        {
            get
            {
                Vector2 coord = CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1);
                Renderer hitRenderer = m_Collider.renderer;
                if (hitRenderer != null)
                {
                    Vector4 st = hitRenderer.lightmapTilingOffset;
                    coord = new Vector2(coord.x * st.x + st.z, coord.y * st.y + st.w);
                }
                return coord;
            }
        }
        public Collider collider { get { return m_Collider; } }
        public Rigidbody rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }

        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

        static Vector2 CalculateRaycastTexCoord(Collider collider, Vector2 uv, Vector3 point, int face, int textcoord)
        {
            Vector2 output;
            INTERNAL_CALL_CalculateRaycastTexCoord(out output, collider, ref uv, ref point, face, textcoord);
            return output;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CalculateRaycastTexCoord(out Vector2 output, Collider collider, ref Vector2 uv, ref Vector3 point, int face, int textcoord);
    }
}
