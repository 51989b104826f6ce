namespace KorvaEngine
{
    // A state of an animator layer as the last evaluation left it.
    public struct AnimatorStateInfo
    {
        int m_Name;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;

        public bool HasName(string name) { return Animator.StringToHash(name) == m_Name; }
        public int nameHash { get { return m_Name; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public int tagHash { get { return m_Tag; } }
        public bool HasTag(string tag) { return Animator.StringToHash(tag) == m_Tag; }
        public bool loop { get { return m_Loop != 0; } }
    }
}
