namespace Plaza
{
    // The three HTTP methods of graph requests; instances are compared by identity.
    public sealed class GraphVerb
    {
        public static readonly GraphVerb GET = new GraphVerb("GET");
        public static readonly GraphVerb POST = new GraphVerb("POST");
        public static readonly GraphVerb DELETE = new GraphVerb("DELETE");

        readonly string m_Method;

        GraphVerb(string method)
        {
            m_Method = method;
        }

        public string Method { get { return m_Method; } }

        public override string ToString()
        {
            return m_Method;
        }
    }
}
