using System;
using System.Collections.Generic;
using KorvaEngine;

// The login reply: the player's saved state on the server. It is read and checked whole first;
// only a reply whose every required member is there with its kind and in its range (amounts and
// counts never below zero) is handed to the records, so a bad reply takes the retry path and
// leaves the records as they were.
public partial class TitlePhase
{
    // The reply's members, shared with tools/WebApiServer.
    public static class LoginKeys
    {
        public const string SessionCode = "sessioncode";
        public const string UserId = "userid";
        public const string Level = "level";
        public const string LevelExp = "levelexp";
        public const string Currency0 = "currency0";
        public const string Money = "money";
        public const string Currency2 = "currency2";
        public const string AuxValue = "aux";
        public const string SocialUserId = "socialuid";
        public const string FreeSlotSpin = "freeslot";
        public const string StrikeTotal = "strikes";
        public const string SpareTotal = "spares";
        public const string BestStrikeStreak = "beststrikes";
        public const string PlayMinutes = "playminutes";
        public const string AveragePrefix = "average";
        public const string WinsPrefix = "wins";
        public const string GamesPrefix = "games";
        public const string BestPrefix = "best";
        public const string CountB = "countb";
        public const string BestStreak = "beststreak";
        public const string CountC = "countc";
        public const string InvitesCounted = "invites";
        public const string TimerMilliseconds = "timerms";
        public const string AdsRemoved = "noads";
        public const string TotalWon = "totalwon";
        public const string AccountSeconds = "accountsecs";
        public const string Balls = "balls";
        public const string Pins = "pins";
        public const string Id = "id";
        public const string Equipped = "equipped";
        public const string Items = "items";
        public const string Item = "item";
        public const string Count = "count";
        public const string RewardCounts = "rewardcounts";
        public const string PeriodicRewards = "periodic";
        public const string Type = "type";
        public const string Step = "step";
        public const string Timer = "timer";
        public const string Achievements = "achievements";
        public const string InvitedFriends = "invited";
        public const string BoughtProducts = "bought";
        public const string TimedProducts = "timed";
        public const string ProductCounts = "productcounts";
        // The product-id key of the purchase records.
        public const string ProductId = "productid";
        public const string Seconds = "seconds";
        public const string ServerHost = "serverhost";
        public const string ServerPort = "serverport";
        public const string Bonus = "bonus";
        public const string MissionStep = "missionstep";
        public const string MissionSeconds = "missionsecs";
        public const string RewardNotices = "rewardnotices";
        public const string NoteA = "a";
        public const string NoteB = "b";
        public const string NoteC = "c";
        public const string NoteText = "text";
        public const string ServerSettings = "settings";
        public const string Value = "value";
    }

    // A login reply read whole: the values in the order the reply gives them.
    public class LoginReply
    {
        public int sessionCode, userId, level, levelExp, currency2, auxValue;
        public long currency0, money;
        public bool socialLinked, freeSlotSpin, adsRemoved;
        public int strikeTotal, spareTotal, bestStrikeStreak, playMinutes;
        public float[] average = new float[3];
        public int[] wins = new int[3], games = new int[3], best = new int[3];
        public int countB, bestStreak, countC, invitesCounted, timerMilliseconds;
        public long totalWon, accountSeconds;
        public List<KeyValuePair<int, bool>> balls = new List<KeyValuePair<int, bool>>();
        public List<KeyValuePair<int, bool>> pins = new List<KeyValuePair<int, bool>>();
        public List<KeyValuePair<int, int>> items = new List<KeyValuePair<int, int>>();
        public List<KeyValuePair<int, int>> rewardCounts = new List<KeyValuePair<int, int>>();
        public List<int[]> periodic = new List<int[]>();
        public List<int> achievements = new List<int>();
        public List<string> invited = new List<string>();
        public List<int> bought = new List<int>();
        public List<KeyValuePair<int, long>> timed = new List<KeyValuePair<int, long>>();
        public List<KeyValuePair<int, int>> productCounts = new List<KeyValuePair<int, int>>();
        public string serverHost;
        public int serverPort;
        public bool hasBonus;
        public int bonus;
        public int missionStep, missionSeconds;
        public List<LoginRewardNote> rewardNotes;
        public List<KeyValuePair<int, string>> settings;

        // The reply text read whole; raises ReplyReader.FieldException when it is no JSON object
        // or at the first member that is missing or of another kind.
        public static LoginReply Parse(string body)
        {
            return Read(ParseObject(body));
        }

