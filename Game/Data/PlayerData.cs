using System;
using System.Collections.Generic;
using KorvaEngine;

// The signed-in player on this device. The title login fills it, server messages update it and
// every screen reads it; the operations carry the rules that go with a change (saving, the other
// records a change touches). Created on first use and kept for the run.
public class PlayerData
{
    public const string LoginIdPreference = "SavedLoginId";
    // Where a saved login id that no longer deciphers is kept before a new one replaces it.
    public const string UnreadableLoginIdPreference = "SavedLoginIdUnreadable";
    public const string DeviceKeyPreference = "SaveDeviceKey";
    public const string HintInGamePreference = "hintCountInGame";
    public const string HintStagePreference = "hintCountStage";
    // Stands in for a device identifier too short to key the save cipher.
    public const string DefaultDeviceKey = "KorvaBowlingDeviceKey01";
    const int MinDeviceKeyLength = 8;

    static PlayerData sInstance;

    public string loginId = "";
    public string socialId = "";
    public string displayName = "";
    public string countryCode = "";
    // Names the grade picture; the game server sends it at login.
    public string gradeName = "";
    public Texture2D profilePicture;
    public List<string> invitedSocialIds = new List<string>();
    public Dictionary<CommonDefine.InGameItem, int> itemCounts = new Dictionary<CommonDefine.InGameItem, int>();
    public int hintCountInGame;
    public int hintCountStage;
    public bool isLoggedIn;
    public bool loginFlag;
    public bool awaitingFirstLogin = true;
    public int sessionCode;
    public int userId;
    public bool pictureLoaded;
    public int level;
    public int levelExp;
    public long loginCurrency0;
    public long loginMoney;
    public int loginCurrency2;
    public long currency0;
    public long money;
    public int currency2;
    public int auxValue;
    public bool socialLinked;
    public bool freeSlotSpin;
    public bool slotVisited;
    public float timerEnd;
    public int gamesStarted;
    public bool adsRemoved;
    public int invitesCounted;
    public int sessionBonus;
    public DateTime accountTime;
    // Seconds the play log waits after an upload before it uploads again.
    public int playLogUploadInterval = 24 * 60 * 60;

    public static PlayerData GetInstance()
    {
        if (sInstance == null)
        {
            sInstance = new PlayerData();
            sInstance.LoadSaved();
        }
        return sInstance;
    }

    // Forgets the record, so the next GetInstance reads the preferences again (a new run).
    public static void Discard()
    {
        sInstance = null;
    }

    public void SetLoginData(bool loginFlag, int sessionCode, int userId, int level, int levelExp, long currency0,
                             long money, int currency2, int auxValue, bool freeSlotSpin, bool socialLinked,
                             bool adsRemoved, DateTime accountTime)
    {
        isLoggedIn = true;
        this.loginFlag = loginFlag;
        awaitingFirstLogin = false;
        this.socialLinked = socialLinked;
        this.sessionCode = sessionCode;
        this.userId = userId;
        displayName = loginId;
        this.level = level;
        this.levelExp = levelExp;
        this.currency0 = loginCurrency0 = currency0;
        this.money = loginMoney = money;
        this.currency2 = loginCurrency2 = currency2;
        this.auxValue = auxValue;
        this.freeSlotSpin = freeSlotSpin;
        gamesStarted = 0;
        this.adsRemoved = adsRemoved;
        this.accountTime = accountTime;
        SetProfilePicture(null);
        PushRegistration.Send(loginId);
        PluginManager.SetAdsEnabled(!adsRemoved);
    }

