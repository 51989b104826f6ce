using System.Globalization;
using KorvaEngine;

// A mission of the table, with the progress the game server reported for it.
public class MissionInfo
{
    // Description, progress, target.
    public const string ProgressFormat = "{0} ({1}/{2})";

    public int Id;
    public int Param;
    public string TargetText;
    public bool Marked;
    public string TextId;
    public bool ShowProgress;
    public int Progress;
    public bool Completed;

    public MissionInfo(int id, int param, string targetText, bool marked, string textId, bool showProgress)
    {
        Id = id;
        Param = param;
        TargetText = targetText ?? "";
        Marked = marked;
        TextId = textId ?? "";
        ShowProgress = showProgress;
    }

    public string GetDescription()
    {
        string text = TextTable.GetInstance().GetText(TextId);
        string description;
        try
        {
            description = string.Format(text, TargetText);
        }
        catch (System.FormatException failure)
        {
            // A downloaded text whose placeholders do not fit is shown as it stands.
            Debug.LogWarning("Mission " + Id + ": the text of " + TextId + " cannot be formatted: " + failure.Message);
            description = text;
        }
        if (!ShowProgress)
            return description;
        return string.Format(ProgressFormat, description, Progress.ToString(CultureInfo.InvariantCulture), TargetText);
    }

    // A progress mission is done when the progress reaches its target; any other on any report.
    public void SetProgress(int value)
    {
        Progress = value;
        int target;
        Completed = !ShowProgress ||
                    (int.TryParse(TargetText, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out target) && value == target);
    }

    public void Reset()
    {
        Progress = 0;
        Completed = false;
    }
}