        public static LoginReply Read(Dictionary<string, object> body)
        {
            var r = new ReplyReader(body);
            var reply = new LoginReply();
            reply.sessionCode = r.Int(LoginKeys.SessionCode);
            reply.userId = r.Int(LoginKeys.UserId);
            reply.level = r.Count(LoginKeys.Level);
            reply.levelExp = r.Count(LoginKeys.LevelExp);
            reply.currency0 = r.Amount(LoginKeys.Currency0);
            reply.money = r.Amount(LoginKeys.Money);
            reply.currency2 = r.Count(LoginKeys.Currency2);
            reply.auxValue = r.Int(LoginKeys.AuxValue);
            reply.socialLinked = !string.IsNullOrEmpty(r.TextOrNull(LoginKeys.SocialUserId));
            reply.freeSlotSpin = r.Bool(LoginKeys.FreeSlotSpin);
            reply.strikeTotal = r.Count(LoginKeys.StrikeTotal);
            reply.spareTotal = r.Count(LoginKeys.SpareTotal);
            reply.bestStrikeStreak = r.Count(LoginKeys.BestStrikeStreak);
            reply.playMinutes = r.Count(LoginKeys.PlayMinutes);
            for (int group = 0; group < 3; ++group)
                reply.average[group] = r.Float(LoginKeys.AveragePrefix + group);
            for (int group = 0; group < 3; ++group)
                reply.wins[group] = r.Count(LoginKeys.WinsPrefix + group);
            for (int group = 0; group < 3; ++group)
                reply.games[group] = r.Count(LoginKeys.GamesPrefix + group);
            for (int group = 0; group < 3; ++group)
                reply.best[group] = r.Int(LoginKeys.BestPrefix + group);
            reply.countB = r.Count(LoginKeys.CountB);
            reply.bestStreak = r.Count(LoginKeys.BestStreak);
            reply.countC = r.Count(LoginKeys.CountC);
            reply.invitesCounted = r.Count(LoginKeys.InvitesCounted);
            reply.timerMilliseconds = r.Count(LoginKeys.TimerMilliseconds);
            reply.adsRemoved = r.Bool(LoginKeys.AdsRemoved);
            reply.totalWon = r.Amount(LoginKeys.TotalWon);
            reply.accountSeconds = r.Amount(LoginKeys.AccountSeconds);
            foreach (ReplyReader ball in r.Objects(LoginKeys.Balls))
                reply.balls.Add(new KeyValuePair<int, bool>(ball.Int(LoginKeys.Id), ball.Bool(LoginKeys.Equipped)));
            foreach (ReplyReader pin in r.Objects(LoginKeys.Pins))
                reply.pins.Add(new KeyValuePair<int, bool>(pin.Int(LoginKeys.Id), pin.Bool(LoginKeys.Equipped)));
            foreach (ReplyReader item in r.Objects(LoginKeys.Items))
                reply.items.Add(new KeyValuePair<int, int>(item.Int(LoginKeys.Item), item.Count(LoginKeys.Count)));
            foreach (ReplyReader count in r.Objects(LoginKeys.RewardCounts))
                reply.rewardCounts.Add(new KeyValuePair<int, int>(count.Int(LoginKeys.Type), count.Count(LoginKeys.Count)));
            foreach (ReplyReader state in r.Objects(LoginKeys.PeriodicRewards))
                reply.periodic.Add(new[] { state.Int(LoginKeys.Type), state.Int(LoginKeys.Step), state.Int(LoginKeys.Timer) });
            foreach (ReplyReader achievement in r.Objects(LoginKeys.Achievements))
                reply.achievements.Add(achievement.Int(LoginKeys.Id));
            foreach (ReplyReader friend in r.Objects(LoginKeys.InvitedFriends))
                reply.invited.Add(friend.Text(LoginKeys.SocialUserId));
            foreach (ReplyReader product in r.Objects(LoginKeys.BoughtProducts))
                reply.bought.Add(product.Int(LoginKeys.ProductId));
            foreach (ReplyReader product in r.Objects(LoginKeys.TimedProducts))
                reply.timed.Add(new KeyValuePair<int, long>(product.Int(LoginKeys.ProductId), product.Amount(LoginKeys.Seconds)));
            reply.serverHost = r.Text(LoginKeys.ServerHost);
            reply.serverPort = r.Int(LoginKeys.ServerPort, 1, 65535);
            reply.hasBonus = r.Has(LoginKeys.Bonus);
            if (reply.hasBonus)
                reply.bonus = r.Int(LoginKeys.Bonus);
            foreach (ReplyReader product in r.Objects(LoginKeys.ProductCounts))
                reply.productCounts.Add(new KeyValuePair<int, int>(product.Int(LoginKeys.ProductId), product.Count(LoginKeys.Count)));
            if (r.Has(LoginKeys.RewardNotices))
            {
                reply.rewardNotes = new List<LoginRewardNote>();
                foreach (ReplyReader note in r.Objects(LoginKeys.RewardNotices))
                {
                    reply.rewardNotes.Add(new LoginRewardNote(
                        note.Has(LoginKeys.NoteA) ? note.Int(LoginKeys.NoteA) : -1,
                        note.Has(LoginKeys.NoteB) ? note.Int(LoginKeys.NoteB) : 0,
                        note.Has(LoginKeys.NoteC) ? note.Long(LoginKeys.NoteC) : 0,
                        note.Has(LoginKeys.NoteText) ? note.Text(LoginKeys.NoteText) : ""));
                }
            }
            reply.missionStep = r.Int(LoginKeys.MissionStep);
            reply.missionSeconds = r.Count(LoginKeys.MissionSeconds);
            if (r.Has(LoginKeys.ServerSettings))
            {
                reply.settings = new List<KeyValuePair<int, string>>();
                foreach (ReplyReader setting in r.Objects(LoginKeys.ServerSettings))
                    reply.settings.Add(new KeyValuePair<int, string>(setting.Int(LoginKeys.Type), setting.Text(LoginKeys.Value)));
            }
            return reply;
        }
    }

