using System;
using System.Globalization;
using System.Text;

// An analytics event: category and action (required), an optional label and value (-1: none).
public class WAEvent
{
    WALevel m_Level;
    string m_Category;
    string m_Action;
    string m_Label;
    int m_Value = -1;
    bool m_NonInteraction;

    public WAEvent(string category, string action) : this(null, category, action, null, -1) { }
    public WAEvent(string category, string action, string label) : this(null, category, action, label, -1) { }
    public WAEvent(string category, string action, string label, int value) : this(null, category, action, label, value) { }
    public WAEvent(WALevel level, string category, string action, string label) : this(level, category, action, label, -1) { }

    public WAEvent(WALevel level, string category, string action, string label, int value)
    {
        m_Level = level;
        m_Category = category;
        m_Action = action;
        m_Label = label;
        m_Value = value;
    }

    public WALevel GetLevel() { return m_Level; }
    public void SetLevel(WALevel level) { m_Level = level; }
    public string GetCategory() { return m_Category; }
    public void SetCategory(string category) { m_Category = category; }
    public string GetAction() { return m_Action; }
    public void SetAction(string action) { m_Action = action; }
    public string GetLabel() { return m_Label; }
    public void SetLabel(string label) { m_Label = label; }
    public int GetValue() { return m_Value; }
    public void SetValue(int value) { m_Value = value; }
    public bool IsNonInteraction() { return m_NonInteraction; }
    public void SetNonInteraction(bool nonInteraction) { m_NonInteraction = nonInteraction; }

    // 5(category*action[*label])[(value)]: the tracking library's event format, every text
    // escaped. Fails without a category or an action.
    public string GetEventString()
    {
        if (string.IsNullOrEmpty(m_Category) || string.IsNullOrEmpty(m_Action))
            throw new InvalidOperationException("an analytics event needs a category and an action");
        var text = new StringBuilder("5(");
        text.Append(UriText.EscapeData(m_Category)).Append('*').Append(UriText.EscapeData(m_Action));
        if (!string.IsNullOrEmpty(m_Label))
            text.Append('*').Append(UriText.EscapeData(m_Label));
        if (m_Value != -1)
            text.Append(")(").Append(m_Value.ToString(CultureInfo.InvariantCulture));
        return text.Append(')').ToString();
    }
}
