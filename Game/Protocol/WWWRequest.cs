using System.Collections;
using System.Globalization;
using System.Text;

// The body and headers that the HTTP request queue's next form post takes: a form-encoded body
// built field by field (nothing is escaped here; callers escape their values) and a header table.
public sealed class WWWRequest
{
    const char PairSeparator = '&';
    const char ValueSeparator = '=';

    readonly StringBuilder m_Body = new StringBuilder();
    readonly Hashtable m_Headers = new Hashtable();

    public void AddField(string name, string value)
    {
        if (m_Body.Length > 0)
            m_Body.Append(PairSeparator);
        m_Body.Append(name).Append(ValueSeparator).Append(value);
    }

    public void AddField(string name, int value)
    {
        AddField(name, value.ToString(CultureInfo.InvariantCulture));
    }

    // Sets or replaces a header.
    public void SetHeader(string name, string value)
    {
        m_Headers[name] = value;
    }

    public string GetBody()
    {
        return m_Body.ToString();
    }

    public byte[] GetBodyBytes()
    {
        return Encoding.UTF8.GetBytes(m_Body.ToString());
    }

    public void ClearBody()
    {
        m_Body.Length = 0;
    }

    public void ClearHeaders()
    {
        m_Headers.Clear();
    }

    public int GetHeaderCount()
    {
        return m_Headers.Count;
    }

    public Hashtable GetHeaders()
    {
        return m_Headers;
    }
}
