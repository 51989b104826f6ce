namespace KorvaEngine
{
    // Why an ad did not load, as the platform's advertising said; made by the engine.
    public sealed class ADError
    {
        int m_Code;
        string m_Description;
        string m_Reason;

        ADError()
        {
        }

        public int code { get { return m_Code; } }
        public string description { get { return m_Description; } }
        public string reason { get { return m_Reason; } }
    }
}
