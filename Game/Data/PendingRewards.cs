using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The granted rewards whose popup has not closed yet, kept in the preferences as
// "kind,amount,id" entries joined by ';' and saved at every change, so that a reward the server
// granted before the game ended is still there at the next start.
public class PendingRewards
{
    public const string PreferenceKey = "PopupPendingRewards";

    readonly List<PopupController.RewardMessage> entries = new List<PopupController.RewardMessage>();

    public int Count { get { return entries.Count; } }

    public PopupController.RewardMessage[] ToArray() { return entries.ToArray(); }

    public void Load()
    {
        entries.Clear();
        foreach (string part in PlayerPrefs.GetString(PreferenceKey, "").Split(';'))
        {
            if (part.Length == 0)
                continue;
            string[] values = part.Split(',');
            int kind, amount, id;
            if (values.Length != 3 || !Parse(values[0], out kind) || !Parse(values[1], out amount) || !Parse(values[2], out id))
            {
                Debug.LogWarning("popups: a kept reward \"" + part + "\" is not kind,amount,id; it is dropped");
                continue;
            }
            entries.Add(new PopupController.RewardMessage(kind, amount, id));
        }
    }

    public void Add(PopupController.RewardMessage reward)
    {
        entries.Add(reward);
        Save();
    }

    // The first entry equal to the reward, when there is one.
    public void Remove(PopupController.RewardMessage reward)
    {
        int index = entries.FindIndex(e => e.a == reward.a && e.b == reward.b && e.c == reward.c);
        if (index < 0)
            return;
        entries.RemoveAt(index);
        Save();
    }

    void Save()
    {
        var parts = new List<string>();
        foreach (PopupController.RewardMessage e in entries)
            parts.Add(string.Format(CultureInfo.InvariantCulture, "{0},{1},{2}", e.a, e.b, e.c));
        if (parts.Count == 0)
            PlayerPrefs.DeleteKey(PreferenceKey);
        else
            PlayerPrefs.SetString(PreferenceKey, string.Join(";", parts.ToArray()));
        PlayerPrefs.Save();
    }

    static bool Parse(string text, out int value)
    {
        return int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value);
    }
}
