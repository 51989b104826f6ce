using System.Runtime.InteropServices;
using System.Collections;

namespace KorvaEngine
{
    // The argument of OnCollisionEnter, OnCollisionStay and OnCollisionExit, describing the other
    // side of the contact; the engine writes the fields.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision
    {
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;

        public Collision()
        {
        }

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public Transform transform { get { return rigidbody != null ? rigidbody.transform : collider.transform; } }
        public GameObject gameObject { get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }

        public virtual IEnumerator GetEnumerator()
        {
            return contacts.GetEnumerator();
        }

        public Vector3 impactForceSum { get { return relativeVelocity; } }
        public Vector3 frictionForceSum { get { return Vector3.zero; } }
        public Component other { get { return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider; } }
    }
}
