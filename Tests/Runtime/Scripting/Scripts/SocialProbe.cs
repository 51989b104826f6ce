using System;
using KorvaEngine;
using KorvaEngine.SocialPlatforms;
using KorvaEngine.SocialPlatforms.GameCenter;

// Drives the default social platform and records every answer, as a game's script would.
public static class SocialProbe
{
    static ILeaderboard s_Board;

    // The default platform as at the program's start: its process-wide state is made anew.
    public static void UseDefaultPlatform()
    {
        Social.Active = null;
        const System.Reflection.BindingFlags flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static;
        foreach (System.Reflection.FieldInfo field in typeof(GameCenterPlatform).GetFields(flags))
        {
            if (field.FieldType.IsArray)
                field.SetValue(null, Array.CreateInstance(field.FieldType.GetElementType(), 0));
            else if (field.FieldType.IsGenericType)
                field.SetValue(null, Activator.CreateInstance(field.FieldType, true));
            else
                field.SetValue(null, null);
        }
    }

    static string Ticks(DateTime date)
    {
        return date.Ticks.ToString();
    }

    public static void Authenticate(string tag)
    {
        Social.localUser.Authenticate(delegate(bool ok) {
            ILocalUser user = Social.localUser;
            MessageRecorder.Record(tag + ":" + ok + " id=" + user.id + " name=" + user.userName + " underage=" + user.underage +
                                   " authenticated=" + user.authenticated);
        });
    }

    public static void LoadFriends()
    {
        Social.localUser.LoadFriends(delegate(bool ok) {
            string friends = "";
            foreach (IUserProfile friend in Social.localUser.friends)
                friends += "," + friend.id + "/" + friend.userName + "/" + friend.isFriend;
            MessageRecorder.Record("friends:" + ok + ":" + Social.localUser.friends.Length + friends);
        });
    }

    public static void LoadUsers(string ids)
    {
        Social.LoadUsers(ids.Split(','), delegate(IUserProfile[] users) {
            string found = "";
            foreach (IUserProfile user in users)
                found += "," + user.id + "/" + user.userName + "/" + user.isFriend;
            MessageRecorder.Record("users:" + users.Length + found);
        });
    }

    public static void ReportScore(string tag, long value)
    {
        Social.ReportScore(value, "lane", delegate(bool ok) { MessageRecorder.Record(tag + ":" + ok); });
    }

    public static void LoadScores(string category)
    {
        Social.LoadScores(category, delegate(IScore[] scores) {
            string text = "";
            foreach (IScore score in scores)
                text += "," + Describe(score);
            MessageRecorder.Record("scores:" + scores.Length + text);
        });
    }

    static string Describe(IScore score)
    {
        Score full = (Score)score;
        return score.userID + "/" + score.value + "/" + Ticks(full.date) + "/" + full.formattedValue + "/" + score.rank;
    }

    public static void ReportProgress(string tag, string id, double percent)
    {
        Social.ReportProgress(id, percent, delegate(bool ok) { MessageRecorder.Record(tag + ":" + ok); });
    }

    public static void LoadAchievements()
    {
        Social.LoadAchievements(delegate(IAchievement[] achievements) {
            string text = "";
            foreach (IAchievement achievement in achievements)
            {
                Achievement full = (Achievement)achievement;
                text += "," + full.id + "/" + full.percentCompleted + "/" + full.completed + "/" + full.hidden + "/" +
                        Ticks(full.lastReportedDate);
            }
            MessageRecorder.Record("achievements:" + achievements.Length + text);
        });
    }

    public static void LoadAchievementDescriptions()
    {
        Social.LoadAchievementDescriptions(delegate(IAchievementDescription[] descriptions) {
            string text = "";
            foreach (IAchievementDescription description in descriptions)
            {
                AchievementDescription full = (AchievementDescription)description;
                text += "," + full.id + "/" + full.title + "/" + full.achievedDescription + "/" + full.unachievedDescription +
                        "/" + full.hidden + "/" + full.points;
            }
            MessageRecorder.Record("descriptions:" + descriptions.Length + text);
        });
    }

    public static void ResetAchievements()
    {
        GameCenterPlatform.ResetAllAchievements(delegate(bool ok) { MessageRecorder.Record("reset:" + ok); });
    }

    // A leaderboard load of the given range, or of the given players when ids is not empty.
    public static void LoadBoard(string id, int from, int count, string ids)
    {
        s_Board = Social.CreateLeaderboard();
        s_Board.id = id;
        Leaderboard board = (Leaderboard)s_Board;
        board.range = new KorvaEngine.SocialPlatforms.Range(from, count);
        if (ids.Length > 0)
            board.SetUserFilter(ids.Split(','));
        s_Board.LoadScores(delegate(bool ok) {
            string text = "";
            foreach (IScore score in s_Board.scores)
                text += "," + Describe(score);
            IScore local = board.localUserScore;
            MessageRecorder.Record("board:" + ok + " title=" + board.title + " max=" + board.maxRange + " local=" +
                                   local.userID + "/" + local.value + "/" + local.rank + " loading=" + s_Board.loading +
                                   " scores=" + s_Board.scores.Length + text);
        });
    }

    // An image as "width x height" and its top-left pixel in bytes, or "null".
    static string DescribeImage(Texture2D image)
    {
        if (image == null)
            return "null";
        string text = image.width + "x" + image.height;
        if (image.width > 0 && image.height > 0)
        {
            Color32 pixel = image.GetPixel(0, image.height - 1);
            text += " " + pixel.r + "," + pixel.g + "," + pixel.b + "," + pixel.a;
        }
        return text;
    }

    // The local user's image, then each friend's and each cached achievement description's.
    public static string Images()
    {
        string text = "local=" + DescribeImage(Social.localUser.image);
        foreach (IUserProfile friend in Social.localUser.friends)
            text += " " + friend.id + "=" + DescribeImage(friend.image);
        return text;
    }

    public static void LoadDescriptionImages()
    {
        Social.LoadAchievementDescriptions(delegate(IAchievementDescription[] descriptions) {
            string text = "";
            foreach (IAchievementDescription description in descriptions)
                text += " " + description.id + "=" + DescribeImage(description.image);
            MessageRecorder.Record("images:" + descriptions.Length + text);
        });
    }

    public static void LoadUserImages(string ids)
    {
        Social.LoadUsers(ids.Split(','), delegate(IUserProfile[] users) {
            string text = "";
            foreach (IUserProfile user in users)
                text += " " + user.id + "=" + DescribeImage(user.image);
            MessageRecorder.Record("userImages:" + users.Length + text);
        });
    }

    public static string BoardLoading()
    {
        return s_Board.loading.ToString();
    }

    static object CallInternal(object target, string name, params object[] arguments)
    {
        const System.Reflection.BindingFlags flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
        return target.GetType().GetMethod(name, flags).Invoke(target, arguments);
    }

    // Loading of a GcLeaderboard after its Dispose answers false; a second Dispose does nothing.
    public static string LoadingAfterDispose()
    {
        Leaderboard board = new Leaderboard();
        GcLeaderboard request = (GcLeaderboard)Activator.CreateInstance(typeof(GcLeaderboard),
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance, null, new object[] {board}, null);
        CallInternal(request, "Internal_LoadScores", "lane", 1, 10, 0, 2);
        object before = CallInternal(request, "IsLoading");
        request.Dispose();
        object after = CallInternal(request, "IsLoading");
        request.Dispose();
        return before + " " + after;
    }
}
