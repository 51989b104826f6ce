using System;
using System.Collections.Generic;
using KorvaEngine;

// The title's web requests: version check (type 0), account check and creation (2, 3), user
// notice (11), login (4, its reply in TitlePhase.Login.cs) and social link (9). A reply that is
// not what its request expects takes the step's failure path, as a failed request does.
public partial class TitlePhase
{
    // The build the version label shows is the version the server is told.
    public const int ClientVersion = DisplayUtil.BuildNumber;
    // The version reply's members that the setup's vocabulary does not name: code 4's notice.
    public const string NoticeMessageKey = "message";
    public const string NoticeStartKey = "start";
    public const string NoticeEndKey = "end";
    // The account check's state and the user-notice list.
    public const string AccountStateKey = "state";
    public const string UserNoticeListKey = "list";
    public const string UserNoticeTextKey = "text";
    public const string UserNoticeFirstBoundKey = "from";
    public const string UserNoticeSecondBoundKey = "to";
    public const string UserNoticeTitleKey = "title";
    public const string UserNoticeBodyKey = "body";
    public const string UserNoticePlatformsKey = "platforms";

    static string UtcText(int unixSeconds)
    {
        return new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).AddSeconds(unixSeconds)
            .ToString("yyyy-MM-dd HH:mm", System.Globalization.CultureInfo.InvariantCulture);
    }

    static Dictionary<string, object> ParseObject(string body)
    {
        var reply = body != null ? JsonCodec.Parse(body) as Dictionary<string, object> : null;
        if (reply == null)
            throw new ReplyReader.FieldException("the reply is not a JSON object");
        return reply;
    }

    // ---- step 1 ----

    void StartVersionCheck()
    {
        versionChecked = false;
        VMApi.GetInstance().RequestApi0(ClientVersion, TableDownloader.GetInstance().GetVersion(),
                                        PlayerData.GetInstance().loginId,
                                        ForThisStep(StepId.CheckVersion, OnVersionReply));
    }

    void OnVersionReply(bool success, int code, string body)
    {
        VMApi api = VMApi.GetInstance();
        try
        {
            if (!success)
            {
                switch (code)
                {
                case 3:
                    Debug.Log("title: the version check asks for a newer client");
                    PopupController.GetInstance().ShowPopupC();
                    return;
                case 4:
                {
                    var notice = new ReplyReader(ParseObject(body));
                    string message = notice.Text(NoticeMessageKey);
                    int start = notice.Int(NoticeStartKey);
                    int end = notice.Int(NoticeEndKey);
                    Debug.Log("title: server notice \"" + message + "\" " + UtcText(start) + " - " + UtcText(end));
                    PopupController.GetInstance().ShowMessageWithValues(message, start, end, RestartSequence);
                    return;
                }
                case 2:
                    Debug.Log("title: the version check asks for every table again");
                    TableDownloader.GetInstance().ResetVersion();
                    RestartSequence();
                    return;
                default:
                    Debug.LogWarning("title: the version check failed (code " + code + ")");
                    ShowErrorAndRestart();
                    return;
                }
            }
            var reply = new ReplyReader(ParseObject(body));
            string address = reply.Text(api.ReplyKey(18));
            int latest = reply.Int(api.ReplyKey(19));
            int flag = reply.Int(api.ReplyKey(20)) & 0xff;
            string[] files = reply.Has(api.ReplyKey(21)) ? reply.Texts(api.ReplyKey(21)) : null;
            TableDownloader tables = TableDownloader.GetInstance();
            if (tables.GetVersion() < latest && files != null)
            {
                Debug.Log("title: table version " + tables.GetVersion() + " -> " + latest + ", " + files.Length +
                          " files (flag " + flag + ")");
                // A set the downloader refuses (a URL that names no file) is a failed check.
                if (!tables.StartDownload(latest, files))
                {
                    ShowErrorAndRestart();
                    return;
                }
            }
            // Refused (and reported) unless the address is the configured one or allow-listed.
            api.SetBaseUrl(address);
            versionChecked = true;
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: version reply not usable: " + error.Message + ": " + body);
            ShowErrorAndRestart();
        }
    }

    // ---- steps 5 and 6 ----

    void StartAccountCheck()
    {
        if (accountChecked)
        {
            NextStep();
            return;
        }
        VMApi.GetInstance().RequestApi2(PlayerData.GetInstance().loginId, ForThisStep(StepId.CheckAccount, OnAccountReply));
    }

    void OnAccountReply(bool success, int code, string body)
    {
        int state;
        try
        {
            if (!success)
                throw new ReplyReader.FieldException("the request failed (code " + code + ")");
            state = new ReplyReader(ParseObject(body)).Int(AccountStateKey);
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: account check: " + error.Message);
            ShowErrorAndRestart();
            return;
        }
        accountChecked = true;
        accountExists = state == 1;
        firstPlay = state == 0;
        NextStep();
    }

    void StartAccountCreation()
    {
        if (accountExists)
        {
            NextStep();
            return;
        }
        VMApi.GetInstance().RequestApi3(ForThisStep(StepId.CreateAccount, OnCreateAccountReply));
    }

    void OnCreateAccountReply(bool success, int code, string body)
    {
        string loginId;
        try
        {
            if (!success)
                throw new ReplyReader.FieldException("the request failed (code " + code + ")");
            loginId = new ReplyReader(ParseObject(body)).Text(VMApi.GetInstance().Key('A'));
            if (loginId.Length == 0)
                throw new ReplyReader.FieldException("the new login id is empty");
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: account creation: " + error.Message);
            ShowErrorAndRestart();
            return;
        }
        PlayerData player = PlayerData.GetInstance();
        player.SetLoginId(loginId);
        accountExists = true;
        InstallAttribution.SetUserId(player.loginId);
        // The new account is the attribution's registration.
        InstallAttribution.SendRegistrationEvent(player.loginId);
        NextStep();
    }

    // ---- step 7 ----

    void StartUserNoticeFetch()
    {
        SocialManager social = SocialManager.GetInstance();
        if (!social.IsLoggedIn())
        {
            NextStep();
            return;
        }
        VMApi.GetInstance().RequestApi11(PlayerData.GetInstance().loginId, social.GetUserId(),
                                         ForThisStep(StepId.FetchUserNotice, OnUserNoticeReply));
    }

    // A failed fetch or a notice it cannot read does not stop the start-up.
    void OnUserNoticeReply(bool success, int code, string body)
    {
        if (success)
        {
            try
            {
                var reply = new ReplyReader(ParseObject(body));
                List<object> list = reply.Has(UserNoticeListKey) ? reply.List(UserNoticeListKey) : null;
                if (list != null && list.Count > 0)
                {
                    var first = new ReplyReader(ReplyReader.AsObject(list[0], UserNoticeListKey));
                    var notice = new UserNoticeInfo();
                    notice.text = first.Text(UserNoticeTextKey);
                    notice.firstBound = first.Long(UserNoticeFirstBoundKey);
                    notice.secondBound = first.Long(UserNoticeSecondBoundKey);
                    notice.title = first.Text(UserNoticeTitleKey);
                    notice.body = first.Text(UserNoticeBodyKey);
                    notice.platforms = first.Text(UserNoticePlatformsKey);
                    WebRequestHelper.GetInstance().SetNotice(notice);
                }
            }
            catch (ReplyReader.FieldException error)
            {
                Debug.LogWarning("title: user notice not usable: " + error.Message);
            }
        }
        NextStep();
    }

    // ---- step 8 ----

    void RequestLogin()
    {
        VMApi.GetInstance().RequestApi4(PlayerData.GetInstance().loginId, ForThisStep(StepId.Login, OnLoginReply));
    }

    // ---- step 10 ----

    void StartSocialLink()
    {
        SocialManager social = SocialManager.GetInstance();
        if (!social.IsLoggedIn())
        {
            NextStep();
            return;
        }
        VMApi.GetInstance().RequestApi9(PlayerData.GetInstance().loginId, social.GetUserId(), social.userName,
                                        ForThisStep(StepId.LinkSocial, OnLinkReply));
    }

    void OnLinkReply(bool success, int code, string body)
    {
        if (!success)
        {
            NextStep();
            return;
        }
        string serverLoginId;
        try
        {
            serverLoginId = new ReplyReader(ParseObject(body)).Text(VMApi.GetInstance().Key('A'));
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: social link reply not usable, the link is skipped: " + error.Message);
            NextStep();
            return;
        }
        SocialManager social = SocialManager.GetInstance();
        // False: the social account is another login id's, now saved; the logout re-enters phase 2.
        if (PlayerData.GetInstance().SocialLogin(false, serverLoginId, social.GetUserId(), social.userName))
            NextStep();
        else
            Debug.Log("title: the social account belongs to " + serverLoginId + ": signing in again");
    }

    void UpdateLinkSocial()
    {
        if (PlayerData.GetInstance().IsSocialLinked())
            NextStep();
    }
}