    void OnLoginReply(bool success, int code, string body)
    {
        LoginReply reply;
        try
        {
            if (!success)
                throw new ReplyReader.FieldException("the request failed (code " + code + ")");
            reply = LoginReply.Parse(body);
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: login: " + error.Message);
            ShowErrorAndRestart();
            return;
        }
        ApplyLogin(reply);
        PlayerData player = PlayerData.GetInstance();
        Debug.Log("title: logged in as " + player.loginId + " (user " + player.userId + ", level " + player.level +
                  ", money " + player.money + ", currency0 " + player.currency0 + ", strikes " +
                  PlayRecord.GetInstance().strikeTotal + ", balls " + PlayerEquipment.GetInstance().GetOwnedBallCount() +
                  "), game server " + serverHost + ":" + serverPort);
        NextStep();
    }

    void ApplyLogin(LoginReply reply)
    {
        PlayerData player = PlayerData.GetInstance();
        player.SetLoginData(firstPlay, reply.sessionCode, reply.userId, reply.level, reply.levelExp, reply.currency0,
                            reply.money, reply.currency2, reply.auxValue, reply.freeSlotSpin, reply.socialLinked,
                            reply.adsRemoved, DateTime.Now.AddSeconds(-reply.accountSeconds));
        PlayRecord.GetInstance().SetFromLogin((float)(reply.playMinutes * 60), reply.strikeTotal, reply.bestStrikeStreak,
                                              reply.spareTotal, reply.average, reply.wins, reply.games, reply.best,
                                              reply.countB, reply.countC, reply.bestStreak, reply.totalWon);
        player.SetTimerEnd((float)(reply.timerMilliseconds / 1000.0));
        player.invitesCounted = reply.invitesCounted;
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        foreach (KeyValuePair<int, bool> ball in reply.balls)
        {
            equipment.AddBall(ball.Key);
            if (ball.Value)
                equipment.EquipBall(ball.Key);
        }
        foreach (KeyValuePair<int, bool> pin in reply.pins)
        {
            equipment.AddPin(pin.Key);
            if (pin.Value)
                equipment.EquipPin(pin.Key);
        }
        foreach (KeyValuePair<int, int> item in reply.items)
        {
            if (item.Key != 0)
                player.SetIntValue((CommonDefine.InGameItem)item.Key, item.Value);
        }
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        foreach (KeyValuePair<int, int> count in reply.rewardCounts)
            rewards.SetReceived((CommonDefine.RewardType)count.Key, count.Value);
        foreach (int[] state in reply.periodic)
            rewards.SetState((CommonDefine.PeriodicRewardType)state[0], state[1], state[2]);
        AchievementProgress.GetInstance().SetCompleted(reply.achievements.ToArray());
        foreach (string friend in reply.invited)
            player.AddInvited(friend, false);
        ShopManager shop = ShopManager.GetInstance();
        shop.ClearBoughtProducts();
        foreach (int product in reply.bought)
            shop.RecordBoughtOnce(product);
        ShopInfoManager shopInfo = ShopInfoManager.GetInstance();
        foreach (KeyValuePair<int, long> timed in reply.timed)
        {
            shopInfo.SetProductEndTime(timed.Key, timed.Value);
            Debug.Log("title: product " + timed.Key + " on sale for " + timed.Value + " s more");
        }
        serverHost = reply.serverHost;
        serverPort = reply.serverPort;
        if (reply.hasBonus)
            player.sessionBonus = reply.bonus;
        foreach (KeyValuePair<int, int> count in reply.productCounts)
            shop.SetPurchaseCount(count.Key, count.Value);
        rewards.ClearNotes();
        pendingRewardNotices.Clear();
        if (reply.rewardNotes != null)
        {
            foreach (LoginRewardNote note in reply.rewardNotes)
            {
                rewards.AddNote(note.a, note.b, note.c, note.text);
                pendingRewardNotices.Enqueue(new LoginRewardNote(note.a, note.b, note.c, note.text));
            }
        }
        MissionManager missions = MissionManager.GetInstance();
        if (missions != null)
        {
            missions.SetStep(reply.missionStep);
            missions.SetTimer((float)reply.missionSeconds);
        }
        else
        {
            Debug.LogWarning("title: no mission manager in the scene: the mission step and period are not kept");
        }
        if (reply.settings != null)
        {
            GameSettings settings = GameSettings.GetInstance();
            foreach (KeyValuePair<int, string> setting in reply.settings)
                settings.ApplyServerSetting(setting.Key, setting.Value);
        }
    }
}