    // Ends the session and goes back to the title. The login id, item counts and hint counters stay.
    public void Logout()
    {
        isLoggedIn = false;
        loginFlag = false;
        awaitingFirstLogin = false;
        socialLinked = false;
        freeSlotSpin = false;
        sessionCode = 0;
        userId = 0;
        level = 0;
        levelExp = 0;
        currency0 = loginCurrency0 = 0;
        money = loginMoney = 0;
        currency2 = loginCurrency2 = 0;
        auxValue = 0;
        gamesStarted = 0;
        displayName = "";
        socialId = "";
        countryCode = "";
        timerEnd = 0f;
        adsRemoved = false;
        SetProfilePicture(null);
        ResetInvited();
        MatchInvite.GetInstance().Clear();
        MatchInvite.GetInstance().ResetIncoming();
        PlayerEquipment.GetInstance().Reset();
        AccountRewardManager.GetInstance().ResetForLogout();
        PanelManager.CloseAllPanels();
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)CommonDefine.Phase.Title);
        else
            Debug.LogWarning("Logged out without a phase manager: no return to the title");
    }

    public void SetLoginId(string id)
    {
        loginId = id ?? "";
        PlayRecord.GetInstance().ResetForLogin();
        SaveLoginId();
    }

    // False when the social account belongs to another login id: that one is saved and the player
    // logged out, to log in again with it.
    public bool SocialLogin(bool refresh, string serverLoginId, string newSocialId, string socialName)
    {
        if (loginId != serverLoginId)
        {
            SetLoginId(serverLoginId);
            Logout();
            return false;
        }
        pictureLoaded = false;
        socialLinked = true;
        socialId = newSocialId ?? "";
        displayName = socialName ?? "";
        SocialManager.GetInstance().GetPicture(socialId, (ok, picture) =>
        {
            SetProfilePicture(picture);
            pictureLoaded = true;
        });
        if (refresh)
        {
            FriendManager.GetInstance().Refresh();
            ServerConnectionManager.GetInstance().Request3021(socialId, displayName);
            WebRequestHelper.GetInstance().RequestUserProfile(1);
        }
        return true;
    }

    public void RegisterSocialAccount()
    {
        SocialManager social = SocialManager.GetInstance();
        if (!isLoggedIn || !social.IsLoggedIn())
            return;
        VMApi.GetInstance().RequestApi10(loginId, social.GetUserId(), social.userName, OnRegisterReply);
    }

    public void OnRegisterReply(bool ok, int resultCode, string json)
    {
        if (!ok)
        {
            Debug.LogWarning("The social account was not registered (code " + resultCode + ")");
            return;
        }
        var reply = JsonCodec.Parse(json) as Dictionary<string, object>;
        object id;
        if (reply == null || !reply.TryGetValue(VMApi.GetInstance().Key('A'), out id) || id == null)
        {
            Debug.LogWarning("The social register reply holds no login id: " + json);
            return;
        }
        SocialManager social = SocialManager.GetInstance();
        SocialLogin(true, Convert.ToString(id, System.Globalization.CultureInfo.InvariantCulture), social.GetUserId(),
                    social.userName);
    }

    public void SetCountryCode(string code)
    {
        countryCode = (code ?? "").ToLowerInvariant();
    }

    public void SetTimerEnd(float seconds)
    {
        timerEnd = Time.realtimeSinceStartup + seconds;
    }

    public bool IsTimerDone()
    {
        return !(Time.realtimeSinceStartup < timerEnd);
    }

    public float GetTimerRemaining()
    {
        return Mathf.Max(0f, timerEnd - Time.realtimeSinceStartup);
    }

    // The day's money record and the game session's copy follow every change.
    public void SetMoney(long value)
    {
        long gain = value - money;
        money = value;
        PlayRecord.GetInstance().AddDailyChange(gain);
        TurnController turns = TurnController.Instance;
        if (turns != null)
            turns.SetPlayerExp(userId, value);
    }

    public void SetLevel(int value)
    {
        level = value;
        if (value == 5)
            InstallAttribution.SendCustomEvent();
    }

    public void SetIntValue(CommonDefine.InGameItem item, int count)
    {
        itemCounts[item] = count;
    }

    public void AddItemCount(CommonDefine.InGameItem item, int delta)
    {
        int count;
        itemCounts.TryGetValue(item, out count);
        itemCounts[item] = count + delta;
    }

    public int GetItemCount(CommonDefine.InGameItem item)
    {
        if (item == CommonDefine.InGameItem.None)
            return 0;
        int count;
        return itemCounts.TryGetValue(item, out count) ? count : 0;
    }

    public void IncrementHintInGame()
    {
        ++hintCountInGame;
        PlayerPrefs.SetInt(HintInGamePreference, hintCountInGame);
    }

    public void IncrementHintStage()
    {
        ++hintCountStage;
        PlayerPrefs.SetInt(HintStagePreference, hintCountStage);
    }

    public void AddInvited(string id, bool count)
    {
        if (invitedSocialIds.Contains(id))
            return;
        invitedSocialIds.Add(id);
        if (count)
            ++invitesCounted;
    }

    // The ids that were new go to the game server and to the analytics.
    public List<string> AddInvitedMany(IEnumerable<string> ids, bool count)
    {
        var added = new List<string>();
        foreach (string id in ids)
        {
            if (id == null || invitedSocialIds.Contains(id))
                continue;
            AddInvited(id, count);
            added.Add(id);
        }
        ServerConnectionManager.GetInstance().Request3019(added);
        AnalyticsEvents.GetInstance().OnInviteCount(added.Count);
        return added;
    }

    public void ResetInvited()
    {
        invitesCounted = 0;
        invitedSocialIds.Clear();
    }

    public void RemoveAds()
    {
        adsRemoved = true;
        PluginManager.SetAdsEnabled(false);
    }

    public void SetProfilePicture(Texture2D texture)
    {
        profilePicture = texture != null ? texture : AccountInfoManager.GetInstance().defaultPicture;
    }

    public bool IsSocialLinked()
    {
        return !string.IsNullOrEmpty(socialId);
    }

    public CommonDefine.UserGrade GetGrade()
    {
        return AccountInfoManager.GetInstance().GetGradeForMoney(money);
    }

    public int GetLevelExpNeeded()
    {
        return AccountInfoManager.GetInstance().GetLevelValue(level);
    }

    public int GetSlotPlays()
    {
        int perPlay = GameConfig.GetInstance().slotPointsPerPlay;
        int plays = perPlay > 0 ? currency2 / perPlay : 0;
        return freeSlotSpin ? plays + 1 : plays;
    }

    // The whole 64-bit balance: its low 32 bits alone turn a large balance into few or negative plays.
    public int GetRoulettePlays()
    {
        int divisor = GameConfig.GetInstance().rouletteDivisor;
        if (divisor <= 0)
            return 0;
        return (int)Math.Min(currency0 / divisor, int.MaxValue);
    }

    public TimeSpan GetTimeSinceAccountTime()
    {
        return GameUtil.Now - accountTime;
    }

    // The login id enciphered under the device key, with the key's first bytes as the vector.
    public void SaveLoginId()
    {
        byte[] key = GetDeviceKey();
        byte[] sealedId = GameUtil.EncryptForSave(loginId, key);
        if (sealedId == null)
        {
            Debug.LogError("The login id could not be enciphered and is not saved");
            return;
        }
        string previous = PlayerPrefs.GetString(LoginIdPreference, "");
        if (previous.Length > 0 && ReadSealedId(previous, key) == null)
        {
            // Another device key (or damage) made it unreadable; it may still be the player's
            // account, so it is kept rather than overwritten.
            PlayerPrefs.SetString(UnreadableLoginIdPreference, previous);
            Debug.LogWarning("The saved login id no longer deciphers; it is kept under " + UnreadableLoginIdPreference);
        }
        PlayerPrefs.SetString(LoginIdPreference, Convert.ToBase64String(sealedId));
        PlayerPrefs.Save();
    }

    public void LoadSaved()
    {
        string saved = PlayerPrefs.GetString(LoginIdPreference, "");
        loginId = "";
        if (saved.Length > 0)
        {
            string id = ReadSealedId(saved, GetDeviceKey());
            if (id != null)
                loginId = id;
            else
                Debug.LogWarning("The saved login id does not decipher on this device; logging in without one");
        }
        hintCountInGame = PlayerPrefs.GetInt(HintInGamePreference, 0);
        hintCountStage = PlayerPrefs.GetInt(HintStagePreference, 0);
    }

    static string ReadSealedId(string saved, byte[] key)
    {
        byte[] bytes;
        try
        {
            bytes = Convert.FromBase64String(saved);
        }
        catch (FormatException)
        {
            return null;
        }
        return GameUtil.DecryptForSave(bytes, key);
    }

    // The device key preference, else the device's identifier, else the default text, stored back.
    public static byte[] GetDeviceKey()
    {
        string key = PlayerPrefs.GetString(DeviceKeyPreference, "");
        if (key.Length == 0)
            key = SystemInfo.deviceUniqueIdentifier ?? "";
        key = UsableDeviceKey(key);
        PlayerPrefs.SetString(DeviceKeyPreference, key);
        return GameUtil.StringToBytes(key);
    }

    // The text itself, or the default for one too short (or with a character that is not one byte).
    public static string UsableDeviceKey(string key)
    {
        if (key == null || key.Length < MinDeviceKeyLength)
            return DefaultDeviceKey;
        foreach (char c in key)
        {
            if (c > 255)
                return DefaultDeviceKey;
        }
        return key;
    }
}
