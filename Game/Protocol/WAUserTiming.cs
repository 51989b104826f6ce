using System;
using System.Globalization;
using System.Text;

// A user timing of the analytics: category, variable, optional label, start and end stamps
// (whole seconds of WebAnalytics.GetTimestamp, 0 until set).
public class WAUserTiming
{
    WALevel m_Level;
    string m_Category;
    string m_Variable;
    string m_Label;
    long m_Start;
    long m_End;

    public WAUserTiming(string category, string variable) : this(null, category, variable, null) { }
    public WAUserTiming(string category, string variable, string label) : this(null, category, variable, label) { }
    public WAUserTiming(WALevel level, string category, string variable) : this(level, category, variable, null) { }

    public WAUserTiming(WALevel level, string category, string variable, string label)
    {
        m_Level = level;
        m_Category = category;
        m_Variable = variable;
        m_Label = label;
    }

    public WALevel GetLevel() { return m_Level; }
    public void SetLevel(WALevel level) { m_Level = level; }
    public string GetCategory() { return m_Category; }
    public void SetCategory(string category) { m_Category = category; }
    public string GetVariable() { return m_Variable; }
    public void SetVariable(string variable) { m_Variable = variable; }
    public string GetLabel() { return m_Label; }
    public void SetLabel(string label) { m_Label = label; }

    public void Start() { m_Start = WebAnalytics.GetTimestamp(); }
    public void Stop() { m_End = WebAnalytics.GetTimestamp(); }

    // Whole seconds as milliseconds; fails while the timing is not started and stopped.
    public long GetDurationMs()
    {
        if (m_Start == 0 || m_End == 0)
            throw new InvalidOperationException("an analytics timing needs a start and an end");
        return (m_End - m_Start) * 1000;
    }

    // 14(90!variable*category*ms[*label])(90!ms): the tracking library's timing format.
    public string GetTimingString()
    {
        string duration = GetDurationMs().ToString(CultureInfo.InvariantCulture);
        var text = new StringBuilder("14(90!");
        text.Append(UriText.EscapeData(m_Variable)).Append('*').Append(UriText.EscapeData(m_Category)).Append('*').Append(duration);
        if (!string.IsNullOrEmpty(m_Label))
            text.Append('*').Append(UriText.EscapeData(m_Label));
        return text.Append(")(90!").Append(duration).Append(')').ToString();
    }
}
