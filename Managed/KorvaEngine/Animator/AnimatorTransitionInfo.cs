namespace KorvaEngine
{
    // The transition an animator layer is in, as the last evaluation left it.
    public struct AnimatorTransitionInfo
    {
        // Written only by the engine's copy of its record.
#pragma warning disable 649
        int m_Name;
        int m_UserName;
        float m_NormalizedTime;
#pragma warning restore 649

        public bool HasName(string name) { return Animator.StringToHash(name) == m_Name; }
        public bool HasUserName(string name) { return Animator.StringToHash(name) == m_UserName; }
        public int nameHash { get { return m_Name; } }
        public int userHash { get { return m_UserName; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
    }
}
